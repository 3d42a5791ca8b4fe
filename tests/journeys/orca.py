#!/usr/bin/env python3
"""What a blind user hears: the real program with a real screen reader, Orca, on the program's
own X server, window manager, session bus and accessibility bus, driven by the keyboard alone.

    orca.py --program PATH --out FOLDER orca

Orca speaks through speech-dispatcher and espeak-ng into libao's null driver (no sound card);
what it would say is in its debug output as lines "SPEECH OUTPUT: '...'". After each key the
journey reads the lines that came after it and checks them; the whole transcript, key by key,
stays in FOLDER as orca-speech.txt.

Orca refuses to start while another Orca of the same user runs, and --replace would kill
that one (of another journey, or the user's own): this one runs in a process namespace of its
own (unshare), where it sees no other Orca. Its debug file is a terminal (a pty), so that
Orca's Python writes it line by line instead of in blocks of 8 KiB."""

import os
import pty
import re
import subprocess
import sys
import threading
import time
import tty

from desktop import JourneyFailed, journey_main

SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: |\{)")
SPEECHD_CONF = """AudioOutputMethod "libao"
DefaultModule espeak-ng
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultLanguage "ru"
"""


class ScreenReader:
    """Orca on a desktop's display, with the session bus and the accessibility bus it needs;
    the program started afterwards finds both in the desktop's environment."""

    def __init__(self, d):
        self.d = d
        self.home = os.path.join(d.home, "orca")
        self.output = bytearray()
        self.transcript = open(os.path.join(d.out_dir, d.journey + "-speech.txt"), "w")
        self.debug_log = open(os.path.join(d.out_dir, d.journey + "-orca-debug.log"), "wb")
        self._start_bus()
        self._start_orca()

    def _start_bus(self):
        read_fd, write_fd = os.pipe()
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork",
                                "--print-address=%d" % write_fd], env=self.d.env,
                               pass_fds=[write_fd], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as reader:
            address = reader.readline().strip()
        self.d.procs.append(bus)
        self.d.check(address, "the session bus gave no address")
        self.d.env["DBUS_SESSION_BUS_ADDRESS"] = address
        # Accessibility on for the session: the accessibility bus starts, and Qt programs
        # started later offer their objects on it.
        self.d.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                    "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                    "string:org.a11y.Status", "string:IsEnabled", "variant:boolean:true"],
                   check=True)

    def _start_orca(self):
        config = os.path.join(self.home, ".config")
        os.makedirs(os.path.join(config, "speech-dispatcher"))
        with open(os.path.join(self.home, ".libao"), "w") as f:
            f.write("default_driver=null\n")
        with open(os.path.join(config, "speech-dispatcher", "speechd.conf"), "w") as f:
            f.write(SPEECHD_CONF)
        master, slave = pty.openpty()
        tty.setraw(slave)
        threading.Thread(target=self._read, args=(master,), daemon=True).start()
        env = dict(self.d.env, HOME=self.home, XDG_CONFIG_HOME=config,
                   XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
                   XDG_CACHE_HOME=os.path.join(self.home, ".cache"))
        namespace = ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child"]
        if os.geteuid() != 0:
            namespace[1:1] = ["--user", "--map-root-user"]
        orca = subprocess.Popen(namespace + ["orca", "--debug-file=" + os.ttyname(slave)],
                                env=env, stdin=subprocess.DEVNULL, stdout=self.debug_log,
                                stderr=subprocess.STDOUT)
        # The terminal stays open on this side too: with no end of it open, reading it fails.
        self.terminal = slave
        self.d.procs.append(orca)
        self.d.wait_for(lambda: "Screen reader on." in self.spoken(0) or orca.poll() is not None,
                        "Orca to say that it is on", timeout=60)
        self.d.check(orca.poll() is None, f"Orca ended with status {orca.returncode}")

    def _read(self, master):
        while True:
            try:
                chunk = os.read(master, 65536)
            except OSError:  # the journey is over
                return
            if not chunk:
                return
            self.output += chunk
            self.debug_log.write(chunk)
            self.debug_log.flush()

    def mark(self):
        return len(self.output)

    def spoken(self, since):
        """The utterances Orca spoke after the mark since, without its echo of the keys
        pressed ("tab ", "left alt "), which end with a space."""
        text = bytes(self.output[since:]).decode("utf-8", "replace")
        return [line for line in SPEECH.findall(text) if not line.endswith(" ")]

    def wait_speech(self, since, until, what, timeout=20.0):
        """What Orca said after the mark since, once the utterances joined by " | " match the
        pattern until and Orca has then been quiet for half a second."""
        def heard():
            said = " | ".join(self.spoken(since))
            return re.search(until, said) is not None
        self.d.wait_for(heard, f"Orca to say /{until}/ ({what}); it said "
                               f"{self.spoken(since)}", timeout)
        self.wait_quiet()
        return self.spoken(since)

    def wait_quiet(self, quiet=0.5, timeout=10.0):
        """Until Orca's output has stood still for quiet seconds."""
        deadline = time.monotonic() + timeout
        size, since = self.mark(), time.monotonic()
        while time.monotonic() < deadline:
            time.sleep(0.05)
            if self.mark() != size:
                size, since = self.mark(), time.monotonic()
            elif time.monotonic() - since >= quiet:
                return
        self.d.fail(f"Orca did not fall quiet within {timeout:.0f} s")

    def press(self, key, until, what, timeout=20.0):
        """Presses a key (xdotool's name) and returns what Orca said after it, once it said
        something matching until; with until None, once Orca has been quiet for a second and
        a half (it may say nothing at all)."""
        since = self.mark()
        self.d.run(["xdotool", "key", key], check=True)
        if until is None:
            self.wait_quiet(quiet=1.5)
            said = self.spoken(since)
        else:
            said = self.wait_speech(since, until, f"after {key}: {what}", timeout)
        self.transcript.write(f"{self.d.step_name} | {key} | {what}\n")
        for line in said:
            self.transcript.write(f"    {line}\n")
        self.transcript.flush()
        return said


# -- the journey -----------------------------------------------------------------------------------

PEOPLE = ["15.03.1980г, 10ч. Клён", "02.11.1982г, 18ч. Берёза", "01.01.1970г, 08ч. Арка"]


def walk(reader, key, stops):
    """Presses key once per stop and records what Orca says at each."""
    return [reader.press(key, None, stop) for stop in stops]


def journey_orca(d):
    path = os.path.join(d.home, "family.brm")
    with open(path, "wb") as f:
        f.write("".join(p + "\r\n" for p in PEOPLE).encode("cp1251"))
    reader = ScreenReader(d)
    d.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"

    d.step("start: Orca names the window and the focused button")
    since = reader.mark()
    d.start_program(path)
    main = d.wait_window(r"^Кварелон$")
    reader.wait_speech(since, r"Кварелон frame.*Биор\. push button", "the main window")

    d.step("Биор.: every field and button by Tab, then Пуск with day 00: the message")
    reader.press("space", r"Данные для расчета биоритмов dialog.*Пуск push button",
                 "the biorhythm dialog")
    walk(reader, "Tab", ("Отмена", "имя", "год для расчета", "число", "месяц", "год", "час",
                         "взять данные", "доб.в список", "Пуск"))
    reader.press("Return", r"неверно задано число даты рождения", "the message box")
    reader.press("Return", r"Данные для расчета биоритмов", "the dialog again")

    d.step("взять данные из списка: the chooser's rows")
    walk(reader, "Tab", ("Отмена", "имя", "год для расчета", "число", "месяц", "год", "час",
                         "взять данные"))
    reader.press("space", r"Выбор данных для расчета", "the chooser")
    walk(reader, "Tab", ("Отмена", "the list"))
    walk(reader, "Down", ("second row", "third row"))
    reader.press("Return", r"Данные для расчета биоритмов", "back in the dialog")

    d.step("доб.в список: the list changes; Отмена")
    reader.press("Tab", None, "доб.в список")
    reader.press("space", None, "added")
    reader.press("Escape", r"Биор\. push button", "back in the main window")

    d.step("Совм.: every field and button by Tab")
    reader.press("Tab", r"Совм\. push button", "Совм.")
    reader.press("space", r"Данные для расчета совместимости dialog.*Пуск push button",
                 "the compatibility dialog")
    walk(reader, "Tab", ("Отмена", "имя 1", "год для расчета", "число 1", "месяц 1", "год 1",
                         "час 1", "взять 1", "имя 2", "число 2", "месяц 2", "год 2", "час 2",
                         "взять 2", "доб. 1", "доб. 2", "Пуск"))
    reader.press("Escape", r"push button", "back in the main window")

    d.step("the menus by F10 and the arrows")
    reader.press("F10", r".", "the first menu")
    walk(reader, "Down", ("Файл 1", "Файл 2"))
    for title in ("Вычисл", "Цвета", "Размер", "Вывод", "О программе"):
        reader.press("Right", None, title)
        walk(reader, "Down", (title + " 1", title + " 2"))
    reader.press("Escape", None, "the menu closed")
    reader.press("Escape", None, "the menu bar left")

    d.step("Вывод -> Критические дни списка...: the drop-downs and the rows")
    reader.press("F10", r".", "the first menu")
    walk(reader, "Left", ("О программе", "Вывод"))
    walk(reader, "Up", ("Вывод last",))
    reader.press("Return", r"Критические дни списка", "the family window")
    walk(reader, "Tab", ("1", "2", "3", "4", "5", "6"))
    walk(reader, "Down", ("row 2", "row 3"))
    reader.press("Escape", None, "the family window closed")

    d.step("F1: the help text")
    reader.press("F1", r"Теория", "the help window")
    walk(reader, "Down", ("line 2", "line 3"))
    walk(reader, "shift+Right", ("selected 1",))
    reader.press("Escape", None, "the help closed")

    d.step("Файл -> Выход with the list changed: the save prompt; Нет")
    reader.press("ctrl+q", r"сохранить изменения", "the save prompt")
    since = reader.mark()
    d.run(["xdotool", "key", "Escape"], check=True)
    status = d.program_status(60)
    d.check(status == 0, f"the program ended with status {status}")


if __name__ == "__main__":
    sys.exit(journey_main({"orca": journey_orca}))
