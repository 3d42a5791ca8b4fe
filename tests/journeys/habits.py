#!/usr/bin/env python3
"""What every desktop program does, through the real program on Xvfb with openbox: Escape at
the save prompt goes back, Ctrl+Z undoes a change of the list in the chooser and in the window,
the title names the list file and marks it while unsaved, "Недавние списки" reopens a list after
a restart, and a list file dropped onto the window opens.

    habits.py --program PATH --out FOLDER escape|undo|recent|drop

The list the program holds is read where it shows: the recovery copy, written a second after
each change, holds the bytes a save would write, and goes once the list is back at its file."""

import os
import sys

from desktop import journey_main
from journeys import MAIN_TITLE, PANEL, QUIT, REFERENCE, fill_march_1980, other_window

KLYON = "05.03.1980г, 10ч. Клён"
BEREZA = "12.12.1990г, 23ч. Берёза"
ARKA = "01.01.1970г, 08ч. Арка"
ADDED = "15.03.1980г, 10ч. имя человека"  # the dialog's design name with the typed date
PROMPT = r"^файл дат рождения$"


def list_bytes(*entries):
    return "".join(e + "\r\n" for e in entries).encode("cp1251")


def write_list(d, name, *entries):
    path = os.path.join(d.home, name)
    with open(path, "wb") as f:
        f.write(list_bytes(*entries))
    return path


def read(path):
    with open(path, "rb") as f:
        return f.read()


def copies(d):
    """The recovery copies' paths."""
    folder = os.path.join(d.env["XDG_STATE_HOME"], "kvarelon")
    if not os.path.isdir(folder):
        return []
    return sorted(os.path.join(folder, n) for n in os.listdir(folder) if n.endswith(".brm"))


def wait_copy(d, expected, what):
    """Waits until the one recovery copy holds expected (None: until there is no copy)."""
    def holds():
        found = copies(d)
        if expected is None:
            return not found
        return len(found) == 1 and read(found[0]) == expected
    d.wait_for(holds, what)


def wait_title(d, wid, title):
    d.wait_for(lambda: d.title(wid) == title, f"the title {title!r} (it is {d.title(wid)!r})")


def start_with(d, path=None):
    d.start_program(*([path] if path else []))
    return d.wait_window(MAIN_TITLE)


def open_biorhythm_dialog(d, main):
    _, _, _, h = d.geometry(main)
    d.click(main, 8 + 32, h - PANEL + 2 + 11)
    return d.wait_window(r"^Данные для расчета биоритмов")


def add_person(d, main):
    """Биор., the person of 15.03.1980 typed and added to the list, the dialog cancelled."""
    dialog = open_biorhythm_dialog(d, main)
    fill_march_1980(d, dialog)
    d.click(dialog, 360 + 49, 40 + 16)
    d.key("Escape")
    d.wait_gone(dialog)


def open_chooser(d, main):
    dialog = open_biorhythm_dialog(d, main)
    d.click(dialog, 152 + 100, 40 + 16)
    return dialog, d.wait_window(r"^Выбор данных для расчета")


def click_row(d, chooser, row):
    d.click(chooser, 8 + 150, 24 + 2 + 16 * row + 8)


def row_background(d, chooser, row):
    """A pixel of the row right of its texts: the selection's colour on a selected row."""
    x, y, _, _ = d.geometry(chooser)
    return d.grab().pixel(x + 8 + 500, y + 24 + 2 + 16 * row + 8)


def still_open(d, main, title, path, saved, copy):
    """The window is still there with its changed list: the title marked, the file as saved,
    the recovery copy holding the change."""
    d.answered(main)
    d.check(d.app.poll() is None, f"the program ended with status {d.app.returncode}")
    d.check(d.title(main) == title, f"the title is {d.title(main)!r}")
    d.check(read(path) == saved, f"the list file holds {read(path).decode('cp1251')!r}")
    found = copies(d)
    d.check(len(found) == 1 and read(found[0]) == copy, f"the recovery copies: {found}")


def journey_escape(d):
    path = write_list(d, "people.brm", KLYON)
    main = start_with(d, path)
    d.step("the title names the list file opened")
    wait_title(d, main, "people.brm — Кварелон")

    d.step("a person added to the list: the title's mark, the recovery copy")
    add_person(d, main)
    wait_title(d, main, "people.brm* — Кварелон")
    changed = list_bytes(KLYON, ADDED)
    wait_copy(d, changed, "the recovery copy of the changed list")

    d.step("Файл -> Выход: the prompt, with its third button, as reviewed")
    d.menu(main, 0, QUIT)
    prompt = d.wait_window(PROMPT)
    d.check_message(prompt, REFERENCE, "save-prompt")
    d.step("Escape at the prompt: the window stays, the list changed, the copy kept")
    d.key("Escape")
    d.wait_gone(prompt)
    still_open(d, main, "people.brm* — Кварелон", path, list_bytes(KLYON), changed)

    d.step("the prompt's close box: the window stays too")
    d.menu(main, 0, QUIT)
    prompt = d.wait_window(PROMPT)
    d.run(["wmctrl", "-i", "-c", prompt], check=True)
    d.wait_gone(prompt)
    still_open(d, main, "people.brm* — Кварелон", path, list_bytes(KLYON), changed)

    d.step("the window's close box, then Escape at the prompt: the window stays")
    d.run(["wmctrl", "-i", "-c", main], check=True)
    prompt = d.wait_window(PROMPT)
    d.key("Escape")
    d.wait_gone(prompt)
    still_open(d, main, "people.brm* — Кварелон", path, list_bytes(KLYON), changed)

    d.step("Файл -> Выход, Нет (Tab, Enter): the program ends, the file as it was, no copy")
    d.menu(main, 0, QUIT)
    d.wait_window(PROMPT)
    d.key("Tab", "Return")
    status = d.program_status(60)
    d.check(status == 0, f"the program ended with status {status}")
    d.check(read(path) == list_bytes(KLYON), "the list file changed")
    d.check(not copies(d), f"copies left: {copies(d)}")


def journey_undo(d):
    saved = list_bytes(BEREZA, KLYON, ARKA)
    path = write_list(d, "people.brm", BEREZA, KLYON, ARKA)
    main = start_with(d, path)
    wait_title(d, main, "people.brm — Кварелон")

    d.step("in the chooser: Клён deleted")
    dialog, chooser = open_chooser(d, main)
    click_row(d, chooser, 1)
    d.click(chooser, 552 + 52, 200 + 13)
    wait_copy(d, list_bytes(BEREZA, ARKA), "the copy of the list without Клён")
    wait_title(d, main, "people.brm* — Кварелон")

    d.step("Ctrl+Z in the chooser: Клён back in its row, selected; the list as saved")
    d.key("ctrl+z")
    wait_copy(d, None, "the copy to go")
    wait_title(d, main, "people.brm — Кварелон")
    d.answered(chooser)
    white = (255, 255, 255)
    d.until(lambda: d.check(row_background(d, chooser, 1) != white
                            and row_background(d, chooser, 0) == white
                            and row_background(d, chooser, 2) == white,
                            "row 1 is not the one selected"))
    d.screenshot("deletion undone")

    d.step("по алфавиту, then Ctrl+Z in the chooser: the order as saved")
    d.click(chooser, 552 + 52, 72 + 13)
    wait_copy(d, list_bytes(ARKA, BEREZA, KLYON), "the copy of the list sorted by name")
    d.key("ctrl+z")
    wait_copy(d, None, "the copy to go")
    wait_title(d, main, "people.brm — Кварелон")

    d.step("Берёза deleted and по возрасту in the chooser; the chooser and the dialog closed")
    click_row(d, chooser, 0)
    d.click(chooser, 552 + 52, 200 + 13)
    d.click(chooser, 552 + 52, 136 + 13)
    d.key("Escape")
    d.wait_gone(chooser)
    d.key("Escape")
    d.wait_gone(dialog)
    wait_copy(d, list_bytes(ARKA, KLYON), "the copy of the list sorted by age")
    wait_title(d, main, "people.brm* — Кварелон")

    d.step("Ctrl+Z in the window: the sort undone, then the deletion; Ctrl+Shift+Z redoes")
    d.run(["xdotool", "windowactivate", "--sync", main])
    d.key("ctrl+z")
    wait_copy(d, list_bytes(KLYON, ARKA), "the copy of the list without the sort")
    d.key("ctrl+z")
    wait_copy(d, None, "the copy to go")
    wait_title(d, main, "people.brm — Кварелон")
    d.key("ctrl+shift+z")
    wait_copy(d, list_bytes(KLYON, ARKA), "the copy of the deletion redone")
    wait_title(d, main, "people.brm* — Кварелон")
    d.key("ctrl+z")
    wait_copy(d, None, "the copy to go")
    wait_title(d, main, "people.brm — Кварелон")

    d.step("Файл -> Выход asks nothing: the list is the saved file")
    d.menu(main, 0, QUIT)
    status = d.program_status(60)
    d.check(status == 0, f"the program ended with status {status}")
    d.check(read(path) == saved, "the list file changed")


def journey_recent(d):
    path = write_list(d, "people.brm", KLYON)
    main = start_with(d)
    d.step("Ctrl+O: the list opened through the file dialog")
    d.run(["xdotool", "windowactivate", "--sync", main])
    d.key("ctrl+o")
    d.wait_window(r"^выберите файл дат рождения")
    d.type(path)
    d.key("Return")
    wait_title(d, main, "people.brm — Кварелон")
    d.menu(main, 0, QUIT)
    status = d.program_status(60)
    d.check(status == 0, f"the program ended with status {status}")

    settings = os.path.join(d.env["XDG_CONFIG_HOME"], "kvarelon", "kvarelon.conf")
    d.step("the settings file keeps the list's path, and nothing else")
    d.check(os.path.isfile(settings), f"no settings file {settings}")
    kept = read(settings).decode("utf-8")
    d.check(path in kept and "[RecentLists]" in kept, f"the settings file holds {kept!r}")
    d.check(kept.count("[") == 1, f"the settings file holds more than the lists: {kept!r}")

    d.step("started again: Файл -> Недавние списки -> the first file opens it")
    main = start_with(d)
    d.run(["xdotool", "windowactivate", "--sync", main])
    d.key("alt", "Down", "Down", "Right")
    recent = d.wait_for(lambda: [w for w in d.windows(".") if w != main],
                        "the menus open")[-1]
    d.placed(recent)
    d.screenshot("recent lists")
    d.key("Return")
    wait_title(d, main, "people.brm — Кварелон")
    d.menu(main, 0, QUIT)
    status = d.program_status(60)
    d.check(status == 0, f"the program ended with status {status}")


def journey_drop(d):
    path = write_list(d, "people.brm", KLYON)
    other = write_list(d, "other.brm", ARKA)
    notes = os.path.join(d.home, "notes.txt")
    with open(notes, "w") as f:
        f.write("not a list\n")
    main = start_with(d)

    d.step("a text file dragged onto the window is refused")
    d.check(not d.drop(main, [notes], 300, 200), "the window took notes.txt")
    d.answered(main)
    d.check(d.title(main) == "Кварелон", f"the title is {d.title(main)!r}")

    d.step("people.brm dropped onto the window opens")
    d.check(d.drop(main, [path], 300, 200), "the window refused people.brm")
    wait_title(d, main, "people.brm — Кварелон")

    d.step("the list changed, other.brm dropped: the prompt first; Escape keeps the list")
    add_person(d, main)
    wait_title(d, main, "people.brm* — Кварелон")
    d.check(d.drop(main, [other], 300, 200), "the window refused other.brm")
    prompt = d.wait_window(PROMPT)
    d.key("Escape")
    d.wait_gone(prompt)
    d.answered(main)
    d.check(d.title(main) == "people.brm* — Кварелон", f"the title is {d.title(main)!r}")

    d.step("other.brm dropped again, ДА: the list saved, then other.brm opened")
    d.check(d.drop(main, [other], 300, 200), "the window refused other.brm")
    d.wait_window(PROMPT)
    d.key("Return")
    wait_title(d, main, "other.brm — Кварелон")
    d.check(read(path) == list_bytes(KLYON, ADDED),
            f"people.brm holds {read(path).decode('cp1251')!r}")
    d.menu(main, 0, QUIT)
    status = d.program_status(60)
    d.check(status == 0, f"the program ended with status {status}")


JOURNEYS = {
    "escape": journey_escape,
    "undo": journey_undo,
    "recent": journey_recent,
    "drop": journey_drop,
}

if __name__ == "__main__":
    sys.exit(journey_main(JOURNEYS))
