#!/usr/bin/env python3
"""Journeys for users who do not look at the screen or do not close dialogs by their buttons.

    accessibility.py --program PATH --out FOLDER JOURNEY

"screenreader" reads the program through AT-SPI, as a screen reader does: it must run inside
its own D-Bus session (dbus-run-session) with Debian's python3, which has pyatspi. "closebox"
closes an input dialog by the window manager's close request (wmctrl), as the close box does."""

import csv
import io
import os
import re
import sys

from desktop import Desktop, JourneyFailed, journey_main
from journeys import PANEL, chart_picture, check_first_stripe, fill_march_1980, finish, start

BIORHYTHM_FIELDS = {"имя", "число рождения", "месяц рождения", "год рождения", "час рождения",
                    "год для расчета"}
COMPATIBILITY_FIELDS = {name + " " + whose for whose in ("первого человека", "второго человека")
                        for name in ("имя", "число рождения", "месяц рождения", "год рождения",
                                     "час рождения")} | {"год для расчета"}
BACKDROP = "График не построен"
RHYTHMS = {"physical": "физический", "emotional": "эмоциональный",
           "intellectual": "интеллектуальный"}
CROSSINGS = {"1": "из минуса в плюс", "2": "из плюса в минус"}


# -- AT-SPI ----------------------------------------------------------------------------------------

class Reader:
    """The program as AT-SPI shows it to a screen reader."""

    def __init__(self, d):
        import pyatspi  # only in Debian's python3 (package python3-pyatspi)
        self.pyatspi = pyatspi
        self.d = d
        self.app = d.wait_for(self._find_app, "the program on the accessibility bus", timeout=30)

    def _find_app(self):
        for app in self.pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.d.app.pid:
                return app
        return None

    def nodes(self, root=None):
        """Every object below root (the program), read afresh, not from the library's cache."""
        root = root or self.app
        root.clear_cache()
        found = []
        stack = [root]
        while stack:
            node = stack.pop()
            found.append(node)
            stack.extend(child for child in node if child is not None)
        return found

    def window(self, title):
        return self.d.wait_for(lambda: next((w for w in self.app if w is not None
                                              and w.name == title), None),
                               f"the window '{title}' on the accessibility bus")

    def text_fields(self, window):
        roles = (self.pyatspi.ROLE_TEXT, self.pyatspi.ROLE_ENTRY)
        return [node for node in self.nodes(window) if node.getRole() in roles]

    def chart(self, name_pattern):
        """The chart area once its name matches: (name, description). The chart's Tab stop,
        a list of the same name, is another object."""
        def probe():
            for node in self.nodes():
                if (re.fullmatch(name_pattern, node.name or "")
                        and node.getRole() != self.pyatspi.ROLE_LIST):
                    return node.name, node.description
            return None
        return self.d.wait_for(probe, f"an object named /{name_pattern}/")

    def chart_items(self, name):
        """The items of the chart's Tab stop, the list named as the chart, by their names."""
        def probe():
            for node in self.nodes():
                if node.getRole() == self.pyatspi.ROLE_LIST and node.name == name:
                    return [child.name for child in node]
            return None
        return self.d.wait_for(probe, f"the list named {name}")


def check_field_names(d, reader, title, expected):
    """The dialog's text fields as the bus shows them, once they are all there and named."""
    dialog = reader.window(title)

    def named():
        names = [field.name for field in reader.text_fields(dialog)]
        d.check(all(names), f"a text field without a name: {names}")
        d.check(len(set(names)) == len(names), f"two text fields share a name: {names}")
        d.check(set(names) == expected, f"the text fields are named {sorted(names)}, "
                                        f"not {sorted(expected)}")
    d.until(named)


def critical_rows(d):
    """"kvarelon critical --csv" for the same person and year, in time order, as the
    description words them."""
    out = d.run([d.program, "critical", "--birth", "15.03.1980", "--hour", "10", "--year",
                 "2009", "--csv"])
    rows = list(csv.DictReader(io.StringIO(out)))
    d.check(len(rows) > 70, f"kvarelon critical gave {len(rows)} rows")
    # Sorted stably by the moment: rhythms in their drawing order at equal times.
    rows.sort(key=lambda row: (int(row["month"]), float(row["day_pos"])))
    spoken = []
    for row in rows:
        year, month, day = row["date"].split("-")
        spoken.append((f"{day}.{month}.{year}", row["time"], RHYTHMS[row["rhythm"]],
                       CROSSINGS[row["crossing"]]))
    return spoken


MONTHS = ["января", "февраля", "марта", "апреля", "мая", "июня", "июля", "августа",
          "сентября", "октября", "ноября", "декабря"]


def spoken_item(moment):
    """A moment of critical_rows as an item of the chart's Tab stop: "11 января, 22:15,
    физический, из плюса в минус"."""
    date, time, rhythm, crossing = moment
    day, month, _ = date.split(".")
    return f"{int(day)} {MONTHS[int(month) - 1]}, {time}, {rhythm}, {crossing}"


def described_moments(description):
    return re.findall(r"(\d\d\.\d\d\.\d{4}) (\d\d:\d\d) (физический|эмоциональный|"
                      r"интеллектуальный) ритм (из минуса в плюс|из плюса в минус)", description)


# -- the journeys ----------------------------------------------------------------------------------

def journey_screenreader(d):
    d.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    main = start(d)
    _, _, _, h = d.geometry(main)
    reader = Reader(d)

    d.step("the chart area says that no chart is drawn yet")
    reader.chart(re.escape(BACKDROP))

    d.step("Биор.: every text field has a name of its own")
    d.click(main, 8 + 32, h - PANEL + 2 + 11)
    dialog = d.wait_window(r"^Данные для расчета биоритмов")
    check_field_names(d, reader, "Данные для расчета биоритмов", BIORHYTHM_FIELDS)

    d.step("Клён, 15.03.1980, 10 h, 2009: the chart's name and its critical moments")
    fill_march_1980(d, dialog)
    d.fill(dialog, 200, 92, "Клён")
    d.screenshot("typed")
    d.key("Return")
    d.wait_gone(dialog)
    name, description = reader.chart(r"Биоритмы: .*")
    d.check(name == "Биоритмы: Клён 15.3.1980г, 10ч, на 2009 год", f"the chart is named {name!r}")
    seen = described_moments(description)
    expected = critical_rows(d)
    d.check(len(seen) == len(expected),
            f"the description lists {len(seen)} moments, kvarelon critical {len(expected)}")
    for i, (said, listed) in enumerate(zip(seen, expected)):
        d.check(said == listed, f"moment {i + 1} is {said}, kvarelon critical lists {listed}")
    items = reader.chart_items(name)
    d.check(items == [spoken_item(moment) for moment in expected],
            f"the chart's items are {items[:3]}... ({len(items)}), kvarelon critical lists "
            f"{[spoken_item(moment) for moment in expected[:3]]}... ({len(expected)})")

    d.step("Совм.: every text field has a name of its own; Escape leaves the backdrop")
    d.click(main, 78 + 32, h - PANEL + 2 + 11)
    dialog = d.wait_window(r"^Данные для расчета совместимости")
    check_field_names(d, reader, "Данные для расчета совместимости", COMPATIBILITY_FIELDS)
    d.key("Escape")
    d.wait_gone(dialog)
    reader.chart(re.escape(BACKDROP))
    finish(d, main)


def journey_closebox(d):
    """The close box of the biorhythm dialog, with a day 00 that "Пуск" would refuse: no
    message comes up, the dialog stays closed and the window keeps its backdrop."""
    main = start(d)
    _, _, _, h = d.geometry(main)
    before = chart_picture(d, main, "backdrop", lambda picture: check_first_stripe(d, picture))

    d.step("Биор., then the window manager's close request")
    d.click(main, 8 + 32, h - PANEL + 2 + 11)
    dialog = d.wait_window(r"^Данные для расчета биоритмов")
    d.run(["wmctrl", "-i", "-c", dialog], check=True)
    d.wait_gone(dialog)

    d.step("no message, no dialog again, the backdrop as before")
    # Whatever the program does on the close request it has asked for once it answers a ping;
    # a window it maps then changes the screen until it is drawn.
    d.answered(main)
    after = chart_picture(d, main, "after close")
    others = [w for w in d.windows(r".") if w != main]
    d.check(not others, f"other windows came up: {[d.title(w) for w in others]}")
    d.check(after.pixels == before.pixels, "the picture changed")
    finish(d, main)


JOURNEYS = {
    "screenreader": journey_screenreader,
    "closebox": journey_closebox,
}



if __name__ == "__main__":
    sys.exit(journey_main(JOURNEYS))
