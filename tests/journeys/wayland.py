#!/usr/bin/env python3
"""The program under Wayland, in Weston: it starts, draws, gives the window system the desktop
entry's name as its application ID, makes its dialogs the main window's own, and writes not a
line to standard error.

    wayland.py --program PATH --out FOLDER --desktop-entry FILE {headless,seat}

headless: Weston's headless backend with its desktop shell. The backend has no seat (no
  keyboard, no pointer): the program starts, its first frame shows the backdrop wherever the
  shell put the window, and its ID is the entry's name.
seat: Weston's X11 backend inside Xvfb, whose seat takes xdotool's keys and clicks, with the
  kiosk shell, which shows a window without a parent full-screen at the output's corner (so
  the clicks know where to go) and centres a dialog over its parent. A biorhythm chart
  requested through the input dialog is drawn with its flags where the calendar puts them, and
  the program ends by "Файл -> Выход".

What the program asks of the compositor is read from Weston's protocol log, what it shows from
Weston's own screenshots."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from desktop import JourneyFailed, journey_main, read_picture, start_x_server
from journeys import MENU_BAR, PANEL, check_flags, table_left

OUTPUT = (1024, 768)
SOCKET = "wayland-kvarelon"
BACKDROP_OUTLINE = (175, 190, 255)  # the first stripe's top row
BACKDROP_FILL = (170, 186, 255)     # and inside it


class Weston:
    """Weston on a socket of its own in a private runtime folder, its protocol log on, and the
    program on it."""

    def __init__(self, program, out_dir, variant):
        self.program = os.path.abspath(program)
        self.out_dir = os.path.abspath(out_dir)
        self.variant = variant
        self.name = "wayland-" + variant
        self.step_name = "start"
        self.shots = 0
        self.home = tempfile.mkdtemp(prefix="kvarelon-wayland-")  # mode 0700, as Wayland wants
        self.procs = []
        self.app = None
        self.log = os.path.join(self.out_dir, self.name + "-weston.log")

    def __enter__(self):
        try:
            return self._start()
        except BaseException:
            self.__exit__(None, None, None)
            raise

    def _start(self):
        env = dict(os.environ, XDG_RUNTIME_DIR=self.home, HOME=self.home)
        env.pop("WAYLAND_DISPLAY", None)
        backend = ["--backend=headless-backend.so", "--shell=desktop-shell.so"]
        if self.variant == "seat":
            xvfb, number = start_x_server(OUTPUT,
                                          os.path.join(self.out_dir, self.name + "-xvfb.log"))
            self.procs.append(xvfb)
            env["DISPLAY"] = ":" + number
            backend = ["--backend=x11-backend.so", "--shell=kiosk-shell.so"]
        self.x_env = dict(env)
        if os.path.exists(self.log):
            os.remove(self.log)  # Weston adds to a log file that is there
        weston = subprocess.Popen(
            ["weston", *backend, "--use-pixman", "--width=%d" % OUTPUT[0],
             "--height=%d" % OUTPUT[1], "--socket=" + SOCKET,
             "--no-config", "--idle-time=0",
             # The debug protocol lets weston-screenshooter read the output.
             "--debug", "--log=" + self.log, "--logger-scopes=log,proto"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.procs.append(weston)
        self.wait_for(lambda: os.path.exists(os.path.join(self.home, SOCKET)),
                      "Weston's socket", timeout=60)
        # The program sees Wayland only.
        self.env = dict(env, WAYLAND_DISPLAY=SOCKET, QT_QPA_PLATFORM="wayland", LANG="C.UTF-8",
                        XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                        XDG_STATE_HOME=os.path.join(self.home, ".local", "state"))
        self.env.pop("DISPLAY", None)
        return self

    def __exit__(self, *exc):
        for proc in [self.app] + self.procs[::-1]:
            if proc and proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        shutil.rmtree(self.home, ignore_errors=True)
        return False

    # -- steps -------------------------------------------------------------------------------
    def step(self, name):
        self.step_name = name
        print(f"[{self.name}] {name}", flush=True)

    def fail(self, saw):
        shot = self.screenshot("failed") if self.procs[-1].poll() is None else "none"
        raise JourneyFailed(f"step '{self.step_name}': {saw} (screenshot {shot}, Weston's log "
                            f"{self.log})")

    def check(self, condition, saw):
        if not condition:
            self.fail(saw)

    def wait_for(self, probe, what, timeout=20.0):
        deadline = time.monotonic() + timeout
        while True:
            value = probe()
            if value:
                return value
            if time.monotonic() > deadline:
                self.fail(f"waited {timeout:.0f} s in vain: {what}")
            time.sleep(0.2)

    # -- the program -----------------------------------------------------------------------------
    def start_program(self):
        self.app_out = os.path.join(self.out_dir, self.name + "-program.out")
        self.app_err = os.path.join(self.out_dir, self.name + "-program.err")
        with open(self.app_out, "wb") as out, open(self.app_err, "wb") as err:
            self.app = subprocess.Popen([self.program], env=self.env, cwd=self.home, stdout=out,
                                        stderr=err)

    def stderr(self):
        with open(self.app_err, "rb") as f:
            return f.read().decode("utf-8", "replace")

    # -- what the compositor saw -------------------------------------------------------------------
    def requests(self, pattern):
        """The program's requests in Weston's protocol log that match pattern, as match
        objects; the first group of pattern is the client."""
        with open(self.log, "rb") as f:
            text = f.read().decode("utf-8", "replace")
        return list(re.finditer(r"client (0x[0-9a-f]+) rq " + pattern, text))

    # -- pictures ------------------------------------------------------------------------------------
    def screenshot(self, label):
        """Weston's output now, kept as a PNG in the output folder."""
        self.shots += 1
        folder = tempfile.mkdtemp(dir=self.home)
        subprocess.run(["weston-screenshooter"], env=self.env, cwd=folder, capture_output=True,
                       timeout=60)
        taken = [f for f in os.listdir(folder) if f.endswith(".png")]
        if not taken:
            return "none (weston-screenshooter wrote no file)"
        path = os.path.join(self.out_dir, "%s-%02d-%s.png" % (self.name, self.shots,
                                                               re.sub(r"\W+", "_", label)))
        shutil.move(os.path.join(folder, taken[0]), path)
        return path

    def screen(self, label):
        path = self.screenshot(label)
        if not path.endswith(".png"):
            self.fail(f"no screenshot: {path}")
        return read_picture(path)

    def stacks(self):
        """The program's threads' stacks, as gdb sees them, kept in a file of the output folder
        for a program that does not end: the file's path."""
        path = os.path.join(self.out_dir, self.name + "-stacks.txt")
        if not shutil.which("gdb"):
            return "none (no gdb)"
        done = subprocess.run(["gdb", "-p", str(self.app.pid), "-batch", "-ex",
                               "thread apply all bt"], capture_output=True, timeout=120)
        with open(path, "wb") as f:
            f.write(done.stdout + done.stderr)
        return path

    # -- input (seat only) ---------------------------------------------------------------------------
    def xdotool(self, *arguments):
        done = subprocess.run(["xdotool", *arguments], env=self.x_env, capture_output=True,
                              text=True, timeout=60)
        self.check(done.returncode == 0, f"xdotool {' '.join(arguments)}: {done.stderr}")
        time.sleep(0.25)


def start(w, expected_id):
    w.step("start: the window's application ID is the desktop entry's name")
    w.start_program()
    found = w.wait_for(lambda: w.requests(r'xdg_toplevel@(\d+)\.set_app_id\("([^"]*)"\)')
                       or (w.app.poll() is not None and ["ended"]),
                       "the program's window (xdg_toplevel.set_app_id)", timeout=60)
    w.check(found != ["ended"], f"the program ended with status {w.app.returncode}: "
                                f"{w.stderr()!r}")
    client, toplevel, app_id = found[0].groups()
    w.check(app_id == expected_id, f"the application ID is {app_id!r}, not {expected_id!r}")
    w.check(len(found) == 1, f"{len(found)} windows at the start")

    w.step("the first frame: the backdrop")
    w.wait_for(lambda: backdrop_origin(w.screen("first frame")),
               "the backdrop's first stripe on the output", timeout=30)
    return client, toplevel


def backdrop_origin(picture):
    """The top left corner of the backdrop's first stripe: a row of at least 600 pixels in its
    outline colour with the stripe's fill two rows below and something else above; or None."""
    for y in range(1, picture.height - 2):
        row = picture.pixels[3 * y * picture.width:3 * (y + 1) * picture.width]
        x = row.find(bytes(BACKDROP_OUTLINE) * 600)
        while x >= 0 and x % 3:
            x = row.find(bytes(BACKDROP_OUTLINE) * 600, x + 1)
        if x < 0:
            continue
        x //= 3
        if (picture.pixel(x + 10, y + 2) == BACKDROP_FILL
                and picture.pixel(x + 10, y - 1) != BACKDROP_OUTLINE):
            return x, y
    return None


def check_quiet(w):
    w.step("nothing on standard error")
    err = w.stderr()
    w.check(err == "", f"the program wrote to standard error: {err!r}")


def journey_headless(w, expected_id):
    start(w, expected_id)
    time.sleep(1)  # late warnings, such as those of a second frame
    check_quiet(w)
    w.check(w.app.poll() is None, f"the program ended with status {w.app.returncode}")


def journey_seat(w, expected_id):
    client, main = start(w, expected_id)
    origin = backdrop_origin(w.screen("full screen"))
    w.check(origin == (0, MENU_BAR), f"the picture starts at {origin}, not below the menu bar "
                                     "of a window at the output's corner")

    w.step("Биор.: the input dialog is a window of the main window's")
    w.xdotool("mousemove", "--sync", "40", str(OUTPUT[1] - PANEL + 2 + 11))
    w.xdotool("click", "1")
    parents = w.wait_for(lambda: w.requests(r"xdg_toplevel@(\d+)\.set_parent\(xdg_toplevel@(\d+)"),
                         "a window with a parent (xdg_toplevel.set_parent)")
    dialog_client, dialog, parent = parents[0].groups()
    w.check((dialog_client, parent) == (client, main),
            f"the dialog xdg_toplevel@{dialog} of client {dialog_client} has the parent "
            f"xdg_toplevel@{parent}, not the main window xdg_toplevel@{main} of {client}")
    titles = [m.group(3) for m in w.requests(r'xdg_toplevel@(\d+)\.set_title\("([^"]*)"\)')
              if m.group(1) == client and m.group(2) == dialog]
    w.check(titles == ["Данные для расчета биоритмов"],
            f"the window with the main window as parent is titled {titles}")
    time.sleep(0.5)
    w.screenshot("dialog")

    w.step("15.03.1980, 10 h, for 2009 typed; Пуск draws the chart")
    # From Пуск, where the focus starts, to the target year, then through the birth fields in
    # their tab order; Return on a field presses Пуск.
    w.xdotool("key", "--delay", "80", "Tab", "Tab", "Tab")
    for i, text in enumerate(("2009", "15", "03", "1980", "10")):
        if i > 0:
            w.xdotool("key", "Tab")
        w.xdotool("key", "ctrl+a")
        w.xdotool("type", "--delay", "60", text)
    w.xdotool("key", "Return")

    def table_drawn():
        screen = w.screen("chart")
        picture = screen.crop(0, MENU_BAR, OUTPUT[0], OUTPUT[1] - MENU_BAR - PANEL)
        return table_left(picture, round(30 * 2.2)) is not None and picture

    check_flags(w, w.wait_for(table_drawn, "the year table"), (1980, 3, 15, 10), 2009)

    w.step("Файл -> Выход: the program ends with status 0")
    # "Файл" clicked on the menu bar; Up from no item is the last one, "Выход".
    w.xdotool("mousemove", "--sync", "26", str(MENU_BAR // 2))
    w.xdotool("click", "1")
    time.sleep(0.5)
    w.screenshot("file menu")
    w.xdotool("key", "--delay", "80", "Up", "Return")
    try:
        status = w.app.wait(60)
    except subprocess.TimeoutExpired:
        w.fail(f"the program still runs after 60 s (where its threads wait: {w.stacks()})")
    w.check(status == 0, f"the program ended with status {status}")
    check_quiet(w)



def run_under_weston(args, journey):
    # The ID a dock looks up: the entry's file name without ".desktop".
    expected_id = os.path.basename(args.desktop_entry)[:-len(".desktop")]
    with Weston(args.program, args.out, args.journey) as w:
        journey(w, expected_id)


if __name__ == "__main__":
    sys.exit(journey_main(
        {"headless": journey_headless, "seat": journey_seat},
        add_arguments=lambda parser: parser.add_argument("--desktop-entry", required=True),
        run=run_under_weston))
