#!/usr/bin/env python3
"""Journeys through the real program on a real X server with a window manager.

    journeys.py --program PATH --out FOLDER JOURNEY

Each journey starts Xvfb and openbox, starts the program, drives it with real key and mouse
events (xdotool), and checks the screen's pixels, the messages and the files written. A failing
step is named together with what it saw; the screenshots stay in FOLDER."""

import datetime
import math
import os
import sys
import time

from desktop import Desktop, JourneyFailed, journey_main

# The three rhythms: periods in days and their colours in the normal palette.
PERIODS = (23.688437, 28.426124, 33.163812)
NORMAL_COLOURS = ((255, 128, 0), (80, 80, 255), (0, 187, 0))
REFERENCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "reference")
MENU_BAR = 20  # the classic one-line menu bar
PANEL = 27     # the bottom panel with the two buttons
QUIT = -1      # "Выход", the last item of "Файл"
# The main window's title: "Кварелон", or "family.brm — Кварелон" (with "*" after the name while
# the list is unsaved) once a list file is open.
MAIN_TITLE = r"^(.+\.brm\*? — )?Кварелон$"
STRIPE_OUTLINE, STRIPE_FILL = (175, 190, 255), (170, 186, 255)  # the backdrop's first stripe
FRAME = (128, 0, 128)  # today's frame, in the name colour of both palettes


def month_lengths(year):
    return [31, 29 if year % 4 == 0 else 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]


def year_length(year):
    return 366 if year % 4 == 0 else 365


def flag_points(birth, year):
    """Every flag of the biorhythm chart: (rhythm, crossing, month, day position), worked out
    here from the calendar: the rhythms start at the birth moment, a flag stands at every whole
    period (crossing 1) and half period (crossing 2) that falls in the target year."""
    b_year, b_month, b_day, b_hour = birth
    lengths = month_lengths(b_year)
    if year > b_year:
        elapsed = 1 - b_hour / 24
        elapsed += lengths[b_month - 1] - b_day
        for m in range(b_month + 1, 13):
            elapsed += lengths[m - 1]
        for y in range(b_year + 1, year):
            elapsed += year_length(y)
    else:
        lead = b_hour / 24 + b_day - 1
        for m in range(1, b_month):
            lead += lengths[m - 1]
        for y in range(year, b_year):
            lead += year_length(y)
    lengths = month_lengths(year)
    points = []
    for rhythm, period in enumerate(PERIODS, 1):
        if year > b_year:
            u = (math.trunc(elapsed / period) + 1) * period - elapsed
        else:
            u = lead - math.trunc(lead / period) * period
        crossing = 1
        if u > period / 2:
            u -= period / 2
            crossing = 2
        month, pos = 1, u
        while month <= 12:
            points.append((rhythm, crossing, month, pos))
            crossing = 3 - crossing
            pos += period / 2
            if pos > lengths[month - 1]:
                pos -= lengths[month - 1]
                month += 1
    return points


def phase_offsets(first, second):
    """Per rhythm: how many days the second person's rhythm runs ahead (direction 1) or
    behind (direction 2) the first's, reduced to at most half a period; worked out here from
    the days between the two birth moments."""
    def moment(birth):  # days from 1 January of year 0 to the birth moment
        y, m, d, h = birth
        days = sum(year_length(yy) for yy in range(0, y))
        days += sum(month_lengths(y)[:m - 1])
        return days + d - 1 + h / 24
    gap = moment(second) - moment(first)
    second_later = gap > 0
    gap = abs(gap)
    result = []
    for period in PERIODS:
        q = math.trunc(gap / period)
        r = gap - q * period
        if period / 2 > r:
            result.append((r, 2 if second_later else 1))
        else:
            result.append(((q + 1) * period - gap, 1 if second_later else 2))
    return result


def check_bars(d, picture, first, second, year, cell=(20, 30)):
    """Each bar of the first person's points in its rhythm's colour and third of the row, and
    the days between two bars free of it."""
    cw, ch = cell
    table_top = round(ch * 2.7)
    left = table_left(picture, table_top)
    d.check(left is not None, "no top grid line of the year table")
    bands = (2 + round((ch - 4) / 3) // 2, (round((ch - 4) / 3) + round(2 * (ch - 4) / 3)) // 2 + 2,
             (round(2 * (ch - 4) / 3) + 2 + ch - 2) // 2)
    lengths = month_lengths(year)
    offsets = phase_offsets(first, second)
    checked = 0
    for rhythm, crossing, month, pos in flag_points(first, year):
        offset, direction = offsets[rhythm - 1]
        period = PERIODS[rhythm - 1]
        y = table_top + (month - 1) * ch + bands[rhythm - 1]
        middle = pos - offset / 2 if direction == 1 else pos + offset / 2
        gap = pos + (period / 2 - offset) / 2 if direction == 1 else pos - (period / 2 - offset) / 2
        for day, inside in ((middle, True), (gap, False)):
            if not (0.5 < day < lengths[month - 1] - 0.5) or offset * cw < 4:
                continue
            x = left + math.trunc(day * cw)
            seen = picture.pixel(x, y)
            colour = NORMAL_COLOURS[rhythm - 1]
            if inside:
                d.check(seen == colour, f"rhythm {rhythm}: no bar at day {day:.3f} of month "
                                        f"{month}: ({x}, {y}) is {seen}")
            else:
                d.check(seen != colour, f"rhythm {rhythm}: a bar where none belongs, day "
                                        f"{day:.3f} of month {month}: ({x}, {y})")
            checked += 1
    d.check(checked >= 100, f"only {checked} bar pixels could be checked")
    return left, table_top


def table_left(picture, table_top, grid=(128, 128, 128), frame=None):
    """The table's left edge: the thick top grid line runs from TableLeft - 1 on row
    TableTop - 1, and nothing of the grid's colour stands left of it on that row. On the
    chart of this year today's frame may stand on the line's first pixels (on 1 January):
    frame gives its colour then."""
    for x in range(0, picture.width):
        if picture.pixel(x, table_top - 1) in (grid, frame):
            return x + 1
    return None


def today_frame(year, table_top, left, cell):
    """Where the window frames today's cell on the chart of year, by the clock the program
    reads too: a function telling whether a pixel of the picture lies on the frame, and one
    of its corners (None for another year). The 2-pixel frame stands on the grid lines around
    the cell, from a pixel before each edge to the edge itself."""
    today = datetime.date.today()
    if today.year != year:
        return (lambda x, y: False), None
    cw, ch = cell
    l, t = left + (today.day - 1) * cw, table_top + (today.month - 1) * ch

    def on(x, y):
        return (l - 1 <= x <= l + cw and t - 1 <= y <= t + ch
                and (x in (l - 1, l, l + cw - 1, l + cw) or y in (t - 1, t, t + ch - 1, t + ch)))
    return on, (l - 1, t - 1)


def check_flags(d, picture, birth, year, cell=(20, 30), colours=NORMAL_COLOURS,
                white=(255, 255, 255), grid=(128, 128, 128), min_checked=150):
    """Each flag's box in its rhythm's colour and its plus sign on the side the crossing
    gives, at the place the calendar gives; a pixel is checked only where no stick of another
    flag crosses it."""
    cw, ch = cell
    table_top = round(ch * 2.2)
    this_year = datetime.date.today().year == year
    left = table_left(picture, table_top, grid, FRAME if this_year else None)
    d.check(left is not None, "no top grid line of the year table")
    # On the chart of this year today's cell is framed over everything else.
    on_frame, corner = today_frame(year, table_top, left, cell)
    if corner and corner[1] < picture.height:
        seen = picture.pixel(*corner)
        d.check(seen == FRAME, f"today's cell is not framed: its corner {corner} is {seen}")
    points = flag_points(birth, year)
    stick = {}
    for rhythm, crossing, month, pos in points:
        x = left + math.trunc(pos) * cw + math.trunc((pos - math.trunc(pos)) * cw)
        stick.setdefault(month, []).append(x)
    box_height = round((ch - 1) / 3)
    pad = 4 if ch >= 25 else (3 if ch >= 22 else 2)
    checked = 0
    for rhythm, crossing, month, pos in points:
        row_top = table_top + (month - 1) * ch
        x = left + math.trunc(pos) * cw + math.trunc((pos - math.trunc(pos)) * cw)
        box_top = (row_top + 1, row_top + 1 + box_height, row_top + ch - box_height)[rhythm - 1]
        box_left, box_right = x - pad - cw // 2, x + pad + cw // 2
        plus = (box_right + x) // 2 if crossing == 1 else (box_left + x) // 2
        minus = (box_left + x) // 2 if crossing == 1 else (box_right + x) // 2

        def clear(px):
            return all(not (s - 1 <= px <= s) for s in stick[month] if s != x)

        if box_top + 2 >= picture.height or box_right >= picture.width:
            continue  # beyond the window: not drawn on the screen
        y = box_top + 2
        for px in (box_left + 1, box_right - 2):
            if clear(px) and not (plus - 1 <= px <= plus) and not on_frame(px, y):
                seen = picture.pixel(px, y)
                d.check(seen == colours[rhythm - 1],
                        f"rhythm {rhythm} flag of month {month} at day {pos:.6f}: "
                        f"pixel ({px}, {y}) is {seen}, not {colours[rhythm - 1]}")
                checked += 1
        # The plus sign's upright stroke in white, and none on the minus side.
        if clear(plus) and clear(minus) and not on_frame(plus, y) and not on_frame(minus, y):
            seen = picture.pixel(plus, y)
            d.check(seen == white, f"rhythm {rhythm} flag of month {month} at day {pos:.6f}: "
                                   f"no plus sign at ({plus}, {y}), {seen} there")
            seen = picture.pixel(minus, y)
            d.check(seen == colours[rhythm - 1],
                    f"rhythm {rhythm} flag of month {month} at day {pos:.6f}: the minus side "
                    f"({minus}, {y}) is {seen}")
            checked += 1
    d.check(checked >= min_checked, f"only {checked} flag pixels could be checked")
    return left


def chart_picture(d, main, label, check=None):
    """The main window's picture area (client less menu bar and panel) as on the screen, once
    it holds still and check (a function of the picture that checks through d) passes on it."""
    def area():
        x, y, w, h = d.geometry(main)
        return x, y + MENU_BAR, w, h - MENU_BAR - PANEL
    return d.picture(label, area, check)


def check_first_stripe(d, picture):
    """The backdrop's first stripe along the top of the picture area: its outline on its top
    row and left edge, its fill inside."""
    for px, py, colour in ((300, 0, STRIPE_OUTLINE), (0, 5, STRIPE_OUTLINE),
                           (300, 2, STRIPE_FILL)):
        seen = picture.pixel(px, py)
        d.check(seen == colour, f"stripe 0: ({px}, {py}) is {seen}, not {colour}")


def other_window(d, pattern, known):
    """A window titled after pattern that is not among the known ones, once it takes the keys
    and stands where it stays."""
    wid = d.wait_for(lambda: [w for w in d.windows(pattern) if w not in known],
                     f"a new window titled /{pattern}/")[-1]
    d.ready(wid)
    return wid


def start(d):
    d.step("start: the main window appears")
    d.start_program()
    main = d.wait_window(r"^Кварелон$")
    return main


def finish(d, main):
    """"Файл -> Выход" with nothing unsaved: the program ends at once and cleanly (a sanitizer
    build reports what it found at the end, with a failure status)."""
    d.step("Файл -> Выход: the program ends with status 0")
    d.menu(main, 0, QUIT)
    status = d.program_status(60)
    d.check(status == 0, f"the program ended with status {status} (its output in "
                         f"{d.app_log.name})")


# -- the journeys ---------------------------------------------------------------------------------

def fill_march_1980(d, dialog):
    """Types 15.03.1980, 10 h, and the target year 2009 into the biorhythm dialog."""
    d.fill(dialog, 56, 180, "15")
    d.fill(dialog, 128, 180, "03")
    d.fill(dialog, 212, 180, "1980")
    d.fill(dialog, 328, 180, "10")
    d.fill(dialog, 180, 244, "2009")


def request_march_1980(d, main, height):
    """"Биор." on the panel, the person born 15.03.1980 at 10 h for 2009, and "Пуск"."""
    d.click(main, 8 + 32, height - PANEL + 2 + 11)
    dialog = d.wait_window(r"^Данные для расчета биоритмов")
    fill_march_1980(d, dialog)
    d.key("Return")
    d.wait_gone(dialog)


def journey_biorhythm(d):
    main = start(d)

    d.step("start: the window is 800 x 540 with the window manager's frame")
    # The window is placed again once openbox has framed it: wait for that.
    deadline = time.monotonic() + 10
    while True:
        x, y, w, h = d.geometry(main)
        frame = d.frame(main)
        outer = (w + frame[0] + frame[1], h + frame[2] + frame[3])
        if outer == (800, 540) or time.monotonic() > deadline:
            break
        time.sleep(0.2)
    d.check(outer == (800, 540), f"the outer size is {outer[0]} x {outer[1]}, not 800 x 540")
    d.check((outer[1] - 60) // 20 == 24, "the stripes are not 24 pixels high")

    d.step("start: the striped backdrop")
    stripe = (outer[1] - 60) // 20

    def stripes(picture):
        for i in range(0, picture.height // stripe):
            fill = (170 - 5 * i, 186, 255 - 8 * i)
            outline = (175 - 5 * i, 190, 255 - 8 * i)
            for px, py, colour in ((300, i * stripe, outline), (0, i * stripe + 5, outline),
                                   (300, i * stripe + 2, fill),
                                   (500, i * stripe + stripe - 2, fill)):
                seen = picture.pixel(px, py)
                d.check(seen == colour, f"stripe {i}: ({px}, {py}) is {seen}, not {colour}")
    chart_picture(d, main, "backdrop", stripes)

    d.step("Биор.: the input dialog opens")
    d.click(main, 8 + 32, h - PANEL + 2 + 11)
    dialog = d.wait_window(r"^Данные для расчета биоритмов")

    d.step("Пуск with the day 00 brings the day message")
    d.key("Return")
    box = other_window(d, r"^Кварелон$", [main])
    d.check_message(box, REFERENCE, "day-message")  # "неверно задано число даты рождения"
    d.key("Return")
    d.wait_gone(box)

    d.step("the dialog comes back; day, month, year, hour and target year typed")
    dialog = d.wait_window(r"^Данные для расчета биоритмов")
    fill_march_1980(d, dialog)
    d.screenshot("typed")
    d.key("Return")
    d.wait_gone(dialog)

    d.step("the biorhythm chart: flags where the calendar puts them")
    chart_picture(d, main, "chart", lambda picture: check_flags(d, picture, (1980, 3, 15, 10),
                                                                2009))
    finish(d, main)


def read_bmp(d, path):
    """The pixels of an uncompressed 24- or 32-bit BMP file, read here byte by byte."""
    import struct
    with open(path, "rb") as f:
        data = f.read()
    d.check(data[:2] == b"BM", f"{path} is no BMP file: {data[:16]!r}")
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits, compression = struct.unpack_from("<HI", data, 28)
    d.check(bits in (24, 32) and compression in (0, 3), f"BMP of {bits} bits, compression "
                                                         f"{compression}")
    step = bits // 8
    row_size = (width * step + 3) // 4 * 4
    rows = []
    for y in range(abs(height)):
        src = height - 1 - y if height > 0 else y
        row = data[offset + src * row_size:offset + src * row_size + width * step]
        rows.append(b"".join(bytes((row[i + 2], row[i + 1], row[i]))
                             for i in range(0, width * step, step)))
    from desktop import Image
    image = Image.__new__(Image)
    image.width, image.height, image.pixels = width, abs(height), b"".join(rows)
    return image


def export(d, main, item, path, saved_message):
    """"Вывод" -> item: the save dialog takes the path of a new file and asks nothing more,
    the message says it was saved."""
    d.menu(main, 4, item)
    d.wait_window(r"-файл для записи картинки")
    d.type(path)
    d.key("Return")
    box = other_window(d, r"^Кварелон$", [main])
    d.check_message(box, REFERENCE, saved_message)
    d.key("Return")
    d.wait_gone(box)


def journey_export(d):
    main = start(d)
    d.step("Биор. with a valid person")
    _, _, w, h = d.geometry(main)
    request_march_1980(d, main, h)

    d.step("the picture on the screen")
    x, y, w, h = d.geometry(main)
    screen = d.picture("screen", check=lambda screen: check_flags(
        d, screen.crop(x, y + MENU_BAR, w, h - MENU_BAR - PANEL), (1980, 3, 15, 10), 2009))
    picture = screen.crop(x, y + MENU_BAR, w, h - MENU_BAR - 31)
    shown = os.path.join(d.out_dir, "export-screen.ppm")
    with open(shown, "wb") as f:
        f.write(picture.ppm())

    d.step("Вывод -> в формат BMP")
    bmp = os.path.join(d.home, "picture.bmp")
    export(d, main, 0, bmp, "bmp-saved")  # "картинка сохранена в bmp-формате!"
    d.check(os.path.exists(bmp), f"no file {bmp}")
    written = read_bmp(d, bmp)
    d.check((written.width, written.height) == (picture.width, picture.height),
            f"BMP of {written.width} x {written.height}, the picture is "
            f"{picture.width} x {picture.height}")
    if written.pixels != picture.pixels:
        first = next(i for i in range(len(picture.pixels))
                     if written.pixels[i] != picture.pixels[i]) // 3
        d.fail(f"BMP pixel ({first % picture.width}, {first // picture.width}) differs from "
               f"the screen")

    d.step("Вывод -> в формат JPEG")
    jpg = os.path.join(d.home, "picture.jpg")
    export(d, main, 1, jpg, "jpg-saved")  # "картинка сохранена в jpg-формате!"
    d.check(os.path.exists(jpg), f"no file {jpg}")
    import subprocess
    decoded = subprocess.run(["djpeg", "-ppm", jpg], capture_output=True).stdout
    reference = subprocess.run(["cjpeg", "-dct", "float", "-quality", "90", shown],
                               capture_output=True).stdout
    expected = subprocess.run(["djpeg", "-ppm"], input=reference, capture_output=True).stdout
    d.check(len(decoded) > 0 and decoded == expected,
            "the JPEG does not decode to what cjpeg makes of the picture on the screen")
    finish(d, main)


def journey_list(d):
    """A list with one bad line is opened, sorted three ways, one person deleted, one chosen
    and added again, and the changed list saved when the window closes: the bad line, which
    the list does not show, is written back before the person it stood before."""
    people = ["12.12.1990г, 23ч. Берёза", "not a list line", "05.03.1980г, 10ч. Клён",
              "01.01.1970г, 08ч. Арка"]
    path = os.path.join(d.home, "people.brm")
    with open(path, "wb") as f:
        f.write("".join(p + "\r\n" for p in people).encode("cp1251"))
    main = start(d)
    _, _, w, h = d.geometry(main)

    d.step("Файл -> Открыть a list with one bad line brings the message")
    d.menu(main, 0, 0)
    dialog = d.wait_window(r"^выберите файл дат рождения")
    d.type(path)
    d.key("Return")
    box = other_window(d, r"^Кварелон$", [main])
    d.check_message(box, REFERENCE, "dropped-lines")
    d.key("Return")
    d.wait_gone(box)

    d.step("Биор. -> взять данные из списка: the chooser")
    d.click(main, 8 + 32, h - PANEL + 2 + 11)
    dialog = d.wait_window(r"^Данные для расчета биоритмов")
    d.click(dialog, 152 + 100, 40 + 16)
    chooser = d.wait_window(r"^Выбор данных для расчета")

    d.step("sorted by name, by birthday and by age; the first row deleted, the next chosen")
    for button_top in (72, 104, 136):
        d.click(chooser, 552 + 52, button_top + 13)
    d.click(chooser, 8 + 150, 24 + 10)
    d.click(chooser, 552 + 52, 200 + 13)
    d.click(chooser, 8 + 150, 24 + 10)
    d.screenshot("chosen")
    d.click(chooser, 552 + 53, 320 + 32)
    d.wait_gone(chooser)

    d.step("доб.в список adds the chosen person again; Отмена")
    d.click(dialog, 360 + 49, 40 + 16)
    d.key("Escape")
    d.wait_gone(dialog)

    d.step("Файл -> Выход asks whether to save; ДА")
    d.menu(main, 0, QUIT)
    prompt = d.wait_window(r"^файл дат рождения")
    d.key("Return")
    status = d.program_status(60)
    d.check(status == 0, f"the program ended with status {status}")

    d.step("the file holds the list: the bad line kept before the person it stood before, the "
           "deleted person gone, the chosen person twice")
    expected = "".join(p + "\r\n"
                       for p in [people[1], people[2], people[2], people[0]]).encode("cp1251")
    with open(path, "rb") as f:
        written = f.read()
    d.check(written == expected, f"the file holds {written.decode('cp1251')!r}")


def journey_compatibility(d):
    """Совм. with two people: the bars where the calendar puts them and the legend's three
    percentages."""
    main = start(d)
    _, _, w, h = d.geometry(main)
    d.step("Совм.: both people and the target year typed")
    d.click(main, 78 + 32, h - PANEL + 2 + 11)
    dialog = d.wait_window(r"^Данные для расчета совместимости")
    for x, y, text in ((46, 164, "15"), (118, 164, "03"), (202, 164, "1980"), (320, 164, "10"),
                       (46, 324, "02"), (118, 324, "11"), (202, 324, "1982"), (320, 324, "18"),
                       (176, 388, "2009")):
        d.fill(dialog, x, y, text)
    d.screenshot("typed")
    d.key("Return")
    d.wait_gone(dialog)

    d.step("the compatibility chart: bars where the first person's points and the offsets "
           "put them")
    first, second = (1980, 3, 15, 10), (1982, 11, 2, 18)
    picture = chart_picture(d, main, "chart",
                            lambda picture: check_bars(d, picture, first, second, 2009))
    left, table_top = check_bars(d, picture, first, second, 2009)

    d.step("the legend: физич 75%, эмоц 29%, интел 4%")
    percentages = [round(o * 200 / p) for (o, _), p in zip(phase_offsets(first, second), PERIODS)]
    d.check(percentages == [75, 29, 4], f"the offsets give {percentages}")
    legend = picture.crop(left + 29 * 20, table_top - 62, 130, 60)
    d.check_picture(legend, REFERENCE, "compatibility-legend")
    finish(d, main)


DARK_COLOURS = ((255, 48, 0), (32, 16, 255), (0, 136, 17))
DARK_GRID = (83, 83, 83)


def journey_looks(d):
    """The dark palette, the colour picker cancelled and confirmed, "клетка 40x60" and
    "По размеру окна", each seen in the flags on the screen."""
    main = start(d)
    _, _, w, h = d.geometry(main)
    request_march_1980(d, main, h)
    birth = ((1980, 3, 15, 10), 2009)

    d.step("Цвета -> Темная палитра")
    d.menu(main, 2, 1)
    chart_picture(d, main, "dark", lambda picture: check_flags(
        d, picture, *birth, colours=DARK_COLOURS, grid=DARK_GRID))

    def pick_physical(key, label):
        d.menu(main, 2, 8)
        picker = other_window(d, ".", [main])
        d.run(["xdotool", "windowactivate", "--sync", picker])
        d.screenshot(label)
        d.key(key)
        d.wait_gone(picker)
        # What the answer changes is asked for before the program handles the ping.
        d.answered(main)

    d.step("Цвета -> Физич. биоритм, the colour dialog cancelled: the colour stays")
    pick_physical("Escape", "picker-cancel")
    chart_picture(d, main, "cancelled", lambda picture: check_flags(
        d, picture, *birth, colours=DARK_COLOURS, grid=DARK_GRID))

    d.step("Цвета -> Физич. биоритм, the colour dialog confirmed as it opens: black")
    pick_physical("Return", "picker-confirm")
    chart_picture(d, main, "confirmed", lambda picture: check_flags(
        d, picture, *birth, colours=((0, 0, 0),) + DARK_COLOURS[1:], grid=DARK_GRID))

    d.step("Размер -> клетка 40x60: the window keeps its size, the cells grow")
    d.menu(main, 3, 9)
    chart_picture(d, main, "cells-40x60", lambda picture: check_flags(
        d, picture, *birth, cell=(40, 60), colours=((0, 0, 0),) + DARK_COLOURS[1:],
        grid=DARK_GRID, min_checked=10))

    d.step("Размер -> По размеру окна: cells from the outer size")
    d.menu(main, 3, 0)
    _, _, w, h = d.geometry(main)
    frame = d.frame(main)
    outer = (w + frame[0] + frame[1], h + frame[2] + frame[3])
    cell = ((outer[0] - 30) // 40, (outer[1] - 73) // 16)
    chart_picture(d, main, "window-cells", lambda picture: check_flags(
        d, picture, *birth, cell=cell, colours=((0, 0, 0),) + DARK_COLOURS[1:], grid=DARK_GRID))
    finish(d, main)


JOURNEYS = {
    "compatibility": journey_compatibility,
    "looks": journey_looks,
    "list": journey_list,
    "biorhythm": journey_biorhythm,
    "export": journey_export,
}



if __name__ == "__main__":
    sys.exit(journey_main(JOURNEYS))
