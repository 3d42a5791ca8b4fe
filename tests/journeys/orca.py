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

import csv
import datetime
import io
import os
import pty
import re
import subprocess
import sys
import threading
import time
import tty

from desktop import JourneyFailed, journey_main
from journeys import MAIN_TITLE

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
        deadline = time.monotonic() + timeout
        while re.search(until, " | ".join(self.spoken(since))) is None:
            if time.monotonic() > deadline:
                self.d.fail(f"waited {timeout:.0f} s for Orca to say /{until}/ ({what}); it "
                            f"said {self.spoken(since)}")
            time.sleep(0.05)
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

# The list the program opens: one person per line, in the list file's layout; the names and
# birth data as a screen reader should say them in the family window.
PEOPLE = [("15.03.1980г, 10ч. Клён", "Клён, 15.3.1980, 10 ч"),
          ("02.11.1982г, 18ч. Берёза", "Берёза, 2.11.1982, 18 ч"),
          ("01.01.1970г, 08ч. Арка", "Арка, 1.1.1970, 8 ч")]
RHYTHMS = {"physical": "физический", "emotional": "эмоциональный",
           "intellectual": "интеллектуальный"}
CROSSINGS = {"1": "из минуса в плюс", "2": "из плюса в минус"}


def said(pattern):
    """A pattern for one utterance, whole."""
    return r"(?:^|(?<= \| ))" + pattern + r"(?= \| |$)"


def field(name, value):
    """A field as Orca speaks it on its first visit: its name, then its whole value."""
    return said(re.escape(name) + r" text\.") + r".*" + said(re.escape(value) + r"\.?")


def button(name):
    return said(re.escape(name) + r" push button\.")


def walk(reader, key, stops):
    """Presses key once per stop, each a (pattern, what) pair Orca's words must match."""
    for pattern, what in stops:
        reader.press(key, pattern, what)


def person_fields(whose, values):
    """The name, day, month, birth year and hour of one person, in the Tab order."""
    name, day, month, year, hour = values
    return [(said(re.escape("имя" + whose) + r" text\.") + r".*" +
             said(re.escape(name) + r" selected\."), "the name"),
            (field("число рождения" + whose, day), "the day"),
            (field("месяц рождения" + whose, month), "the month"),
            (field("год рождения" + whose, year), "the birth year"),
            (field("час рождения" + whose, hour), "the hour")]


MONTHS = ["января", "февраля", "марта", "апреля", "мая", "июня", "июля", "августа",
          "сентября", "октября", "ноября", "декабря"]
PERSON = re.compile(r"(\d\d)\.(\d\d)\.(\d{4})г, (\d\d)ч\. (.*)")


def spoken_day(day, month):
    """"4 января": a day of the chart's year as the chart's items say it."""
    return f"{int(day)} {MONTHS[int(month) - 1]}"


def chart_moments(d, entry, year):
    """The critical moments of the person of a list entry in a year, as "critical --csv"
    gives them, in time order, in the words of the chart's items: "4 января, 08:41,
    интеллектуальный, из плюса в минус"."""
    day, month, born, hour, _ = PERSON.fullmatch(entry).groups()
    out = d.run([d.program, "critical", "--birth", f"{day}.{month}.{born}", "--hour", hour,
                 "--year", str(year), "--csv"])
    rows = list(csv.DictReader(io.StringIO(out)))
    d.check(len(rows) > 70, f"kvarelon critical gave {len(rows)} rows")
    # Stably by the moment: rhythms in the chart's order at equal times.
    rows.sort(key=lambda row: (int(row["month"]), float(row["day_pos"])))
    spoken = []
    for row in rows:
        moment = datetime.datetime.fromisoformat(row["date"] + " " + row["time"])
        time_of_day = row["time"]
        if moment.month != int(row["month"]):
            # The very end of a month: the CSV's 00:00 of the next day, the chart's 24:00.
            moment -= datetime.timedelta(days=1)
            time_of_day = "24:00"
        spoken.append(f"{spoken_day(moment.day, moment.month)}, {time_of_day}, "
                      f"{RHYTHMS[row['rhythm']]}, {CROSSINGS[row['crossing']]}")
    return spoken


def chart_caption(entry, year):
    """"Биоритмы: Арка 1.1.1970г, 8ч, на 2027 год": the chart's name for a list entry."""
    day, month, born, hour, name = PERSON.fullmatch(entry).groups()
    return f"Биоритмы: {name} {int(day)}.{int(month)}.{born}г, {int(hour)}ч, на {year} год"


def compatibility_items(d, first, second, year):
    """The first items of the compatibility chart of two births (DD.MM.YYYY, hour) by the
    command line: the three percentages of "compat --csv", then the first stretch of the
    physical bars of "compat --bars", from its table that keeps the chart's placement."""
    people = ["--birth1", first[0], "--hour1", first[1], "--birth2", second[0], "--hour2",
              second[1]]
    out = d.run([d.program, "compat"] + people + ["--csv"])
    items = [f"{RHYTHMS[row['rhythm']]}: расхождение {row['percent']}%"
             for row in csv.DictReader(io.StringIO(out))]
    out = d.run([d.program, "compat"] + people + ["--year", str(year), "--bars"])
    bar = re.compile(r"физический\s+\d+\s+\S+\s+[\d.]+\s+[\d.]+\s+(\d\d)\.(\d\d)\.\d{4} "
                     r"(\d\d:\d\d)\s+(\d\d)\.(\d\d)\.\d{4} (\d\d:\d\d)")
    for line in out.splitlines():
        found = bar.fullmatch(line.strip())
        if found and found.group(1, 2, 3) != found.group(4, 5, 6):
            day1, month1, time1, day2, month2, time2 = found.groups()
            items.append(f"физический, противоположные фазы: с {spoken_day(day1, month1)}, "
                         f"{time1} по {spoken_day(day2, month2)}, {time2}")
            break
    d.check(len(items) == 4, f"the command line gave {items}")
    return items


def family_rows(d, path):
    """Every moment of the list in this year and the next, as "critical --list" gives it, in
    the words of the family window's rows."""
    spoken_person = {line.split(". ", 1)[1]: words for line, words in PEOPLE}
    rows = set()
    year = datetime.date.today().year
    for y in (year, year + 1):
        out = d.run([d.program, "critical", "--list", path, "--year", str(y), "--csv"])
        for row in csv.DictReader(io.StringIO(out)):
            y_, m, day = row["date"].split("-")
            rows.add((f"{day}.{m}.{y_} {row['time']}",
                      spoken_person[row["person"].split("  ")[0]], RHYTHMS[row["rhythm"]],
                      CROSSINGS[row["crossing"]]))
    return rows


def allow_atspi_key_leak(d):
    """In the sanitizer build: Qt 6.4's AT-SPI bridge hands every key to the screen reader and
    keeps a copy of the key event (a QKeyEvent and its text, made in libQt6Gui) until the
    answer comes. On a slow machine the answers time out ("QSpiApplication::keyEventError ...
    NoReply"), and a key whose widget is gone by then, or that still waits when the program
    ends, is never freed. That is suppressed for this journey only, on top of the build's own
    suppressions: a leak of the program's own still fails."""
    options = d.env.get("LSAN_OPTIONS", "")
    match = re.search(r"(?:^|:)suppressions=([^:]+)", options)
    if not match:
        return
    with open(match.group(1), encoding="utf-8") as f:
        suppressions = f.read()
    combined = os.path.join(d.home, "lsan-orca.supp")
    with open(combined, "w", encoding="utf-8") as f:
        f.write(suppressions + "\n# Key events still waiting for the screen reader at exit.\n"
                "leak:libQt6Gui.so\n")
    prefix = match.group(0)[:-len(match.group(1))]
    d.env["LSAN_OPTIONS"] = options.replace(match.group(0), prefix + combined)


def journey_orca(d):
    path = os.path.join(d.home, "family.brm")
    with open(path, "wb") as f:
        f.write("".join(line + "\r\n" for line, _ in PEOPLE).encode("cp1251"))
    year = str(datetime.date.today().year)
    reader = ScreenReader(d)
    d.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    allow_atspi_key_leak(d)

    d.step("start: Orca names the window and the focused button")
    since = reader.mark()
    d.start_program(path)
    d.wait_window(MAIN_TITLE)
    reader.wait_speech(since, r"Кварелон frame.*" + button("Биор."), "the main window")

    d.step("Биор.: every field on its first Tab, by its name and with its whole value")
    reader.press("space", r"Данные для расчета биоритмов dialog.*" + button("Пуск"),
                 "the biorhythm dialog")
    stops = [(button("Отмена"), "Отмена")]
    fields = person_fields("", ("имя человека", "00", "00", "2000", "12"))
    stops += fields[:1] + [(field("год для расчета", year), "the target year")] + fields[1:]
    stops += [(button("взять данные из списка"), "взять данные из списка"),
              (button("доб.в список"), "доб.в список"), (button("Пуск"), "Пуск")]
    walk(reader, "Tab", stops)

    d.step("Пуск with day 00: the message box")
    reader.press("Return", r"alert Кварелон.*" + said(r"неверно задано число даты рождения\.")
                 + r".*" + button("OK"), "the message box")
    reader.press("Return", r"Данные для расчета биоритмов dialog.*" + button("Пуск"),
                 "the dialog again")

    d.step("взять данные из списка: the chooser's rows; Выбрать fills the fields")
    for _ in range(7):  # Отмена, the name, the target year and the four fields of the date
        d.run(["xdotool", "key", "Tab"], check=True)
    reader.press("Tab", button("взять данные из списка"), "взять данные из списка")
    reader.press("space", r"Выбор данных для расчета dialog.*" + button("Выбрать"),
                 "the chooser")
    walk(reader, "Tab", [(button("Отмена"), "Отмена"), (r"List with 3 items", "the list")])
    walk(reader, "Down", [(said(re.escape(PEOPLE[1][0]) + r"\."), "the second row"),
                          (said(re.escape(PEOPLE[2][0]) + r"\."), "the third row")])
    # Back in the dialog the keys stand on "Пуск", so that Enter draws the chart.
    reader.press("Return", r"Данные для расчета биоритмов dialog.*" + button("Пуск"),
                 "back in the dialog")
    walk(reader, "shift+Tab", [(button("доб.в список"), "доб.в список"),
                               (button("взять данные из списка"), "взять данные из списка"),
                               (field("час рождения", "08"), "the hour taken"),
                               (field("год рождения", "1970"), "the year taken"),
                               (field("месяц рождения", "01"), "the month taken"),
                               (field("число рождения", "01"), "the day taken")])

    d.step("доб.в список adds the person; Отмена")
    for _ in range(3):  # the month, the year and the hour
        d.run(["xdotool", "key", "Tab"], check=True)
    reader.press("Tab", button("взять данные из списка"), "взять данные из списка")
    reader.press("Tab", button("доб.в список"), "доб.в список")
    d.run(["xdotool", "key", "space"], check=True)
    reader.press("Escape", r"Кварелон frame.*" + button("Биор."), "back in the main window")

    d.step("Пуск: the focus on the chart, named by its caption; its moments by the arrow keys")
    reader.press("space", r"Данные для расчета биоритмов dialog.*" + button("доб.в список"),
                 "the biorhythm dialog with the person taken, on the button last pressed")
    reader.press("Tab", button("Пуск"), "Пуск")
    caption = chart_caption(PEOPLE[2][0], year)
    reader.press("Return", r"Кварелон frame.*" + said(re.escape(caption) + r"\.") +
                 r".*List with \d+ items", "the chart drawn")
    moments = chart_moments(d, PEOPLE[2][0], year)
    walk(reader, "Down", [(said(re.escape(moment) + r"\.?"), f"moment {i + 1}")
                          for i, moment in enumerate(moments[:3])])
    reader.press("Up", said(re.escape(moments[1]) + r"\.?"), "back to moment 2")

    d.step("the chart is the Tab stop after the panel's buttons")
    walk(reader, "Tab", [(button("Биор."), "Биор."), (button("Совм."), "Совм."),
                         (said(re.escape(caption) + r"\.") + r".*List with \d+ items",
                          "the chart")])
    reader.press("shift+Tab", button("Совм."), "Совм. again")

    d.step("Совм.: both people's fields and buttons tell the two apart")
    reader.press("space", r"Данные для расчета совместимости dialog.*" + button("Пуск"),
                 "the compatibility dialog")
    first = person_fields(" первого человека", ("имя 1-го человека", "00", "00", "2000", "12"))
    second = person_fields(" второго человека", ("имя 2-го человека", "00", "00", "2000", "12"))
    stops = [(button("Отмена"), "Отмена")] + first[:1]
    stops += [(field("год для расчета", year), "the target year")] + first[1:]
    stops += [(button("взять данные из списка для первого человека"), "the first from the list")]
    stops += second
    stops += [(button("взять данные из списка для второго человека"), "the second from the list"),
              (button("доб.в список первого человека"), "the first into the list"),
              (button("доб.в список второго человека"), "the second into the list"),
              (button("Пуск"), "Пуск")]
    walk(reader, "Tab", stops)
    reader.press("Escape", r"Кварелон frame.*" + button("Совм."), "back in the main window")

    d.step("Совм. with two people typed, Пуск: the percentages and the days by the arrow keys")
    reader.press("space", r"Данные для расчета совместимости dialog.*" + button("Пуск"),
                 "the compatibility dialog")
    typed = {4: "15", 5: "03", 6: "1980", 7: "10", 10: "02", 11: "11", 12: "1982", 13: "18"}
    for stop in range(1, 17):  # from Пуск round to the last button before it
        d.run(["xdotool", "key", "Tab"], check=True)
        if stop in typed:
            d.run(["xdotool", "key", "ctrl+a"], check=True)
            d.run(["xdotool", "type", "--delay", "60", typed[stop]], check=True)
    reader.press("Tab", button("Пуск"), "Пуск after the typed fields")
    reader.press("space", r"Кварелон frame.*" + said(
        r"Совместимость: .*15\.3\.1980г, 10ч и .*2\.11\.1982г, 18ч, на " + year + r" год\.") +
        r".*List with \d+ items", "the compatibility chart drawn")
    items = compatibility_items(d, ("15.03.1980", "10"), ("02.11.1982", "18"), year)
    walk(reader, "Down", [(said(re.escape(item) + r"\.?"), item) for item in items])

    d.step("the menus by F10 and the arrows: each title, then its items with their shortcuts")
    reader.press("F10", said(r"Файл\."), "the first title")
    walk(reader, "Down", [(said(r"Открыть Ctrl\+O\."), "Открыть"),
                          (said(r"Недавние списки\."), "Недавние списки"),
                          (said(r"Сохранить Ctrl\+S\."), "Сохранить"),
                          (said(r"Сохранить как\.\.\. Ctrl\+Shift\+S\.?"), "Сохранить как..."),
                          # The last change, an addition from the compatibility dialog; nothing
                          # to redo, so "Повторить" is passed over.
                          (said(r"Отменить добавление «[^»]+» Ctrl\+Z\."), "Отменить"),
                          (said(r"Выход Ctrl\+Q\."), "Выход")])
    for title, items in (("Вычисл", ["Расчет биоритмов", "Расчет совместимости"]),
                         ("Цвета", ["Обычная палитра checked", "Темная палитра"]),
                         ("Размер", ["По размеру окна", "По размеру экрана"]),
                         # With a chart shown its picture commands come first.
                         ("Вывод", ["в формат BMP"]),
                         ("О программе", ["О программе", "Теория F1", "Размер картинки"])):
        reader.press("Right", said(re.escape(title) + r"\."), "the title " + title)
        walk(reader, "Down", [(said(re.escape(item) + r"\.?"), item) for item in items])
    reader.press("Right", said(r"Файл\."), "round to the first title")
    # Escape closes the menu and leaves its title chosen, where Orca already is.
    d.run(["xdotool", "key", "Escape"], check=True)
    reader.press("Escape", said(r"Совместимость: .*год\."), "the menu bar left for the chart")

    d.step("Вывод -> Критические дни списка...: the drop-downs with their values, the rows")
    reader.press("F10", said(r"Файл\."), "the first title")
    walk(reader, "Left", [(said(r"О программе\."), "О программе"),
                          (said(r"Вывод\."), "Вывод")])
    reader.press("Up", said(r"Критические дни списка…"), "its last item")
    reader.press("Return", r"Срок: combo box\. \| следующие 30 дней\.", "the span with its value")
    for _ in range(3):  # the start date's day, month and year
        d.run(["xdotool", "key", "Tab"], check=True)
    reader.press("Tab", r"Человек: combo box\. \| все\.", "the person filter with its value")
    reader.press("Tab", r"Ритм: combo box\. \| все\.", "the rhythm filter with its value")
    reader.press("Tab", r"Критические моменты.*table with \d+ rows 1 column", "the table")
    moments = family_rows(d, path)
    sentence = said(r"(\d+) (" + "|".join(MONTHS) + r") (\d{4}), (\d\d:\d\d), (.+), "
                    r"(физический|эмоциональный|интеллектуальный), "
                    r"(из минуса в плюс|из плюса в минус)\.")
    for what in ("a row", "the next row"):
        words = reader.press("Down", r"из (?:минуса в плюс|плюса в минус)\.", what)
        row = re.search(sentence + r"$", " | ".join(words))
        d.check(row, f"the row is not read as one sentence: {words}")
        day, month, born, clock, person, rhythm, crossing = row.groups()
        told = (f"{int(day):02d}.{MONTHS.index(month) + 1:02d}.{born} {clock}", person, rhythm,
                crossing)
        d.check(told in moments, f"the row {told} is none of the moments of critical --list")

    d.step("Enter on the row: that person's chart, the focus on it, its moments")
    entry = next(line for line, words in PEOPLE if words == person)
    caption = chart_caption(entry, born)
    reader.press("Return", r"Кварелон frame.*" + said(re.escape(caption) + r"\.") +
                 r".*List with \d+ items", "the chart of the row's person")
    reader.press("Down", said(re.escape(chart_moments(d, entry, born)[0]) + r"\.?"),
                 "the first moment")

    d.step("F1: the help text by the keyboard, line by line, and a selection")
    reader.press("F1", r"Теория dialog", "the help window")
    walk(reader, "Down", [(said(r"Три биоритма"), "the second line"),
                          (said(r"Теория биоритмов .*"), "the third line")])
    reader.press("shift+Right", said("Т") + r".*selected", "one character selected")
    reader.press("Escape", r"Кварелон frame", "the help closed")

    d.step("Ctrl+Q with the list changed: the save prompt; Нет")
    reader.press("ctrl+q", r"файл дат рождения dialog .*сохранить изменения.*" + button("ДА"),
                 "the save prompt")
    reader.press("Tab", button("Нет"), "Нет")
    d.run(["xdotool", "key", "space"], check=True)
    status = d.program_status(60)
    d.check(status == 0, f"the program ended with status {status}")


if __name__ == "__main__":
    sys.exit(journey_main({"orca": journey_orca}))
