#!/usr/bin/env python3
"""The program under Wayland, in Weston: it starts, draws, gives the window system the desktop
entry's name as its application ID, makes its dialogs the main window's own, and writes not a
line to standard error.

    wayland.py --program PATH --out FOLDER --desktop-entry FILE {headless,seat,family}

headless: Weston's headless backend with its desktop shell. The backend has no seat (no
  keyboard, no pointer): the program starts, its first frame shows the backdrop wherever the
  shell put the window, and its ID is the entry's name.
seat: Weston's X11 backend inside Xvfb, whose seat takes xdotool's keys and clicks, with the
  kiosk shell, which shows a window without a parent full-screen at the output's corner (so
  the clicks know where to go) and centres a dialog over its parent. A biorhythm chart
  requested through the input dialog is drawn with its flags where the calendar puts them, and
  the program ends by "Файл -> Выход".
family: the same, with a list given to the program: the family window that the keyboard opens
  from "Вывод" has the main window as its parent.

What the program asks of the compositor is read from Weston's protocol log, what it shows from
Weston's own screenshots."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from desktop import JourneyFailed, Session, journey_main, read_picture, start_x_server
from journeys import MENU_BAR, PANEL, check_flags

OUTPUT = (1024, 768)
SOCKET = "wayland-kvarelon"
BACKDROP_OUTLINE = (175, 190, 255)  # the first stripe's top row
BACKDROP_FILL = (170, 186, 255)     # and inside it


class Weston(Session):
    """Weston on a socket of its own in a private runtime folder, its protocol log on, and the
    program on it."""

    def __init__(self, program, out_dir, variant):
        super().__init__(program, out_dir, "wayland-" + variant, home_prefix="kvarelon-wayland-")
        self.variant = variant
        self.log = os.path.join(self.out_dir, self.journey + "-weston.log")

    def _start(self):
        env = dict(os.environ, XDG_RUNTIME_DIR=self.home, HOME=self.home)
        env.pop("WAYLAND_DISPLAY", None)
        backend = ["--backend=headless-backend.so", "--shell=desktop-shell.so"]
        if self.variant in ("seat", "family"):
            xvfb, number = start_x_server(OUTPUT,
                                          os.path.join(self.out_dir, self.journey + "-xvfb.log"))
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

    def failure_note(self):
        return f", Weston's log {self.log}"

    def start_program(self, *arguments):
        super().start_program(*arguments, errors_apart=True)

    # -- what the compositor saw -------------------------------------------------------------------
    def requests(self, pattern, kind="rq"):
        """The program's requests (or with kind "ev", the events sent to it) in Weston's
        protocol log that match pattern, as match objects; the first group of pattern is the
        client."""
        with open(self.log, "rb") as f:
            text = f.read().decode("utf-8", "replace")
        return list(re.finditer(r"client (0x[0-9a-f]+) " + kind + " " + pattern, text))

    def surface(self, client, toplevel):
        """The wl_surface of the client's xdg_toplevel, as its number."""
        surfaces = {m.group(2): m.group(3) for m in self.requests(
            r"xdg_wm_base@\d+\.get_xdg_surface\(new id xdg_surface@(\d+), wl_surface@(\d+)\)")
            if m.group(1) == client}
        for m in self.requests(r"xdg_surface@(\d+)\.get_toplevel\(new id xdg_toplevel@(\d+)\)"):
            if m.group(1) == client and m.group(3) == toplevel:
                return surfaces[m.group(2)]
        self.fail(f"no wl_surface of xdg_toplevel@{toplevel} in Weston's log")

    def has_keyboard(self, client, surface):
        """Whether the surface has the keyboard now: the last keyboard focus that Weston
        gave or took from the client was the surface's coming in."""
        focus = [m for m in self.requests(r"wl_keyboard@\d+\.(enter|leave)\(\d+, wl_surface@(\d+)",
                                          kind="ev") if m.group(1) == client]
        return bool(focus) and focus[-1].group(2, 3) == ("enter", surface)

    def frame_shown(self, client, surface):
        """Whether Weston has told the client that the surface's first frame is on the output:
        the done event of the callback asked for with that frame."""
        asked = [m for m in self.requests(r"wl_surface@(\d+)\.frame\(new id wl_callback@(\d+)\)")
                 if m.group(1, 2) == (client, surface)]
        if not asked:
            return False
        return any(m.group(1, 2) == (client, asked[0].group(3)) and m.start() > asked[0].start()
                   for m in self.requests(r"wl_callback@(\d+)\.done\(", kind="ev"))

    # -- pictures ------------------------------------------------------------------------------------
    def take(self):
        """Weston's output now, as the PNG weston-screenshooter wrote in a folder of its own,
        or None."""
        folder = tempfile.mkdtemp(dir=self.home)
        subprocess.run(["weston-screenshooter"], env=self.env, cwd=folder, capture_output=True,
                       timeout=60)
        taken = [f for f in os.listdir(folder) if f.endswith(".png")]
        return os.path.join(folder, taken[0]) if taken else None

    def grab(self):
        taken = self.take()
        if taken is None:
            raise JourneyFailed("no screenshot: weston-screenshooter wrote no file")
        picture = read_picture(taken)
        shutil.rmtree(os.path.dirname(taken), ignore_errors=True)
        return picture

    def screenshot(self, label):
        """Weston's output now, kept as a PNG in the output folder."""
        if self.procs[-1].poll() is not None:
            return "none"
        taken = self.take()
        if taken is None:
            return "none (weston-screenshooter wrote no file)"
        self.shots += 1
        path = os.path.join(self.out_dir, "%s-%02d-%s.png" % (self.journey, self.shots,
                                                               re.sub(r"\W+", "_", label)))
        shutil.move(taken, path)
        return path

    # -- input (seat only) ---------------------------------------------------------------------------
    def xdotool(self, *arguments):
        done = subprocess.run(["xdotool", *arguments], env=self.x_env, capture_output=True,
                              text=True, timeout=60)
        self.check(done.returncode == 0, f"xdotool {' '.join(arguments)}: {done.stderr}")
        time.sleep(0.25)


def start(w, expected_id, *arguments):
    w.step("start: the window's application ID is the desktop entry's name")
    w.start_program(*arguments)
    found = w.wait_for(lambda: w.requests(r'xdg_toplevel@(\d+)\.set_app_id\("([^"]*)"\)')
                       or (w.app.poll() is not None and ["ended"]),
                       "the program's window (xdg_toplevel.set_app_id)", timeout=60)
    w.check(found != ["ended"], f"the program ended with status {w.app.returncode}: "
                                f"{w.stderr()!r}")
    client, toplevel, app_id = found[0].groups()
    w.check(app_id == expected_id, f"the application ID is {app_id!r}, not {expected_id!r}")
    w.check(len(found) == 1, f"{len(found)} windows at the start")

    w.step("the first frame: the backdrop")
    w.picture("first frame", check=lambda picture: w.check(
        backdrop_origin(picture), "no backdrop's first stripe on the output"), timeout=30)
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
    client, toplevel = start(w, expected_id)
    # Late warnings, such as those of a second frame, which the program draws only once told
    # that the first is on the output: the last thing the compositor sends it here.
    surface = w.surface(client, toplevel)
    w.wait_for(lambda: w.frame_shown(client, surface),
               f"the first frame of wl_surface@{surface} shown (wl_callback.done)")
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
    surface = w.surface(client, dialog)
    w.wait_for(lambda: w.has_keyboard(client, surface),
               f"the dialog's wl_surface@{surface} to have the keyboard")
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

    w.picture("chart", (0, MENU_BAR, OUTPUT[0], OUTPUT[1] - MENU_BAR - PANEL),
              lambda picture: check_flags(w, picture, (1980, 3, 15, 10), 2009))

    w.step("Файл -> Выход: the program ends with status 0")
    # "Файл" clicked on the menu bar; Up from no item is the last one, "Выход". The menu takes
    # the keys once it asks for the seat's grab.
    def grabs():
        return [m for m in w.requests(r"xdg_popup@\d+\.grab\(") if m.group(1) == client]
    before = len(grabs())
    w.xdotool("mousemove", "--sync", "26", str(MENU_BAR // 2))
    w.xdotool("click", "1")
    w.wait_for(lambda: len(grabs()) > before, "the menu Файл open (xdg_popup.grab)")
    w.screenshot("file menu")
    w.xdotool("key", "--delay", "80", "Up", "Return")
    status = w.program_status(60, stacks=True)
    w.check(status == 0, f"the program ended with status {status}")
    check_quiet(w)



def journey_family(w, expected_id):
    path = os.path.join(w.home, "family.brm")
    with open(path, "wb") as f:
        f.write("15.03.1980г, 10ч. Клён\r\n02.11.1982г, 18ч. Берёза\r\n".encode("cp1251"))
    client, main = start(w, expected_id, path)

    w.step("Вывод -> Критические дни списка… by the keyboard: a window of the main window's")
    # A click on the chart area gives the main window the keyboard; the item is the last of the
    # menu, where Up from the first item wraps round to.
    w.xdotool("mousemove", "--sync", "500", "400")
    w.xdotool("click", "1")
    w.wait_for(lambda: w.has_keyboard(client, w.surface(client, main)),
               "the main window to have the keyboard")
    w.xdotool("key", "--delay", "80", "alt", *(["Right"] * 4), "Down", "Up", "Return")
    titled = w.wait_for(lambda: [m for m in w.requests(
        r'xdg_toplevel@(\d+)\.set_title\("Критические дни списка"\)') if m.group(1) == client],
        "the family window (xdg_toplevel.set_title)")
    family = titled[0].group(2)
    parents = [m.group(3) for m in w.requests(r"xdg_toplevel@(\d+)\.set_parent\(xdg_toplevel@(\d+)")
               if m.group(1, 2) == (client, family)]
    w.check(parents == [main], f"the family window xdg_toplevel@{family} has the parents "
                               f"{parents}, not the main window xdg_toplevel@{main}")
    w.screenshot("family window")
    check_quiet(w)


def run_under_weston(args, journey):
    # The ID a dock looks up: the entry's file name without ".desktop".
    expected_id = os.path.basename(args.desktop_entry)[:-len(".desktop")]
    with Weston(args.program, args.out, args.journey) as w:
        journey(w, expected_id)


if __name__ == "__main__":
    sys.exit(journey_main(
        {"headless": journey_headless, "seat": journey_seat, "family": journey_family},
        add_arguments=lambda parser: parser.add_argument("--desktop-entry", required=True),
        run=run_under_weston))
