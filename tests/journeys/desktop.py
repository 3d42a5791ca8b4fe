"""A real X desktop for journeys through the program: Xvfb with openbox, driven by xdotool,
looked at through screenshots. Every step is named; a failing step raises JourneyFailed with
what it saw, and the screenshot of that moment stays in the output folder. No step sleeps for
what it checks: it polls for that state (a window mapped and taking the keys, a ping answered,
the picture holding still and passing its check) until a timeout. Session holds what the
journeys on any display share (Weston's too, in wayland.py)."""

import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

SCREEN = (1024, 768)


class JourneyFailed(Exception):
    pass


def display_answers(number, timeout):
    """Whether a client can open display :number within the time given. Xvfb says its number
    once it listens, yet a client may still be refused at that moment now and then."""
    env = dict(os.environ, DISPLAY=":" + number)
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if subprocess.run(["xprop", "-root", "_NET_SUPPORTED"], env=env, capture_output=True,
                          timeout=30).returncode == 0:
            return True
        time.sleep(0.1)
    return False


def start_x_server(screen_size, log_path, attempts=5):
    """Xvfb on a display of its own: the server and its display number, once the display takes
    a client. The number is drawn at random from thousands: servers that search upwards from the
    first free number at the same moment (as journeys side by side do) meet on the same one, and
    one of them was now and then left with a display that no client could open. A number that is
    taken, or a display that does not answer, is given up for another; the servers' output goes
    to log_path. Without -noreset the server starts afresh whenever its last client leaves, as
    the first probe of the display does, and refuses the client that comes during that moment
    (openbox said "Failed to open the display")."""
    for _ in range(attempts):
        log = open(log_path, "ab")
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", ":%d" % random.randint(1000, 30000), "-displayfd", str(write_fd), "-screen",
             "0", "%dx%dx24" % screen_size, "-nolisten", "tcp", "-noreset"], pass_fds=[write_fd], stdout=log,
            stderr=subprocess.STDOUT)
        os.close(write_fd)
        log.close()
        with os.fdopen(read_fd) as reader:
            number = reader.readline().strip()
        if number and display_answers(number, 20.0):
            return xvfb, number
        xvfb.kill()
        xvfb.wait()
    raise JourneyFailed(f"Xvfb did not start in {attempts} attempts (its output in {log_path})")


class Image:
    """An RGB picture read from a binary PPM (P6)."""

    def __init__(self, data):
        fields = []
        pos = 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos)
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        if fields[0] != b"P6" or fields[3] != b"255":
            raise ValueError("not an 8-bit P6 picture")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[pos + 1:pos + 1 + 3 * self.width * self.height]

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError(f"({x}, {y}) outside {self.width} x {self.height}")
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])

    def crop(self, left, top, width, height):
        rows = []
        for y in range(top, top + height):
            i = 3 * (y * self.width + left)
            rows.append(self.pixels[i:i + 3 * width])
        out = Image.__new__(Image)
        out.width, out.height, out.pixels = width, height, b"".join(rows)
        return out

    def ppm(self):
        return b"P6\n%d %d\n255\n" % (self.width, self.height) + self.pixels


class Session:
    """What every journey has, whatever display it runs on: a home of its own, the processes
    started for it (ended at the end, the last first), the program, named steps, checks whose
    failure keeps a screenshot, and waits that poll for the state they wait for. A subclass
    starts the display (_start, which returns the session) and takes its picture (grab)."""

    def __init__(self, program, out_dir, journey, home_prefix="kvarelon-journey-"):
        self.program = os.path.abspath(program)
        self.out_dir = os.path.abspath(out_dir)
        self.journey = journey
        self.step_name = "start"
        self.shots = 0
        self.home = tempfile.mkdtemp(prefix=home_prefix)  # mode 0700, as Wayland wants
        self.procs = []
        self.app = None
        self.env = dict(os.environ)
        # Inside an attempt of until(): a failed check only ends the attempt.
        self.trying = False

    def __enter__(self):
        try:
            return self._start()
        except BaseException:
            self.__exit__(None, None, None)
            raise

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

    def run(self, command, check=False, input=None):
        done = subprocess.run(command, env=self.env, capture_output=True, text=input is None
                              or isinstance(input, str), input=input, timeout=60)
        if check and done.returncode != 0:
            self.fail(f"{command[0]} failed: {done.stderr}")
        return done.stdout

    # -- steps ---------------------------------------------------------------------------------
    def step(self, name):
        self.step_name = name
        print(f"[{self.journey}] {name}", flush=True)

    def failure_note(self):
        """What a failure adds after its screenshot: where else to look."""
        return ""

    def fail(self, saw):
        if self.trying:
            raise JourneyFailed(saw)
        shot = self.screenshot("failed")
        raise JourneyFailed(f"step '{self.step_name}': {saw} (screenshot {shot}"
                            f"{self.failure_note()})")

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
            time.sleep(0.1)

    def until(self, attempt, timeout=20.0):
        """Runs attempt, a function that checks through check and fail, again and again until
        none of its checks fails, and returns what it returns. An attempt after timeout is the
        last: its failure is the step's, with a screenshot (or, inside another attempt, that
        attempt's)."""
        deadline = time.monotonic() + timeout
        outer = self.trying
        while True:
            last = time.monotonic() > deadline
            self.trying = outer or not last
            try:
                return attempt()
            except JourneyFailed:
                if last:
                    raise
            finally:
                self.trying = outer
            time.sleep(0.05)

    # -- the program -----------------------------------------------------------------------------
    def start_program(self, *arguments, cwd=None, errors_apart=False):
        """Starts the program; its output goes to JOURNEY-program.log, or with errors_apart its
        standard output to JOURNEY-program.out and its standard error to JOURNEY-program.err."""
        if errors_apart:
            self.app_log = open(os.path.join(self.out_dir, self.journey + "-program.out"), "wb")
            self.app_err = os.path.join(self.out_dir, self.journey + "-program.err")
            with open(self.app_err, "wb") as err:
                self.app = subprocess.Popen([self.program, *arguments], env=self.env,
                                            cwd=cwd or self.home, stdout=self.app_log,
                                            stderr=err)
            return
        self.app_log = open(os.path.join(self.out_dir, self.journey + "-program.log"), "wb")
        self.app = subprocess.Popen([self.program, *arguments], env=self.env, cwd=cwd or self.home,
                                    stdout=self.app_log, stderr=subprocess.STDOUT)

    def stderr(self):
        """What the program started with errors_apart wrote to standard error."""
        with open(self.app_err, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def program_status(self, timeout, stacks=False):
        """The program's exit status once it ends; with stacks, a program still running after
        timeout fails the step with its threads' stacks."""
        try:
            return self.app.wait(timeout)
        except subprocess.TimeoutExpired:
            where = f" (where its threads wait: {self.stacks()})" if stacks else ""
            self.fail(f"the program still runs after {timeout} s{where}")

    def stacks(self):
        """The program's threads' stacks, as gdb sees them, kept in a file of the output folder
        for a program that does not end: the file's path."""
        path = os.path.join(self.out_dir, self.journey + "-stacks.txt")
        if not shutil.which("gdb"):
            return "none (no gdb)"
        done = subprocess.run(["gdb", "-p", str(self.app.pid), "-batch", "-ex",
                               "thread apply all bt"], capture_output=True, timeout=120)
        with open(path, "wb") as f:
            f.write(done.stdout + done.stderr)
        return path

    # -- pictures ------------------------------------------------------------------------------------
    def grab(self):
        """The whole screen now, as an Image (not kept)."""
        raise NotImplementedError

    def keep(self, image, label):
        """Keeps a picture of the screen in the output folder, numbered in the journey's order:
        its path."""
        self.shots += 1
        return self.save_png(image, "%s-%02d-%s" % (self.journey, self.shots,
                                                    re.sub(r"\W+", "_", label)))

    def save_png(self, image, name):
        path = os.path.join(self.out_dir, name + ".png")
        subprocess.run(["/usr/bin/convert", "ppm:-", path], input=image.ppm(), timeout=60)
        return path

    def screenshot(self, label):
        """The whole screen now, kept: its path, or what stood in the way."""
        try:
            return self.keep(self.grab(), label)
        except (JourneyFailed, OSError, ValueError, subprocess.SubprocessError) as failure:
            return f"none ({failure})"

    def screen(self, label):
        """The whole screen now, kept as a PNG and returned as an Image."""
        image = self.grab()
        self.keep(image, label)
        return image

    def picture(self, label, box=None, check=None, timeout=20.0):
        """The screen, or the part box of it (left, top, width, height, or a function giving
        them afresh for every screenshot, for a window that may still move), once it holds
        still and passes check: screenshots are taken until two in a row are the same there
        and check, a function of that picture that checks through check and fail, finds
        nothing wrong. The screen is kept as a PNG named by label; the picture is returned."""
        seen = []

        def attempt():
            screen = self.grab()
            where = box() if callable(box) else box
            part = screen.crop(*where) if where else screen
            earlier = seen[0] if seen else None
            seen[:] = [(where, part.pixels)]
            self.check(earlier == seen[0], "the picture changed between the last two screenshots"
                       if earlier else "one screenshot only")
            if check:
                check(part)
            return screen, part

        screen, part = self.until(attempt, timeout)
        self.keep(screen, label)
        return part


class Desktop(Session):
    """Xvfb at 1024 x 768 x 24 (or the size given) with openbox on a display of its own, and
    the program on it; env holds variables set for every program started on it."""

    def __init__(self, program, out_dir, journey, env=None, screen=SCREEN):
        super().__init__(program, out_dir, journey)
        self.extra_env = dict(env or {})
        self.screen_size = screen
        self.x = None  # the connection that pings the program's windows, once one is pinged
        self.pings = 0

    # -- the desktop -------------------------------------------------------------------------
    def _start(self):
        self.wm_log = open(os.path.join(self.out_dir, self.journey + "-openbox.log"), "wb")
        # openbox that ends before it manages the screen (it could not open the display, say)
        # is started again on a new X server, twice at most; what it said, and what the X server
        # answered then, stay in its log.
        for _ in range(3):
            xvfb, number = start_x_server(self.screen_size,
                                          os.path.join(self.out_dir, self.journey + "-xvfb.log"))
            self.procs.append(xvfb)
            self.env = dict(os.environ, DISPLAY=":" + number, HOME=self.home,
                            XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                            XDG_STATE_HOME=os.path.join(self.home, ".local", "state"),
                            XDG_RUNTIME_DIR=self.home, QT_QPA_PLATFORM="xcb", LANG="C.UTF-8")
            self.env.pop("WAYLAND_DISPLAY", None)
            self.env.update(self.extra_env)
            self.wm_log.write(b"openbox on display :%s\n" % number.encode())
            self.wm_log.flush()
            wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                  stdout=self.wm_log, stderr=subprocess.STDOUT)
            self.procs.append(wm)
            self.wait_for(
                lambda: "window id" in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"])
                or wm.poll() is not None, "openbox manages the screen", timeout=60)
            if wm.poll() is None:
                return self
            answer = subprocess.run(["xprop", "-root", "_NET_SUPPORTED"], env=self.env,
                                    capture_output=True, timeout=30)
            self.wm_log.write(b"openbox ended with status %d; the X server %s; xprop -root said "
                              b"%d: %s\n" % (wm.returncode, b"runs" if xvfb.poll() is None
                                             else b"has ended", answer.returncode,
                                             answer.stderr.strip()))
            self.wm_log.flush()
            xvfb.kill()
            xvfb.wait()
            # The desktop's X server is the first of its processes (a journey may end it).
            self.procs.remove(xvfb)
            self.procs.remove(wm)
        self.fail("openbox ended three times before it managed the screen")

    def __exit__(self, *exc):
        if self.x is not None:
            try:
                self.x.close()
            except Exception:  # the X server may have gone first (the lost-display journey)
                pass
        return super().__exit__(*exc)

    # -- the buses -------------------------------------------------------------------------------
    def start_session_bus(self):
        """A D-Bus session of the desktop's own, started with its environment: the accessibility
        bus that session starts lies in this desktop's runtime folder and names this display, so
        journeys side by side never meet on one accessibility bus (one session bus started for
        the whole test run would put them all on one socket in the user's cache folder)."""
        read_fd, write_fd = os.pipe()
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork",
                                "--print-address=%d" % write_fd], env=self.env,
                               pass_fds=[write_fd], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as reader:
            address = reader.readline().strip()
        self.procs.append(bus)
        self.check(address, "the session bus gave no address")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def accessibility_on(self):
        """The desktop's session with accessibility on, its registry already answering, so that
        the program started next offers its objects there at once; this process reads that bus
        too."""
        self.start_session_bus()
        self.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                  "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                  "string:org.a11y.Status", "string:IsEnabled", "variant:boolean:true"],
                 check=True)
        address = self.run(["dbus-send", "--session", "--print-reply=literal",
                            "--reply-timeout=60000", "--dest=org.a11y.Bus", "/org/a11y/bus",
                            "org.a11y.Bus.GetAddress"], check=True).strip()
        self.check(address.startswith("unix:"), f"the accessibility bus address is '{address}'")
        # Only this process is given the address: Qt 6.4 connects to a bus named so but never
        # offers its objects there (it tells itself before it listens), while the display's
        # root window and the session bus both lead a program to this same bus.
        self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        os.environ["AT_SPI_BUS_ADDRESS"] = address
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.env["DBUS_SESSION_BUS_ADDRESS"]
        # The registry starts on the first call to it; on a loaded machine its start may miss
        # the bus's time limit, and a later call starts it again.
        self.wait_for(lambda: self.run(
            ["dbus-send", "--bus=" + address, "--print-reply", "--reply-timeout=20000",
             "--dest=org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root",
             "org.freedesktop.DBus.Properties.Get", "string:org.a11y.atspi.Accessible",
             "string:ChildCount"]), "the accessibility registry answering", timeout=120)

    # -- windows ---------------------------------------------------------------------------------
    def windows(self, title_pattern):
        """Visible windows of the program whose title matches, as ids."""
        out = self.run(["xdotool", "search", "--onlyvisible", "--classname", "kvarelon"])
        found = []
        for wid in out.split():
            name = self.run(["xdotool", "getwindowname", wid]).strip()
            if re.search(title_pattern, name):
                found.append(wid)
        return found

    def wait_window(self, title_pattern, timeout=60.0):
        if self.app is not None and self.app.poll() is not None:
            self.fail(f"the program ended with status {self.app.returncode} (its output in "
                      f"{self.app_log.name})")
        found = self.wait_for(lambda: self.windows(title_pattern),
                              f"a window titled /{title_pattern}/", timeout)
        wid = found[-1]
        self.ready(wid)
        return wid

    def ready(self, wid):
        """Waits until a window just mapped takes the keys and stands where it stays: framed by
        the window manager, the active window, its mapping handled by the program (which
        places a window again once it knows the frame) and its place the same twice in a row."""
        self.wait_for(lambda: self.frame(wid) is not None, "the window's frame")
        self.wait_for(lambda: self.active_window() == wid, f"window {wid} to be the active one")
        self.answered(wid)
        self.placed(wid)

    def placed(self, wid):
        """The window's client area and frame once they read the same twice in a row."""
        seen = []

        def still():
            now = (self.geometry(wid), self.frame(wid))
            same = bool(seen) and seen[0] == now
            seen[:] = [now]
            return now if same else None
        return self.wait_for(still, f"window {wid} to stand still")

    def answered(self, wid, timeout=20.0):
        """A round trip through the program's event loop: the window manager's ping, sent to
        window wid, comes back once the program has handled every event that came before it
        and sent what it asked of the X server on them."""
        from Xlib import X, display, error, protocol  # Debian's python3-xlib
        if self.x is None:
            self.x = display.Display(self.env["DISPLAY"])
            # Qt sends its answer to the root window, for those listening to its structure.
            self.x.screen().root.change_attributes(event_mask=X.StructureNotifyMask)
            self.ping_atom = self.x.intern_atom("_NET_WM_PING")
            self.protocols = self.x.intern_atom("WM_PROTOCOLS")
        self.pings += 1
        stamp = self.pings
        window = self.x.create_resource_object("window", int(wid))
        window.send_event(protocol.event.ClientMessage(
            window=window, client_type=self.protocols,
            data=(32, [self.ping_atom, stamp, int(wid), 0, 0])), event_mask=0,
            onerror=error.CatchError(error.BadWindow))
        self.x.flush()

        def answer():
            while self.x.pending_events():
                got = self.x.next_event()
                if (got.type == X.ClientMessage and got.client_type == self.protocols
                        and got.data[1][0] == self.ping_atom and got.data[1][1] == stamp):
                    return True
            return False
        self.wait_for(answer, f"the program's answer to a ping of window {wid}", timeout)

    def wait_gone(self, wid, timeout=20.0):
        self.wait_for(lambda: wid not in self.run(["xdotool", "search", "--onlyvisible",
                                                   "--classname", "kvarelon"]).split(),
                      f"window {wid} to close", timeout)

    def drop(self, wid, paths, x, y, timeout=20.0):
        """Drags files onto window wid and drops them at its client (x, y), as a file manager
        does, through the XDND protocol (version 5; xdotool has no drag source): a window of
        this journey owns the selection XdndSelection and offers the files there as
        text/uri-list, the target answers each position with XdndStatus, reads the selection
        and ends a drop with XdndFinished. Returns whether the target took the drop; a drag it
        refuses is left (XdndLeave)."""
        from urllib.parse import quote

        from Xlib import X, display, error, protocol  # Debian's python3-xlib
        dpy = display.Display(self.env["DISPLAY"])
        try:
            def atom(name):
                return dpy.intern_atom(name)
            uri_list = atom("text/uri-list")
            selection = atom("XdndSelection")
            offered = "".join("file://" + quote(os.path.abspath(p)) + "\r\n"
                              for p in paths).encode()
            root = dpy.screen().root
            source = root.create_window(-10, -10, 1, 1, 0, X.CopyFromParent,
                                        window_class=X.InputOnly)
            source.set_selection_owner(selection, X.CurrentTime)
            target = dpy.create_resource_object("window", int(wid))

            def send(name, values):
                target.send_event(protocol.event.ClientMessage(
                    window=target, client_type=atom(name),
                    data=(32, [source.id] + values + [0] * (4 - len(values)))), event_mask=0,
                    onerror=error.CatchError(error.BadWindow))
                dpy.flush()

            def answer(request):
                """The selection's bytes for the type offered; no other type."""
                prop = request.property or request.target
                if request.target == uri_list:
                    request.requestor.change_property(prop, uri_list, 8, offered)
                else:
                    prop = X.NONE
                request.requestor.send_event(protocol.event.SelectionNotify(
                    time=request.time, requestor=request.requestor, selection=request.selection,
                    target=request.target, property=prop), event_mask=0)
                dpy.flush()

            def message(name):
                """The next client message of that name the target sent, answering the
                selection requests that come before it; None when none has come yet."""
                while dpy.pending_events():
                    event = dpy.next_event()
                    if event.type == X.SelectionRequest:
                        answer(event)
                    elif event.type == X.ClientMessage and event.client_type == atom(name):
                        return [event]
                return None

            left, top, _, _ = self.geometry(wid)
            send("XdndEnter", [5 << 24, uri_list])
            send("XdndPosition", [0, ((left + x) << 16) | (top + y), X.CurrentTime,
                                  atom("XdndActionCopy")])
            status = self.wait_for(lambda: message("XdndStatus"), "the window's XdndStatus",
                                   timeout)[0]
            if not status.data[1][1] & 1:
                send("XdndLeave", [])
                # The source window lives until the target has handled the leave: Qt takes no
                # leave whose source has gone, and would take the next drag for this one.
                self.answered(wid)
                return False
            send("XdndDrop", [0, X.CurrentTime])
            finished = self.wait_for(lambda: message("XdndFinished"),
                                     "the window's XdndFinished", timeout)[0]
            return bool(finished.data[1][1] & 1)
        finally:
            dpy.close()

    def geometry(self, wid):
        """Client area of a top-level window: left, top, width, height on the screen."""
        out = self.run(["xwininfo", "-id", wid])
        values = {}
        for key, label in (("x", "Absolute upper-left X"), ("y", "Absolute upper-left Y"),
                           ("w", "Width"), ("h", "Height")):
            match = re.search(label + r":\s+(-?\d+)", out)
            if not match:
                self.fail(f"no geometry for window {wid}: {out!r}")
            values[key] = int(match.group(1))
        return values["x"], values["y"], values["w"], values["h"]

    def frame(self, wid):
        """The window manager's frame: left, right, top, bottom, or None before it is known."""
        out = self.run(["xprop", "-id", wid, "_NET_FRAME_EXTENTS"])
        match = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", out)
        return tuple(int(v) for v in match.groups()) if match else None

    def title(self, wid):
        return self.run(["xdotool", "getwindowname", wid]).strip()

    def active_window(self):
        return self.run(["xdotool", "getactivewindow"]).strip()

    # -- input -------------------------------------------------------------------------------------
    def click(self, wid, x, y, button=1, repeat=1):
        """A click at client coordinates of a window."""
        left, top, _, _ = self.geometry(wid)
        self.run(["xdotool", "mousemove", "--sync", str(left + x), str(top + y)], check=True)
        self.run(["xdotool", "click", "--repeat", str(repeat), str(button)], check=True)
        time.sleep(0.25)

    def key(self, *keys):
        for key in keys:
            self.run(["xdotool", "key", "--delay", "80", key], check=True)
            time.sleep(0.15)

    def type(self, text):
        # Cyrillic needs time between keys: xdotool remaps a spare key code for each letter.
        delay = "200" if any(ord(c) > 127 for c in text) else "60"
        self.run(["xdotool", "type", "--delay", delay, text], check=True)
        time.sleep(0.2)

    def fill(self, wid, x, y, text):
        """Clicks into a field at client (x, y), selects its whole text and types over it."""
        self.click(wid, x, y)
        self.key("ctrl+a")
        self.type(text)

    def menu(self, wid, menu_index, item_index):
        """Opens the menu bar's menu number menu_index (from 0) by the keyboard and runs its
        item number item_index (from 0; separators do not count). A negative item_index counts
        from the end, -1 being the last item: Up from the first item wraps round to it, so it
        is reached whichever items above it are disabled (the keys pass those by)."""
        self.run(["xdotool", "windowactivate", "--sync", wid])
        time.sleep(0.2)
        self.key("alt")
        self.key(*(["Right"] * menu_index))
        self.key("Down")
        if item_index < 0:
            self.key(*(["Up"] * -item_index))
        else:
            self.key(*(["Down"] * item_index))
        self.key("Return")

    def check_message(self, wid, reference_dir, name):
        """A message box compared pixel for pixel with a reviewed picture of it: Qt's message
        box offers its text to no outside tool on X. A missing reference is written to the
        output folder for review."""
        self.picture("message " + name, lambda: self.geometry(wid),
                     lambda box: self.check_picture(box, reference_dir, name))

    def check_picture(self, box, reference_dir, name):
        """A part of the screen compared pixel for pixel with a reviewed picture of it."""
        width, height = box.width, box.height
        reference = os.path.join(reference_dir, name + ".png")
        if not os.path.exists(reference):
            candidate = None if self.trying else self.save_png(box, name)
            self.fail(f"no reference picture {reference}; this message is in {candidate}")
        if reference not in REFERENCES:
            REFERENCES[reference] = read_picture(reference)
        expected = REFERENCES[reference]
        if (expected.width, expected.height) != (width, height) or expected.pixels != box.pixels:
            candidate = None if self.trying else self.save_png(box, name + "-seen")
            self.fail(f"the message box differs from {reference} (seen: {candidate})")

    # -- pictures ------------------------------------------------------------------------------------
    def grab(self):
        # ImageMagick's import: xwd reads the program's message boxes as black.
        taken = subprocess.run(["/usr/bin/import", "-window", "root", "-depth", "8", "ppm:-"],
                               env=self.env, capture_output=True, timeout=60)
        if taken.returncode != 0 or not taken.stdout:
            raise JourneyFailed(f"import failed: {taken.stderr.decode(errors='replace')}")
        return Image(taken.stdout)


# Reviewed pictures, read once.
REFERENCES = {}


def read_picture(path):
    """Any picture file ImageMagick reads, as 8-bit RGB."""
    data = subprocess.run(["/usr/bin/convert", path, "-depth", "8", "ppm:-"], capture_output=True,
                          timeout=60).stdout
    return Image(data)


def journey_main(journeys, add_arguments=None, run=None, final_screenshot=True):
    """The command line of a file of journeys: --program, --out, the arguments add_arguments
    declares, and the journey's name. A journey gets a Desktop of its own, or is run by
    run(args, journey). Returns the exit status, 1 when a step failed."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--out", required=True)
    if add_arguments:
        add_arguments(parser)
    parser.add_argument("journey", choices=sorted(journeys))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    name = args.journey
    try:
        if run:
            run(args, journeys[name])
        else:
            with Desktop(args.program, args.out, name) as d:
                journeys[name](d)
                if final_screenshot:
                    d.screenshot("done")
    except JourneyFailed as failure:
        print(f"JOURNEY {name} FAILED: {failure}", file=sys.stderr)
        return 1
    print(f"journey {name}: every step passed")
    return 0
