#!/usr/bin/env python3
"""Journeys on scaled screens: the program on screens of 2 and 1.5 device pixels per logical
pixel (QT_SCALE_FACTOR), each 1024 x 768 logical pixels like the screen of the other journeys,
compared with the same steps at scale 1.

    hidpi.py --program PATH --out FOLDER [--tour] JOURNEY

The dialogs' texts must grow with the screen, and the chart at scale 2 must be the chart at
scale 1 with every pixel doubled, but for the shapes of its glyphs. Screenshots of the input
dialog, a message box, the list chooser, a menu, Qt's colour and file dialogs and the save
prompt at scale 2 (with --tour at scale 1.5 too) stay in FOLDER."""

import os
import sys

from desktop import SCREEN, Desktop, JourneyFailed, journey_main
from journeys import MAIN_TITLE, MENU_BAR, PANEL, QUIT, check_flags, other_window

DIALOG = r"^Данные для расчета биоритмов"
# "год  для расчета :" in the biorhythm dialog, drawn in the dialog face: left, top, width and
# height of the label in logical pixels of the dialog's client area.
YEAR_LABEL = (16, 232, 114, 16)
CELL = (20, 30)  # the cells' size at start, in logical pixels
GRID = (128, 128, 128)


def check(condition, saw):
    """A check made after the desktops have gone: it fails without a screenshot."""
    if not condition:
        raise JourneyFailed(saw)


def scaled(value, scale):
    return round(value * scale)


def ink_height(d, picture, box):
    """The rows of a part of the screen that hold pixels darker than mid-grey: the height of a
    label's glyphs in device pixels."""
    left, top, width, height = box
    rows = [y for y in range(top, top + height)
            if any(sum(picture.pixel(x, y)) < 3 * 96 for x in range(left, left + width))]
    d.check(rows, f"no text in {box}")
    return rows[-1] - rows[0] + 1


def run_at(args, scale, tour):
    """Starts the program on a screen of the scale, opens the biorhythm dialog and measures the
    label's glyphs, draws the chart of 15.03.1980, 10 h, for 2009 and returns both; with tour,
    the program starts with a list, and a message box, the list chooser, a menu, Qt's colour
    and file dialogs and the save prompt are opened and their screenshots kept."""
    env = {"QT_SCALE_FACTOR": str(scale)} if scale != 1 else {}
    screen = (scaled(SCREEN[0], scale), scaled(SCREEN[1], scale))
    name = "hidpi-%sx" % str(scale).replace(".", "_")
    with Desktop(args.program, args.out, name, env=env, screen=screen) as d:
        def at(value):
            return scaled(value, scale)

        d.step(f"scale {scale}: the main window appears")
        if tour:
            people = os.path.join(d.home, "people.brm")
            with open(people, "wb") as f:
                f.write("".join(p + "\r\n" for p in ("12.12.1990г, 23ч. Берёза",
                                                      "05.03.1980г, 10ч. Клён"))
                        .encode("cp1251"))
            d.start_program(people)
        else:
            d.start_program()
        main = d.wait_window(MAIN_TITLE)
        _, _, _, h = d.geometry(main)

        if tour:
            # Before the list changes: "Открыть" would ask about the changes first.
            d.step(f"scale {scale}: Qt's file dialog")
            d.menu(main, 0, 0)
            files = d.wait_window(r"^выберите файл дат рождения")
            d.screenshot("file-dialog")
            d.key("Escape")
            d.wait_gone(files)

        d.step(f"scale {scale}: Биор. opens the input dialog; the label's glyph height")
        d.click(main, at(8 + 32), h - at(PANEL - 2 - 11))
        dialog = d.wait_window(DIALOG)
        left, top, _, _ = d.geometry(dialog)
        x, y, width, height = YEAR_LABEL
        label = (left + at(x), top + at(y), at(width), at(height))
        picture = d.picture("dialog", check=lambda picture: ink_height(d, picture, label))
        glyphs = ink_height(d, picture, label)

        if tour:
            d.step(f"scale {scale}: Пуск with the day 00 brings a message box")
            d.key("Return")
            box = other_window(d, r"^Кварелон$", [main])
            d.screenshot("message")
            d.key("Return")
            d.wait_gone(box)
            dialog = d.wait_window(DIALOG)

            d.step(f"scale {scale}: взять данные из списка opens the chooser")
            d.click(dialog, at(152 + 100), at(40 + 16))
            chooser = d.wait_window(r"^Выбор данных для расчета")
            d.screenshot("chooser")
            d.key("Escape")
            d.wait_gone(chooser)

        d.step(f"scale {scale}: the person and the year typed; Пуск")
        for fx, fy, text in ((56, 180, "15"), (128, 180, "03"), (212, 180, "1980"),
                             (328, 180, "10")):
            d.fill(dialog, at(fx), at(fy), text)
        if tour:
            # The list changes, so that the program asks about it at the end.
            d.click(dialog, at(360 + 49), at(40 + 16))
        d.fill(dialog, at(180), at(244), "2009")
        d.screenshot("typed")
        d.key("Return")
        d.wait_gone(dialog)

        def area():
            wx, wy, ww, wh = d.geometry(main)
            return wx, wy + at(MENU_BAR), ww, wh - at(MENU_BAR + PANEL)
        if scale == 1:
            d.step("scale 1: the chart's flags where the calendar puts them")
            chart = d.picture("chart", area, lambda chart: check_flags(d, chart,
                                                                        (1980, 3, 15, 10), 2009))
        else:
            chart = d.picture("chart", area, lambda chart: d.check(
                grid_corner(chart, scale) is not None, "no year table in the chart"))

        if tour:
            d.step(f"scale {scale}: the menu Файл")
            d.run(["xdotool", "windowactivate", "--sync", main])
            d.key("alt", "Down")
            d.placed(d.wait_for(lambda: [w for w in d.windows(".*") if w != main],
                                "the menu Файл open")[-1])
            d.picture("menu")
            d.key("Escape", "Escape")

            d.step(f"scale {scale}: Qt's colour dialog")
            d.menu(main, 2, 8)
            picker = other_window(d, ".", [main])
            d.picture("colour-dialog")
            d.key("Escape")
            d.wait_gone(picker)

        d.step(f"scale {scale}: Файл -> Выход")
        d.menu(main, 0, QUIT)
        if tour:
            prompt = d.wait_window(r"^файл дат рождения")
            d.screenshot("save-prompt")
            # "Нет": Tab from "ДА" and Enter (Escape is "Отмена", which keeps the window).
            d.key("Tab", "Return")
            d.wait_gone(prompt)
        status = d.program_status(60)
        d.check(status == 0, f"the program ended with status {status}")
        return glyphs, chart


def grid_corner(picture, scale):
    """The first pixel of the year table's thick top grid line: the first row holding a run of
    grid-coloured pixels as long as five cells."""
    run = bytes(GRID) * scaled(5 * CELL[0], scale)
    for y in range(picture.height):
        row = picture.pixels[3 * y * picture.width:3 * (y + 1) * picture.width]
        found = row.find(run)
        while found >= 0 and found % 3:
            found = row.find(run, found + 1)
        if found >= 0:
            return found // 3, y
    return None


def compare_doubled(one, two):
    """The chart at scale 2 against the chart at scale 1, aligned at the table's corner.
    The days 1 to 28 of every month (grid lines, fills, flags; no text stands there) are the
    scale-1 pixels doubled, exactly. Elsewhere stand the texts, whose glyphs are drawn from
    their outlines at each scale: there every pixel with only background within 2 logical
    pixels at scale 1 is background at scale 2, and every pixel that is not background at
    scale 1 has something that is not background within 2 logical pixels at scale 2."""
    corner1 = grid_corner(one, 1)
    corner2 = grid_corner(two, 2)
    check(corner1 is not None and corner2 is not None, "no year table in a chart")
    x1, y1 = corner1
    ox, oy = corner2[0] - 2 * x1, corner2[1] - 2 * y1
    # Logical pixels that both pictures hold.
    xs = range(max(0, (1 - ox) // 2), min(one.width, (two.width - ox) // 2))
    ys = range(max(0, (1 - oy) // 2), min(one.height, (two.height - oy) // 2))
    check(len(xs) > 700 and len(ys) > 400, f"the charts overlap in {len(xs)} x {len(ys)} only")

    def block(x, y):
        """The 2 x 2 device pixels of logical pixel (x, y) at scale 2, as bytes."""
        i = 3 * ((2 * y + oy) * two.width + 2 * x + ox)
        j = i + 3 * two.width
        return two.pixels[i:i + 6] + two.pixels[j:j + 6]

    cw, ch = CELL
    checked = 0
    for y in range(y1, y1 + 12 * ch):
        for x in range(x1, x1 + 28 * cw):
            seen = block(x, y)
            expected = bytes(one.pixel(x, y)) * 4
            check(seen == expected,
                  f"the table at 2x differs at logical ({x}, {y}): {one.pixel(x, y)} at 1x, "
                  f"{[tuple(seen[k:k + 3]) for k in range(0, 12, 3)]} at 2x")
            checked += 1

    back = bytes(one.pixel(0, 0))
    back1 = {(x, y) for y in ys for x in xs if bytes(one.pixel(x, y)) == back}
    back2 = {(x, y) for y in ys for x in xs if block(x, y) == back * 4}

    def near(points, x, y, inside):
        return any(((x + dx, y + dy) in points) == inside
                   for dx in range(-2, 3) for dy in range(-2, 3)
                   if x + dx in xs and y + dy in ys)

    table = range(x1, x1 + 28 * cw), range(y1, y1 + 12 * ch)
    for y in ys:
        for x in xs:
            if x in table[0] and y in table[1]:
                continue
            if (x, y) in back1:
                check((x, y) in back2 or near(back1, x, y, False),
                      f"at 2x logical ({x}, {y}) is drawn on, where the chart at 1x has only "
                      f"background within 2 pixels")
            else:
                check((x, y) not in back2 or near(back2, x, y, False),
                      f"at 2x nothing is drawn within 2 pixels of logical ({x}, {y}), drawn at "
                      f"1x in {one.pixel(x, y)}")
            checked += 1
    return checked


def journey_hidpi(args):
    glyphs1, chart1 = run_at(args, 1, tour=False)
    glyphs2, chart2 = run_at(args, 2, tour=True)
    print(f"[hidpi] the label's glyphs: {glyphs1} px high at 1x, {glyphs2} px at 2x", flush=True)
    check(glyphs2 >= 1.7 * glyphs1, f"the glyphs are {glyphs2} device pixels high at 2x, "
                                    f"{glyphs1} at 1x")
    checked = compare_doubled(chart1, chart2)
    print(f"[hidpi] the chart at 2x is the chart at 1x doubled ({checked} logical pixels)",
          flush=True)

    glyphs15, _ = run_at(args, 1.5, tour=args.tour)
    print(f"[hidpi] the label's glyphs: {glyphs15} px high at 1.5x", flush=True)
    check(glyphs15 >= 1.25 * glyphs1, f"the glyphs are {glyphs15} device pixels high at 1.5x, "
                                      f"{glyphs1} at 1x")


JOURNEYS = {"hidpi": journey_hidpi}


if __name__ == "__main__":
    sys.exit(journey_main(
        JOURNEYS,
        add_arguments=lambda parser: parser.add_argument(
            "--tour", action="store_true",
            help="also open the other windows at scale 1.5, to look at them"),
        run=lambda args, journey: journey(args)))
