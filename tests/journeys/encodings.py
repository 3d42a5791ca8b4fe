#!/usr/bin/env python3
"""Lists as today's editors write them, through the real program on Xvfb with openbox: a list
saved by an editor in UTF-8 (LF line ends, or a byte-order mark and CR LF) opens with its
people, a person added through the dialog and "Сохранить" keep the file UTF-8, byte for byte
what the editor writes for those lines (Python's own encoder makes the expected bytes here), and
a UTF-16 list is refused with one message.

    encodings.py --program PATH --out FOLDER utf8|utf8-bom|utf16"""

import os
import sys

from desktop import journey_main
from journeys import MAIN_TITLE, QUIT, REFERENCE, other_window
from habits import add_person, open_chooser, read, wait_title

KLYON = "15.03.1980г, 10ч. Клён"  # the README's own example line
NOTE = "# бабушкина тетрадь"  # a line the program does not read: kept as it stands
BEREZA = "12.12.1990г, 23ч. Берёза"
ADDED = "15.03.1980г, 10ч. имя человека"  # the dialog's design name with the typed date
# The first row of a message box's client area below its second line of text.
PATH_LINE_END = 39


def write_text(d, name, lines, encoding, newline):
    """The file as an editor saves it: Python's text file in that encoding and line end."""
    path = os.path.join(d.home, name)
    with open(path, "w", encoding=encoding, newline=newline) as f:
        f.write("".join(line + "\n" for line in lines))
    return path


def expected_bytes(lines, encoding, newline):
    return "".join(line + "\n" for line in lines).replace("\n", newline).encode(encoding)


def utf8_journey(d, encoding, newline):
    lines = [KLYON, NOTE, BEREZA]
    path = write_text(d, "people.brm", lines, encoding, newline)
    before = read(path)
    d.check(before == expected_bytes(lines, encoding, newline), f"the file holds {before!r}")
    d.start_program(path)

    d.step("the UTF-8 list opens; the note, which is no person, brings the usual message")
    # The message comes up over the window as it opens the list, and takes the keys.
    main = d.wait_for(lambda: d.windows(r"^people\.brm — Кварелон$"), "the main window")[-1]
    box = other_window(d, r"^Кварелон$", [main])
    d.check_message(box, REFERENCE, "dropped-lines")
    d.key("Return")
    d.wait_gone(box)
    d.ready(main)

    d.step("the people in the chooser, their names as typed")
    dialog, chooser = open_chooser(d, main)
    d.check(not d.windows(r"^Кварелон$"), "another message came up")
    d.screenshot("the chooser of the UTF-8 list")
    d.key("Escape")
    d.wait_gone(chooser)
    d.key("Escape")
    d.wait_gone(dialog)

    d.step("a person added through the dialog, Ctrl+S: the file is UTF-8 as an editor writes it")
    add_person(d, main)
    wait_title(d, main, "people.brm* — Кварелон")
    d.run(["xdotool", "windowactivate", "--sync", main])
    d.key("ctrl+s")
    wait_title(d, main, "people.brm — Кварелон")
    # The note stays before the person it stood before; the new person comes last.
    expected = expected_bytes([KLYON, NOTE, BEREZA, ADDED], encoding, newline)
    d.wait_for(lambda: read(path) == expected,
               f"the saved file to be {expected!r} (it is {read(path)!r})")
    d.check(read(path).decode(encoding).split(newline)[:-1] == [KLYON, NOTE, BEREZA, ADDED],
            "the file does not read back in its encoding")

    d.step("Файл -> Выход asks nothing: the list is saved")
    d.menu(main, 0, QUIT)
    status = d.program_status(60)
    d.check(status == 0, f"the program ended with status {status}")
    d.check(read(path) == expected, "the list file changed at the exit")


def journey_utf8(d):
    utf8_journey(d, "utf-8", "\n")


def journey_utf8_bom(d):
    utf8_journey(d, "utf-8-sig", "\r\n")


def journey_utf16(d):
    path = write_text(d, "wide.brm", [KLYON, BEREZA], "utf-16", "\r\n")
    before = read(path)
    d.start_program()
    main = d.wait_window(MAIN_TITLE)

    d.step("Ctrl+O a UTF-16 list: one message naming its encoding, as reviewed")
    d.run(["xdotool", "windowactivate", "--sync", main])
    d.key("ctrl+o")
    d.wait_window(r"^выберите файл дат рождения")
    d.type(path)
    d.key("Return")
    box = other_window(d, r"^Кварелон$", [main])

    def below_the_path():
        # The message names the file on its second line, in the journey's own folder, whose
        # name changes from run to run: the picture compared starts below it.
        x, y, w, h = d.geometry(box)
        return x, y + PATH_LINE_END, w, h - PATH_LINE_END
    d.picture("message utf16-refused", below_the_path,
              lambda part: d.check_picture(part, REFERENCE, "utf16-refused"))
    d.key("Return")
    d.wait_gone(box)

    d.step("the window has no list, the file is as it was")
    d.answered(main)
    d.check(d.title(main) == "Кварелон", f"the title is {d.title(main)!r}")
    d.check(len(d.windows(r"^Кварелон$")) == 1, "another message came up")
    d.menu(main, 0, QUIT)
    status = d.program_status(60)
    d.check(status == 0, f"the program ended with status {status}")
    d.check(read(path) == before, "the UTF-16 file changed")


JOURNEYS = {
    "utf8": journey_utf8,
    "utf8-bom": journey_utf8_bom,
    "utf16": journey_utf16,
}

if __name__ == "__main__":
    sys.exit(journey_main(JOURNEYS))
