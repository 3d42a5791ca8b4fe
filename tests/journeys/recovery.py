#!/usr/bin/env python3
"""An unsaved list survives the ways a desktop ends a program: the program, holding a list
with a person added and not saved, is ended by a signal (or its window is destroyed by an
outside tool), started again, offers the list back ("Да"), and saving it at exit writes the
list with the added person to the list's own file.

    recovery.py --program PATH --out FOLDER term|hup|int|kill|windowclose|lostdisplay

With lostdisplay the X server itself goes away: the program must end, and the copy it keeps
is read back without a second run."""

import os
import signal
import sys

from desktop import journey_main
from journeys import MAIN_TITLE, PANEL, QUIT, fill_march_1980

KLYON = "05.03.1980г, 10ч. Клён"
ADDED = "15.03.1980г, 10ч. имя человека"  # the dialog's design name with the typed date


def main_and_others(d):
    """The program's windows titled "Кварелон" (the main window also after a list file's
    name): the main window (800 pixels wide) first."""
    found = d.windows(MAIN_TITLE)
    mains = [w for w in found if d.geometry(w)[2] >= 700]
    return mains, [w for w in found if w not in mains]


def copies(d):
    folder = os.path.join(d.env["XDG_STATE_HOME"], "kvarelon")
    if not os.path.isdir(folder):
        return []
    return sorted(name for name in os.listdir(folder) if name.endswith(".brm"))


def end_and_recover(d, how):
    path = os.path.join(d.home, "people.brm")
    with open(path, "wb") as f:
        f.write((KLYON + "\r\n").encode("cp1251"))

    d.step("the list file given to the program opens")
    d.start_program(path)
    main = d.wait_window(MAIN_TITLE)
    _, _, _, h = d.geometry(main)

    d.step("Биор.: a person typed and added to the list, the dialog cancelled")
    d.click(main, 8 + 32, h - PANEL + 2 + 11)
    dialog = d.wait_window(r"^Данные для расчета биоритмов")
    fill_march_1980(d, dialog)
    d.click(dialog, 360 + 49, 40 + 16)
    d.key("Escape")
    d.wait_gone(dialog)

    d.step("the recovery copy is written within seconds")
    d.wait_for(lambda: copies(d), "a recovery copy", timeout=10)

    d.step(f"the program is ended: {how}")
    if how == "lostdisplay":
        # The X server goes away under the program: Qt ends it with status 1; there is no
        # display left to start it again on, so the copy is read here.
        d.procs[0].kill()
        status = d.program_status(20)
        d.check(status == 1, f"the program ended with status {status}")
        d.check(len(copies(d)) == 1, f"the copies left: {copies(d)}")
        copy = os.path.join(d.env["XDG_STATE_HOME"], "kvarelon", copies(d)[0])
        with open(copy, "rb") as f:
            kept = f.read()
        expected = "".join(p + "\r\n" for p in [KLYON, ADDED]).encode("cp1251")
        d.check(kept == expected, f"the copy holds {kept.decode('cp1251')!r}")
        return
    if how == "windowclose":
        d.run(["xdotool", "windowclose", main])
        status = d.program_status(20)
        d.check(status == 1, f"the program ended with status {status}")
    else:
        number = getattr(signal, "SIG" + how.upper())
        os.kill(d.app.pid, number)
        status = d.program_status(20)
        d.check(status == -number, f"the program ended with status {status}, not by the signal")
    d.check(len(copies(d)) == 1, f"the copies left: {copies(d)}")
    with open(path, "rb") as f:
        d.check(f.read() == (KLYON + "\r\n").encode("cp1251"), "the list file changed")

    d.step("started again, the program offers the list back; Да (Return)")
    d.start_program()
    d.wait_for(lambda: all(main_and_others(d)), "the main window and a question")
    mains, others = main_and_others(d)
    d.run(["xdotool", "windowactivate", "--sync", others[0]])
    d.screenshot("question")
    d.key("Return")
    d.wait_for(lambda: not main_and_others(d)[1], "the question answered")

    d.step("Файл -> Выход asks whether to save the taken-back list; ДА")
    d.menu(mains[0], 0, QUIT)
    d.wait_window(r"^файл дат рождения")
    d.key("Return")
    status = d.program_status(60)
    d.check(status == 0, f"the program ended with status {status}")
    with open(path, "rb") as f:
        written = f.read()
    expected = "".join(p + "\r\n" for p in [KLYON, ADDED]).encode("cp1251")
    d.check(written == expected, f"the file holds {written.decode('cp1251')!r}")
    d.check(not copies(d), f"copies left after the save: {copies(d)}")


JOURNEYS = {how: (lambda d, how=how: end_and_recover(d, how))
            for how in ("term", "hup", "int", "kill", "windowclose", "lostdisplay")}

if __name__ == "__main__":
    sys.exit(journey_main(JOURNEYS))
