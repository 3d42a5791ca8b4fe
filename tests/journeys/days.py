#!/usr/bin/env python3
"""The days window on a real X server, read as a screen reader reads it: a chart drawn, the
window opened with its key, the chosen day moved by the keyboard, and at each day the panel's
values and the view's accessible name read over AT-SPI against "kvarelon days --csv" for that
day; the focus event of each new day heard on the bus, and the picture on the screen against
"kvarelon render days" for the same span and day. It starts a D-Bus session of its own and
runs with Debian's python3, which has pyatspi.

    days.py --program PATH --out FOLDER days"""

import csv
import datetime
import io
import os
import re
import subprocess
import sys
import time

from accessibility import Reader
from desktop import JourneyFailed, journey_main, read_picture
from journeys import finish, request_march_1980, start

RHYTHMS = ("физический", "эмоциональный", "интеллектуальный")
COLUMNS = ("physical", "emotional", "intellectual")


def listed_days(d, first, count):
    """"kvarelon days --csv" of the chart's person from first on: its rows by date."""
    out = d.run([d.program, "days", "--birth", "15.03.1980", "--hour", "10", "--from",
                 first.isoformat(), "--count", str(count), "--csv"])
    rows = {row["date"]: row for row in csv.DictReader(io.StringIO(out))}
    d.check(len(rows) == count, f"kvarelon days listed {len(rows)} days, not {count}")
    return rows


def values_in(text, separator):
    """The three values a text gives, "физический: +11 %" (separator ": ") or "физический
    +11 %" (separator " "), as integers; None where one is missing."""
    found = []
    for rhythm in RHYTHMS:
        match = re.search(re.escape(rhythm + separator) + r"([+-]?\d+) %", text)
        if not match:
            return None
        found.append(int(match.group(1)))
    return found


def crossings_in(text):
    """The passages a text lists, as the CSV's columns give them: a time or ""."""
    told = []
    for rhythm in RHYTHMS:
        match = re.search(r"(\d\d:\d\d) " + rhythm, text)
        told.append(match.group(1) if match else "")
    return told


class FocusListener:
    """The names of the objects the program says got the focus, as AT-SPI tells a screen
    reader: heard while the GLib main loop of this process runs."""

    def __init__(self, reader):
        from gi.repository import GLib
        self.pyatspi = reader.pyatspi
        self.context = GLib.MainContext.default()
        self.heard = []
        self.pyatspi.Registry.registerEventListener(self.on_event,
                                                    "object:state-changed:focused")

    def on_event(self, event):
        if event.detail1 == 1 and event.source is not None:
            try:
                self.heard.append((event.source.getRole(), event.source.name or ""))
            except Exception:  # the object may be gone by now
                pass

    def pump(self):
        while self.context.iteration(False):
            pass

    def close(self):
        self.pyatspi.Registry.deregisterEventListener(self.on_event,
                                                      "object:state-changed:focused")


def journey_days(d):
    d.accessibility_on()
    main = start(d)
    _, _, _, h = d.geometry(main)
    reader = Reader(d)

    d.step("Клён's chart for 2009")
    request_march_1980(d, main, h)
    reader.chart(r"Биоритмы: .*")

    d.step("Ctrl+D: the days window, today chosen")
    today = datetime.date.today()
    d.run(["xdotool", "windowactivate", "--sync", main])
    d.key("ctrl+d")
    window = d.wait_window(r"^Ритмы по дням$")
    days = reader.window("Ритмы по дням")
    listed = listed_days(d, today - datetime.timedelta(days=30), 60)
    listener = FocusListener(reader)

    def nodes():
        return reader.nodes(days)

    def view():
        # The drop-downs hold lists of their own; the view's name is its chosen day.
        found = [n for n in nodes() if n.getRole() == reader.pyatspi.ROLE_LIST
                 and re.match(r"\d\d\.\d\d\.\d{4}", n.name or "")]
        d.check(len(found) == 1, f"{len(found)} lists of days in the days window")
        return found[0]

    def check_day(day, heard_before):
        """The panel, the view's name and the focus event of the day, once they all say it."""
        date = day.strftime("%d.%m.%Y")
        row = listed[day.isoformat()]
        expected = [int(row[c]) for c in COLUMNS]
        crossings = [row[c + "_crossing"] for c in COLUMNS]

        def attempt():
            labels = [n.name or "" for n in nodes() if n.getRole() == reader.pyatspi.ROLE_LABEL]
            heading = [t for t in labels if re.match(r"\d\d\.\d\d\.\d{4}, ", t)]
            d.check(heading and heading[0].startswith(date + ", "),
                    f"the panel's heading is {heading}, not {date}")
            lines = [t for t in labels if re.match("(" + "|".join(RHYTHMS) + "): ", t)]
            panel = values_in("\n".join(lines), ": ")
            d.check(panel == expected, f"the panel says {panel} on {date}, kvarelon days "
                                       f"{expected}")
            told = [t for t in labels if t.startswith("переход")]
            d.check(told and crossings_in(told[0]) == crossings,
                    f"the panel's passages {told}, kvarelon days {crossings}")
            name = view().name or ""
            d.check(name.startswith(date) and values_in(name, " ") == expected,
                    f"the view is named {name!r}, kvarelon days gives {expected} on {date}")
            d.check(crossings_in(name) == crossings, f"the view's name {name!r} tells other "
                                                     f"passages than {crossings}")
            listener.pump()
            items = [n for r, n in listener.heard[heard_before:]
                     if r == reader.pyatspi.ROLE_LIST_ITEM and n.startswith(date)]
            d.check(heard_before is None or items,
                    f"no focus event of the item of {date} heard: {listener.heard}")
            if items:
                d.check(values_in(items[-1], " ") == expected,
                        f"the item heard says {items[-1]!r}, kvarelon days {expected}")
        d.until(attempt)

    check_day(today, None)

    chosen = today
    for key, days_on in (("Right", 1), ("Right", 1), ("Page_Down", 7), ("Left", -1), ("Page_Up", -7),
                         ("Left", -1)):
        chosen += datetime.timedelta(days=days_on)
        d.step(f"{key}: the chosen day is {chosen:%d.%m.%Y}")
        heard = len(listener.heard)
        d.key(key)
        check_day(chosen, heard)

    d.step("the screen shows the picture that render days draws for that span and day")
    items = [n for n in view()]
    first = datetime.datetime.strptime(items[0].name[:10], "%d.%m.%Y").date()
    path = os.path.join(d.out_dir, "days-rendered.png")
    # The biorhythm dialog's name field keeps the name it starts with.
    d.run([d.program, "render", "days", "--birth", "15.03.1980", "--hour", "10", "--name",
           "имя человека", "--from",
           first.isoformat(), "--count", str(len(items)), "--mark-today", "--day",
           chosen.isoformat(), "--output", path], check=True)
    rendered = read_picture(path)
    extents = view().queryComponent().getExtents(reader.pyatspi.DESKTOP_COORDS)
    d.check((extents.width, extents.height) == (rendered.width, rendered.height),
            f"the view is {extents.width} x {extents.height}, the picture "
            f"{rendered.width} x {rendered.height}")
    def same(shown):
        if shown.pixels != rendered.pixels:
            seen = None if d.trying else d.save_png(shown, "days-view-seen")
            d.fail(f"the view differs from render days' picture {path} (seen: {seen})")
    d.picture("days window", (extents.x, extents.y, extents.width, extents.height), same)
    listener.close()

    d.step("Escape closes the window")
    d.key("Escape")
    d.wait_gone(window)
    finish(d, main)


if __name__ == "__main__":
    sys.exit(journey_main({"days": journey_days}))
