#!/usr/bin/env python3
"""The family window on a real X server: a list given to the program, "Вывод -> Критические
дни списка..." opened by the keyboard, one person chosen in the person filter, a row double
clicked, and that person's chart found on the screen.

    family.py --program PATH --out FOLDER"""

import datetime
import os
import sys
import time

from desktop import Desktop, JourneyFailed, journey_main
from journeys import MAIN_TITLE, check_flags, chart_picture, finish, flag_points

PEOPLE = [((1980, 3, 15, 10), "Клён"), ((1982, 11, 2, 18), "Берёза"), ((1970, 1, 1, 8), "Арка")]


def moments_from(birth, first, days):
    """The person's critical moments from 00:00 of the day first on for days days, in time
    order, worked out from the chart's flags of the years they touch."""
    end = first + datetime.timedelta(days=days)
    found = []
    for year in range(first.year, end.year + 1):
        for rhythm, crossing, month, pos in flag_points(birth, year):
            at = datetime.datetime(year, month, 1) + datetime.timedelta(days=pos)
            if datetime.datetime.combine(first, datetime.time()) <= at < \
                    datetime.datetime.combine(end, datetime.time()):
                found.append(at)
    return sorted(found)


def changed_rows(before, after, left, top, width, height):
    """The screen rows inside a box whose pixels differ between two screenshots."""
    rows = []
    for y in range(top, top + height):
        if before.crop(left, y, width, 1).pixels != after.crop(left, y, width, 1).pixels:
            rows.append(y)
    return rows


def journey_family(d):
    path = os.path.join(d.home, "family.brm")
    with open(path, "wb") as f:
        for (y, m, day, h), name in PEOPLE:
            f.write(f"{day:02d}.{m:02d}.{y:04d}г, {h:02d}ч. {name}\r\n".encode("cp1251"))

    # The window starts today over the next 30 days. The person chosen in the filter is one
    # whose first moment is not the first of all, so that the chart drawn shows the filter.
    today = datetime.date.today()
    firsts = [moments_from(birth, today, 30)[0] for birth, _ in PEOPLE]
    chosen = next(i for i in range(len(PEOPLE)) if firsts[i] != min(firsts))
    birth, name = PEOPLE[chosen]

    d.step("the program opens the list given to it")
    d.start_program(path)
    main = d.wait_window(MAIN_TITLE)

    d.step("Вывод -> Критические дни списка… by the keyboard: the family window")
    d.run(["xdotool", "windowactivate", "--sync", main])
    time.sleep(0.2)
    # The item is the last of the menu: Up from the first item wraps round to it.
    d.key("alt", *(["Right"] * 4), "Down", "Up", "Return")
    family = d.wait_window(r"^Критические дни списка$")
    d.screenshot("family window")

    d.step(f"the person filter set to {name}")
    # From the span, backwards: close, save, table, rhythm, person.
    d.key(*(["shift+Tab"] * 5))
    d.key(*(["Down"] * (chosen + 1)))
    d.key("Tab", "Tab")  # the rhythm filter, then the table
    x, y, w, h = d.geometry(family)
    # The keys are handled once the program answers a ping; the screen then holds still once
    # what they changed is drawn.
    d.answered(family)
    before = d.picture("filtered")

    d.step("the first row selected and double clicked")
    d.key("Down", "Up")
    d.answered(family)
    after = d.picture("first row selected")
    rows = changed_rows(before, after, x + 20, y + 60, w - 40, h - 120)
    d.check(rows, "selecting the first row changed nothing on the screen")
    row_y = (rows[0] + rows[-1]) // 2
    d.click(family, 60, row_y - y, repeat=2)

    year = firsts[chosen].year
    d.step(f"the main window in front with the chart of {name} for {year}")
    d.wait_for(lambda: d.active_window() == main, "the main window to come to front", 10)
    chart_picture(d, main, "chart", lambda picture: check_flags(d, picture, birth, year))
    finish(d, main)



if __name__ == "__main__":
    sys.exit(journey_main({"family": journey_family}))
