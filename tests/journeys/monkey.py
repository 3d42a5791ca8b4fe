#!/usr/bin/env python3
"""A monkey let loose on the program: random clicks in its windows and dialogs, random keys,
menu commands and random text typed into the fields, chosen by a seeded generator. It fails
when the program crashes (ends with a status other than 0), when a sanitizer reports anything,
or when the program stops answering the window manager's ping for 30 s; the failure shows the
last 50 events and the seed that replays them.

    monkey.py --program PATH --out FOLDER [--seconds N] monkey

Two runs: a fixed seed and a new one taken from the clock, each printed first. With
KVARELON_MONKEY_SEED set only that seed runs (KVARELON_MONKEY_SECONDS sets the time of each run).

The program runs in a temporary home with its state and settings inside, and in a folder of
that home as its working directory, where its file dialogs start. In a file dialog the monkey
never clicks, and types nothing but plain names in that folder, so nothing is written outside.
Leaving the program ("Выход", Alt+F4) is allowed: it is started again."""

import collections
import os
import random
import re
import signal
import subprocess
import sys
import time

from Xlib import X, display, error, protocol

from desktop import Desktop, JourneyFailed, journey_main

FIXED_SEED = 19800315
SANITIZER_REPORTS = ("ERROR: AddressSanitizer", "runtime error:", "LeakSanitizer")
HANG = 30.0  # seconds without an answer that make a hang

# Windows where the monkey only types names into the working folder, presses Enter or Escape:
# clicks and navigation keys could take a file dialog out of that folder.
RESTRICTED = re.compile(r"^(выберите файл дат рождения|Выберите файл|\w+-файл для записи"
                        r"|Календарь критических дней|Print|Печать)")

LETTERS = "abcdefghijklmnopqrstuvwxyz"
# Menu bar mnemonics and dialog accelerators, Latin and Cyrillic.
MNEMONICS = list(LETTERS) + ["Cyrillic_" + n for n in (
    "ef", "che", "tse", "er", "ve", "o", "es", "ka", "be", "de", "en", "te", "i", "pe", "ie")]
NAMES = ["Анна", "Клён", "Ivan", "Maria", "x", "Пётр Ильич", "a b c", "Zz9", "ОченьДлинноеИмя"]
PLAIN = LETTERS + "0123456789"


class Monkey:
    def __init__(self, d, seed, seconds):
        self.d = d
        self.seed = seed
        self.seconds = seconds
        self.rng = random.Random(seed)
        self.events = collections.deque(maxlen=50)
        self.restarts = 0
        self.steps = 0
        self.work = os.path.join(d.home, "work")
        os.makedirs(self.work)
        self.log_path = os.path.join(d.out_dir, f"monkey-{seed}-program.log")
        open(self.log_path, "wb").close()  # restarts add to it; an earlier run's is gone
        self.x = display.Display(d.env["DISPLAY"])
        self.root = self.x.screen().root
        # Qt sends its answer to a ping to the root window for those listening to its structure.
        self.root.change_attributes(event_mask=X.StructureNotifyMask)
        self.ping_atom = self.x.intern_atom("_NET_WM_PING")
        self.protocols = self.x.intern_atom("WM_PROTOCOLS")
        self.pings = 0
        self.target, self.stay = None, 0
        self.titles = collections.Counter()

    # -- what happened -------------------------------------------------------------------------
    def event(self, text):
        self.events.append(f"{self.steps:5d} {time.monotonic() - self.started:6.1f}s {text}")

    def fail(self, why):
        tail = "\n".join(self.events)
        raise JourneyFailed(f"seed {self.seed}: {why}\nthe last {len(self.events)} events:\n"
                            f"{tail}\nreplay: KVARELON_MONKEY_SEED={self.seed}")

    def run(self, command):
        try:
            return subprocess.run(command, env=self.d.env, capture_output=True, text=True,
                                  timeout=HANG).stdout
        except subprocess.TimeoutExpired:
            self.fail(f"{' '.join(command)} got no answer for {HANG:.0f} s (a hang)")

    def check_log(self):
        with open(self.log_path, "rb") as f:
            text = f.read().decode("utf-8", "replace")
        for report in SANITIZER_REPORTS:
            if report in text:
                self.fail(f"a sanitizer report in {self.log_path}:\n{text[-4000:]}")

    # -- the program ---------------------------------------------------------------------------
    def start(self):
        with open(self.log_path, "ab") as log:
            self.app = subprocess.Popen([self.d.program], env=self.d.env, cwd=self.work,
                                        stdout=log, stderr=subprocess.STDOUT)
        self.d.app = self.app
        self.event(f"program started (pid {self.app.pid})")
        deadline = time.monotonic() + 60
        while not self.windows():
            self.check_ended()
            if time.monotonic() > deadline:
                self.fail("no window of the program within 60 s of its start")
            time.sleep(0.2)

    def check_ended(self):
        """Starts the program again after a clean exit; fails on any other ending."""
        status = self.app.poll()
        if status is None:
            return False
        self.check_log()
        if status != 0:
            self.fail(f"the program ended with status {status} (its output in {self.log_path})")
        self.restarts += 1
        self.event(f"program exited cleanly; restart {self.restarts}")
        self.start()
        return True

    def windows(self):
        """The program's visible windows as (id, title), in the X server's order."""
        out = self.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.app.pid)])
        found = []
        for wid in out.split():
            title = self.run(["xdotool", "getwindowname", wid]).strip()
            found.append((wid, title))
        return found

    def ping(self, found):
        """The window manager's ping to each window found: the program answers it from its
        event loop, once is enough."""
        self.pings += 1
        stamp = self.pings
        for wid, _ in found:
            window = self.x.create_resource_object("window", int(wid))
            message = protocol.event.ClientMessage(
                window=window, client_type=self.protocols,
                data=(32, [self.ping_atom, stamp, int(wid), 0, 0]))
            # A window closed meanwhile answers nothing; the program itself still has to.
            window.send_event(message, event_mask=0, onerror=error.CatchError(error.BadWindow))
        self.x.flush()
        deadline = time.monotonic() + HANG
        while time.monotonic() < deadline:
            while self.x.pending_events():
                got = self.x.next_event()
                if (got.type == X.ClientMessage and got.client_type == self.protocols
                        and got.data[1][0] == self.ping_atom and got.data[1][1] == stamp):
                    return
            if self.app.poll() is not None:
                return  # ended: the caller sees how
            time.sleep(0.05)
        self.fail(f"the program did not answer a ping for {HANG:.0f} s (a hang); its windows: "
                  f"{found}")

    # -- actions -------------------------------------------------------------------------------
    def key(self, *keys):
        self.event("key " + " ".join(keys))
        for key in keys:
            self.run(["xdotool", "key", "--delay", "30", key])
            time.sleep(0.05)

    def type(self, text):
        self.event(f"type {text!r}")
        delay = "120" if any(ord(c) > 127 for c in text) else "30"
        self.run(["xdotool", "type", "--delay", delay, text])

    def click(self, wid, fx, fy, button, repeat):
        geometry = self.run(["xwininfo", "-id", wid])
        values = [re.search(label + r":\s+(-?\d+)", geometry) for label in
                  ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")]
        if not all(values):
            return  # gone meanwhile
        left, top, width, height = (int(v.group(1)) for v in values)
        x, y = left + int(fx * width), top + int(fy * height)
        self.event(f"click {button}x{repeat} at ({x}, {y}) in {width}x{height}")
        self.run(["xdotool", "mousemove", "--sync", str(x), str(y)])
        self.run(["xdotool", "click", "--repeat", str(repeat), "--delay", "60", str(button)])

    def name(self, draw):
        return "".join(PLAIN[int(v * len(PLAIN))] for v in draw[:1 + int(draw[-1] * 8)])

    def restricted_step(self, title, draw):
        """A file, print or calendar dialog: out by Escape, or a plain name in the working folder
        and Enter. The name is typed with the folder's whole path: a click that reached the
        dialog while it was still opening may have taken it to another folder."""
        what = draw[0]
        if what < 0.45:
            self.key("Escape")
        elif what < 0.85 or not title.startswith(("Print", "Печать")):
            self.key("ctrl+a")
            self.type(os.path.join(self.work, self.name(draw[1:])))
            self.key("Return")
        else:
            self.key("Return")

    def free_step(self, wid, draw):
        what = draw[0]
        if what < 0.35:
            button = 3 if draw[3] < 0.1 else 1
            self.click(wid, draw[1], draw[2], button, 2 if draw[4] < 0.15 else 1)
        elif what < 0.6:
            keys = (["Tab", "shift+Tab", "Return", "Escape", "Up", "Down", "Left", "Right",
                     "F1", "F10", "space", "BackSpace", "Delete"]
                    + list("0123456789") + list(LETTERS[:6]))
            self.key(keys[int(draw[1] * len(keys))])
        elif what < 0.7:
            self.key("alt+" + MNEMONICS[int(draw[1] * len(MNEMONICS))])
        elif what < 0.85:
            # A menu command through the keyboard: a menu, an item, Enter.
            menu, item = int(draw[1] * 7), int(draw[2] * 14)
            self.key("alt", *(["Right"] * menu), "Down", *(["Down"] * item), "Return")
        elif what < 0.985:
            if draw[1] < 0.4:
                text = NAMES[int(draw[2] * len(NAMES))]
            else:
                text = "".join(str(int(v * 10)) for v in draw[3:3 + 1 + int(draw[2] * 8)])
            if draw[4] < 0.5:
                self.key("ctrl+a")
            self.type(text)
        elif draw[1] < 0.5:
            self.key("alt+F4")
        else:
            self.key("alt", "Down", *(["Down"] * 3), "Return")  # "Выход"

    def step(self):
        # The same count of draws every step keeps the choices of a seed the same however the
        # program's windows come and go.
        draw = [self.rng.random() for _ in range(12)]
        self.steps += 1
        if self.check_ended():
            return
        found = self.windows()
        if not found:
            time.sleep(0.2)  # between two windows
            return
        restricted = [w for w in found if RESTRICTED.search(w[1])]
        active = self.run(["xdotool", "getactivewindow"]).strip()
        mine = [w for w in found if w[0] == active]
        wid, title = restricted[-1] if restricted else (mine or found)[-1]
        if active != wid:
            self.run(["xdotool", "windowactivate", wid])
            time.sleep(0.1)
        self.event(f"in {title!r}")
        self.titles[title] += 1
        # Long in one window: a way out the dialog may offer only by its keys.
        self.stay = self.stay + 1 if wid == self.target else 0
        self.target = wid
        if self.stay and self.stay % 25 == 0:
            self.key("Escape" if self.stay % 100 else "Return")
        elif restricted:
            self.restricted_step(title, draw)
        else:
            self.free_step(wid, draw)
        time.sleep(0.05)
        if self.steps % 10 == 0 and self.app.poll() is None:
            self.ping(found)
        self.check_log()

    def go(self):
        self.started = time.monotonic()
        self.start()
        while time.monotonic() - self.started < self.seconds:
            self.step()
        self.check_log()
        found = self.windows() if self.app.poll() is None else []
        if found:
            self.ping(found)
        print(f"seed {self.seed}: {self.steps} steps, {self.restarts} restarts, "
              f"{self.pings} pings answered; files written: {sorted(os.listdir(self.work))}; "
              f"steps by window: {dict(self.titles)}", flush=True)


def run_monkey(args, _journey):
    replay = os.environ.get("KVARELON_MONKEY_SEED")
    seconds = float(os.environ.get("KVARELON_MONKEY_SECONDS", args.seconds))
    seeds = [int(replay)] if replay else [FIXED_SEED, int(time.time() * 1000) % 2**31]
    print("monkey seeds: " + " ".join(map(str, seeds)), flush=True)
    for seed in seeds:
        print(f"monkey seed {seed} for {seconds:.0f} s (replay: KVARELON_MONKEY_SEED={seed})",
              flush=True)
        # No printer is reachable and no browser starts: the print dialog offers a file only.
        env = {"CUPS_SERVER": "/nonexistent/cups.sock", "BROWSER": "true"}
        with Desktop(args.program, args.out, f"monkey-{seed}", env=env) as d:
            d.step(f"seed {seed}")
            Monkey(d, seed, seconds).go()


if __name__ == "__main__":
    # Ended from outside (CTest's timeout): the desktop and the program are ended too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(journey_main({"monkey": None},
                          lambda p: p.add_argument("--seconds", type=float, default=60.0),
                          run_monkey))
