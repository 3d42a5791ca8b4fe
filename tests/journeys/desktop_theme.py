#!/usr/bin/env python3
"""Journeys through the program on today's desktop: GNOME's Qt theme (gtk3, light and dark) and
the keyboard alone.

    desktop_theme.py --program PATH --out FOLDER JOURNEY

The menu bar's titles are found where Alt and each title's underlined letter open its menu: the
menu drops from the title's left edge. A title is drawn when its stretch of the bar holds ink,
and every text is readable when its contrast with its background, measured in the screenshot's
pixels by WCAG's formula, is at least 4.5 : 1."""

import os
import sys
import time

from desktop import Desktop, JourneyFailed, journey_main

PANEL = 27  # the bottom panel with the two buttons
# The list status on the panel: its place in the panel, and its text at start.
STATUS_LEFT, STATUS_TOP, STATUS_HEIGHT = 152, 5, 16
# The first stripe of the backdrop starts with its outline, in the chart's own colour.
FIRST_STRIPE_OUTLINE = (175, 190, 255)
# The menu titles with the key that opens each (Alt and the underlined letter).
TITLES = (("Файл", "Cyrillic_ef"), ("Вычисл", "Cyrillic_che"), ("Цвета", "Cyrillic_tse"),
          ("Размер", "Cyrillic_er"), ("Вывод", "Cyrillic_ve"), ("О программе", "Cyrillic_o"))
READABLE = 4.5


def luminance(rgb):
    """WCAG 2 relative luminance of an sRGB colour."""
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def text_contrast(picture, left, top, width, height):
    """A text's contrast with its background in a part of the screen: the background is the
    commonest colour there, the text's colour the one furthest from it (the glyphs' full
    pixels). Returns the ratio and how many pixels differ from the background."""
    counts = {}
    for y in range(top, top + height):
        for x in range(left, left + width):
            p = picture.pixel(x, y)
            counts[p] = counts.get(p, 0) + 1
    background = max(counts, key=counts.get)
    ink = sum(n for p, n in counts.items() if p != background)
    ratio = max((contrast(p, background) for p in counts), default=1.0)
    return ratio, ink, background


def popups(d, main):
    """The program's visible windows other than the main window: an open menu."""
    out = d.run(["xdotool", "search", "--onlyvisible", "--classname", "kvarelon"])
    return [w for w in out.split() if w != main]


def open_menu_by(d, main, key):
    """Presses key in the main window and returns the left and top edges of the menu it
    opens, on the screen; Escape closes the menu again."""
    d.run(["xdotool", "windowactivate", "--sync", main])
    time.sleep(0.2)
    d.key(key)
    menu = d.wait_for(lambda: popups(d, main), f"a menu opened by {key}", timeout=10)[-1]
    (left, top, _, _), _ = d.placed(menu)
    d.key("Escape")
    d.wait_for(lambda: not popups(d, main), "the menu to close", timeout=10)
    return left, top


def start(d, **environment):
    d.env.update(environment)
    d.step("start: the main window appears")
    d.start_program()
    return d.wait_window(r"^Кварелон$")


def menu_bar_height(d, main):
    """Rows from the client area's top to the chart: the menu bar's height on the screen."""
    x, y, w, h = d.geometry(main)

    def bar(screen):
        for row in range(0, h):
            if screen.pixel(x + w // 2, y + row) == FIRST_STRIPE_OUTLINE:
                return row
        d.fail("no backdrop below the menu bar")
    screen = d.picture("start", check=bar)
    return bar(screen), screen


def check_theme(d):
    # GTK, which the theme starts, would also start its own accessibility bridge; without a
    # session bus that bridge gives up and leaks what it had set up. The program's own
    # accessibility goes through Qt, which the screen reader journey tries.
    main = start(d, QT_QPA_PLATFORMTHEME="gtk3", NO_AT_BRIDGE="1")
    x, y, w, h = d.geometry(main)

    d.step("the menu bar is as high as the theme's font needs, the backdrop right below it")
    bar, screen = menu_bar_height(d, main)
    d.check(bar >= 20, f"the menu bar is {bar} pixels high")

    d.step("the backdrop's stripes fit the chart area below the bar")
    # They follow the outer height of a window with the classic 20-pixel bar around the same
    # chart area: the outer height less the bar's extra rows.
    frame = d.frame(main)
    stripe = (h + frame[2] + frame[3] - (bar - 20) - 60) // 20
    for i in range(1, 4):
        seen = screen.pixel(x + w // 2, y + bar + i * stripe)
        outline = (FIRST_STRIPE_OUTLINE[0] - 5 * i, 190, 255 - 8 * i)
        d.check(seen == outline, f"no outline of stripe {i} ({stripe} pixels each) at row "
                                 f"{bar + i * stripe}: {seen}")

    d.step("Alt and each title's letter open its menu, right under the bar")
    lefts = []
    for title, key in TITLES:
        left, top = open_menu_by(d, main, "alt+" + key)
        d.check(top == y + bar, f"the menu of {title} opens at y {top}, the bar ends at "
                                f"{y + bar}")
        lefts.append(left - x)
    d.check(lefts == sorted(lefts) and len(set(lefts)) == len(lefts) and lefts[0] >= 0,
            f"the menus open at {lefts}: not one under each title from left to right")

    d.step("each title's stretch of the bar holds readable text")
    rights = lefts[1:] + [w]
    for (title, _), left, right in zip(TITLES, lefts, rights):
        # Without the bar's first and last rows, where a style may draw a line along it.
        ratio, ink, background = text_contrast(screen, x + left, y + 1, right - left, bar - 2)
        d.check(ink >= 20, f"nothing drawn for {title} in columns {left} to {right} "
                           f"({ink} pixels differ from the bar's {background})")
        d.check(ratio >= READABLE, f"the title {title} is {ratio:.2f} : 1 against {background}")

    d.step("the list status on the panel is readable")
    top = h - PANEL + STATUS_TOP
    ratio, ink, background = text_contrast(screen, x + STATUS_LEFT, y + top, 115, STATUS_HEIGHT)
    d.check(ink >= 20, f"no text of the list status ({ink} pixels differ from {background})")
    d.check(ratio >= READABLE, f"the list status is {ratio:.2f} : 1 against {background}")

    d.step("Alt+Ч, Б: the biorhythm dialog, its heading and labels readable")
    d.run(["xdotool", "windowactivate", "--sync", main])
    d.key("alt+Cyrillic_che", "Cyrillic_be")
    dialog = d.wait_window(r"^Данные для расчета биоритмов")
    left, top, _, _ = d.geometry(dialog)

    def readable(screen):
        for what, (lx, ly, lw, lh) in (("the heading", (8, 8, 369, 20)),
                                       ("введите имя", (32, 56, 88, 16))):
            ratio, ink, background = text_contrast(screen, left + lx, top + ly, lw, lh)
            d.check(ink >= 20, f"no text of {what} ({ink} pixels differ from {background})")
            d.check(ratio >= READABLE, f"{what} is {ratio:.2f} : 1 against {background}")
    d.picture("dialog", check=readable)
    d.key("Escape")
    d.wait_gone(dialog)
    return main


def quit_by_keyboard(d, main):
    d.step("Ctrl+Q: the program ends with status 0, nothing to save")
    d.run(["xdotool", "windowactivate", "--sync", main])
    time.sleep(0.2)
    d.key("ctrl+q")
    status = d.program_status(60)
    d.check(status == 0, f"the program ended with status {status} (its output in "
                         f"{d.app_log.name})")


# -- the journeys ---------------------------------------------------------------------------------

def journey_gtk_light(d):
    """GNOME's Qt theme, light: the six titles drawn, and the titles, the list status and
    the biorhythm dialog's texts readable."""
    quit_by_keyboard(d, check_theme(d))


def journey_gtk_dark(d):
    """GNOME's Qt theme, dark (Adwaita's dark variant)."""
    d.env["GTK_THEME"] = "Adwaita:dark"
    quit_by_keyboard(d, check_theme(d))


def journey_keyboard(d):
    """The keyboard alone: Alt and a title's letter, F10, Ctrl+O and Ctrl+Q."""
    main = start(d)
    x, y, _, _ = d.geometry(main)

    d.step("Alt+Ф and Alt+Ч open their menus, the second further right")
    file_menu = open_menu_by(d, main, "alt+Cyrillic_ef")
    compute_menu = open_menu_by(d, main, "alt+Cyrillic_che")
    d.check(file_menu[0] - x < compute_menu[0] - x,
            f"Файл's menu at {file_menu}, Вычисл's at {compute_menu}")

    d.step("F10 opens the first menu")
    d.check(open_menu_by(d, main, "F10") == file_menu, "F10 opened no menu under Файл")

    d.step("Ctrl+O: the file dialog for a list; Escape closes it")
    d.run(["xdotool", "windowactivate", "--sync", main])
    time.sleep(0.2)
    d.key("ctrl+o")
    dialog = d.wait_window(r"^выберите файл дат рождения")
    d.key("Escape")
    d.wait_gone(dialog)
    quit_by_keyboard(d, main)


JOURNEYS = {
    "gtk_light": journey_gtk_light,
    "gtk_dark": journey_gtk_dark,
    "keyboard": journey_keyboard,
}



if __name__ == "__main__":
    sys.exit(journey_main(JOURNEYS, final_screenshot=False))
