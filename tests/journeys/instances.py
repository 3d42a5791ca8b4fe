#!/usr/bin/env python3
"""Two runs of the program on one X desktop (Xvfb with openbox): the second window opens a
cascade step right of and below the first instead of hiding it, and an input dialog is the
main window's own (WM_TRANSIENT_FOR), yet centred on the screen. A dock on X finds the desktop
entry of the window by its class: the entry's StartupWMClass is the window's WM_CLASS.

    instances.py --program PATH --out FOLDER --desktop-entry FILE"""

import os
import re
import sys

from desktop import SCREEN, Desktop, JourneyFailed, journey_main
from journeys import PANEL, start

STEP = 24  # the cascade step: more than openbox's 20-pixel caption


def outer_rect(d, wid):
    """The window's outer rectangle (frame included): left, top, width, height."""
    x, y, w, h = d.geometry(wid)
    left, right, top, bottom = d.frame(wid)
    return x - left, y - top, w + left + right, h + top + bottom


def settled_rect(d, wid, size=(800, 540)):
    """The outer rectangle once the program has placed the window again in openbox's frame."""
    return d.wait_for(lambda: (lambda r: r if r[2:] == size else None)(outer_rect(d, wid)),
                      f"window {wid} placed at {size[0]} x {size[1]}")


def journey_instances(d, desktop_entry):
    first = start(d)
    d.procs.append(d.app)  # ended with the desktop, whichever run is current then
    first_rect = settled_rect(d, first)
    # The first run keeps the placement of a single run: centred on the 1024 x 768 screen.
    d.check(first_rect[:2] == ((SCREEN[0] - 800) // 2, (SCREEN[1] - 540) // 2),
            f"the first window stands at {first_rect[:2]}")

    d.step("the window's class is the desktop entry's StartupWMClass")
    with open(desktop_entry, encoding="utf-8") as f:
        entry = re.search(r"^StartupWMClass=(.*)$", f.read(), re.M)
    d.check(entry is not None, f"{desktop_entry} has no StartupWMClass")
    wm_class = d.run(["xprop", "-id", first, "WM_CLASS"])
    d.check(re.search(r'= "[^"]*", "([^"]*)"', wm_class).group(1) == entry.group(1),
            f"the window's {wm_class.strip()}, the entry's StartupWMClass={entry.group(1)}")

    d.step("a second run: its window opens one step right and down")
    first_app, first_log = d.app, d.app_log
    d.journey = "instances-second"
    d.start_program()
    second_app = d.app
    d.procs.append(second_app)
    second = d.wait_for(lambda: [w for w in d.windows(r"^Кварелон$") if w != first],
                        "the second main window")[-1]
    second_rect = settled_rect(d, second)
    d.screenshot("two windows")
    d.check(second_rect[:2] == (first_rect[0] + STEP, first_rect[1] + STEP),
            f"the second window stands at {second_rect[:2]}, the first at {first_rect[:2]}")
    d.check(outer_rect(d, first) == first_rect, "the first window moved")

    d.step("the second run ends; a third takes the free place of the second")
    d.app = second_app
    d.menu(second, 0, 3)
    status = d.program_status(60)
    d.check(status == 0, f"the second program ended with status {status}")
    d.journey = "instances-third"
    d.start_program()
    d.procs.append(d.app)
    third = d.wait_for(lambda: [w for w in d.windows(r"^Кварелон$") if w != first],
                       "the third main window")[-1]
    third_rect = settled_rect(d, third)
    d.check(third_rect[:2] == second_rect[:2],
            f"the third window stands at {third_rect[:2]}, not at {second_rect[:2]}")
    d.menu(third, 0, 3)
    d.check(d.program_status(60) == 0, "the third program did not end cleanly")

    d.step("the first window's input dialog is the window's own, centred on the screen")
    d.app, d.app_log, d.journey = first_app, first_log, "instances"
    _, _, _, h = d.geometry(first)
    d.click(first, 8 + 32, h - PANEL + 2 + 11)
    dialog = d.wait_window(r"^Данные для расчета биоритмов")
    owner = d.run(["xprop", "-id", dialog, "WM_TRANSIENT_FOR"])
    match = re.search(r"window id # (0x[0-9a-f]+)", owner)
    d.check(match is not None and int(match.group(1), 16) == int(first),
            f"the dialog is transient for {owner.strip()!r}, not for the main window {first}")

    def centred():
        left, top, width, height = outer_rect(d, dialog)
        d.check((left, top) == ((SCREEN[0] - width) // 2, (SCREEN[1] - height) // 2),
                f"the dialog's frame stands at {left}, {top}, not centred")
    d.until(centred)
    d.key("Escape")
    d.wait_gone(dialog)
    d.menu(first, 0, 3)
    status = d.program_status(60)
    d.check(status == 0, f"the first program ended with status {status}")



def run_instances(args, journey):
    with Desktop(args.program, args.out, "instances") as d:
        journey(d, args.desktop_entry)


if __name__ == "__main__":
    sys.exit(journey_main(
        {"instances": journey_instances},
        add_arguments=lambda parser: parser.add_argument("--desktop-entry", required=True),
        run=run_instances))
