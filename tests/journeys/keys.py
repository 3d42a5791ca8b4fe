#!/usr/bin/env python3
"""Journeys of a keyboard user: the list chooser finished by the keys alone, every mnemonic and
shortcut with the Russian and with the US layout active, the file dialogs' titles under GNOME's
theme, and the family window as a window of the main window's with the program's icon.

    keys.py --program PATH --out FOLDER JOURNEY

chooser: "взять данные из списка" of the biorhythm dialog, reached by Tab and by Alt+З, opens
  the chooser; Tab into the list and Enter take the row the keys stand on, the arrows another
  one; Enter then starts the chart of that person ("Пуск" has the keys again).
layouts: the keyboard holds two layouts, Russian first and US (setxkbmap ru,us, Caps Lock
  switching between them), and the keys are pressed as a hand presses them: by their key codes
  (XTest), in one layout and then in the other, which XKB's state says is active. The menu
  titles, the items of "Вывод" (B, J, P) and "Вычисл" (б), a dialog's button (з) answer in
  both, and so do Ctrl+O and Ctrl+Q.
gtk_titles: GNOME's Qt theme (gtk3): GTK's own file dialogs show a title, "Сохранить как" too.
family_owner: the family window says to the window manager that it is the main window's
  (WM_TRANSIENT_FOR) and carries the main window's icon (_NET_WM_ICON)."""

import datetime
import os
import sys

from desktop import journey_main
from journeys import MAIN_TITLE, chart_picture, check_flags, finish

PEOPLE = [((1980, 3, 15, 10), "Клён"), ((1982, 11, 2, 18), "Берёза"), ((1970, 1, 1, 8), "Арка"),
          ((2001, 7, 9, 0), "Ива")]


def write_list(d):
    path = os.path.join(d.home, "family.brm")
    with open(path, "wb") as f:
        for (y, m, day, h), name in PEOPLE:
            f.write(f"{day:02d}.{m:02d}.{y:04d}г, {h:02d}ч. {name}\r\n".encode("cp1251"))
    return path


def popups(d, main):
    """The program's visible windows besides the main window: an open menu or a dialog."""
    out = d.run(["xdotool", "search", "--onlyvisible", "--classname", "kvarelon"])
    return [w for w in out.split() if w != main]


# -- the chooser --------------------------------------------------------------------------------

def journey_chooser(d):
    path = write_list(d)
    d.step("the program opens a list of four people")
    d.start_program(path)
    main = d.wait_window(MAIN_TITLE)
    year = datetime.date.today().year

    # The first time "взять данные из списка" is reached from Пуск by Tab (eight times) and
    # pressed by Enter, the next time by its mnemonic, Alt+З.
    for person, opening, keys in ((0, ["Tab"] * 8 + ["Return"], ["Tab", "Tab"]),
                                  (2, ["alt+Cyrillic_ze"], ["Down", "Down"])):
        birth, name = PEOPLE[person]
        d.step(f"Alt+Ч, Б: the biorhythm dialog; {' '.join(opening)}: the chooser")
        d.run(["xdotool", "windowactivate", "--sync", main])
        d.answered(main)
        d.key("alt+Cyrillic_che", "Cyrillic_be")
        dialog = d.wait_window(r"^Данные для расчета биоритмов")
        d.key(*opening)
        chooser = d.wait_window(r"^Выбор данных для расчета")

        # The first time the keys go from "Выбрать" over "Отмена" into the list, where they
        # stand on its first row; the next time they are still in the list, on the row chosen
        # before, and go two rows down.
        d.step(f"{', '.join(keys)}, Enter: {name} chosen")
        d.key(*keys)
        d.answered(chooser)
        d.key("Return")
        d.wait_gone(chooser)

        d.step(f"Enter: Пуск, the chart of {name} for {year}")
        d.answered(dialog)
        d.key("Return")
        d.wait_gone(dialog)
        chart_picture(d, main, f"chart of {name}",
                      lambda picture, birth=birth: check_flags(d, picture, birth, year))
    finish(d, main)


# -- two layouts --------------------------------------------------------------------------------

class Keyboard:
    """Keys pressed by their key codes through XTest, as a hand presses them: what they give
    is up to the layout the server has active, which XKB's state tells."""

    def __init__(self, d):
        from Xlib import XK, display  # Debian's python3-xlib
        from Xlib.protocol import rq

        class UseExtension(rq.ReplyRequest):
            _request = rq.Struct(rq.Card8("opcode"), rq.Opcode(0), rq.RequestLength(),
                                 rq.Card16("major"), rq.Card16("minor"))
            _reply = rq.Struct(rq.ReplyCode(), rq.Bool("supported"), rq.Card16("sequence_number"),
                               rq.ReplyLength(), rq.Card16("server_major"),
                               rq.Card16("server_minor"), rq.Pad(20))

        class GetState(rq.ReplyRequest):
            _request = rq.Struct(rq.Card8("opcode"), rq.Opcode(4), rq.RequestLength(),
                                 rq.Card16("device"), rq.Pad(2))
            _reply = rq.Struct(rq.ReplyCode(), rq.Card8("device_id"), rq.Card16("sequence_number"),
                               rq.ReplyLength(), rq.Card8("mods"), rq.Card8("base_mods"),
                               rq.Card8("latched_mods"), rq.Card8("locked_mods"),
                               rq.Card8("group"), rq.Card8("locked_group"), rq.Int16("base_group"),
                               rq.Int16("latched_group"), rq.Card8("compat_state"),
                               rq.Card8("grab_mods"), rq.Card8("compat_grab_mods"),
                               rq.Card8("lookup_mods"), rq.Card8("compat_lookup_mods"),
                               rq.Pad(1), rq.Card16("ptr_btn_state"), rq.Pad(6))

        self.d = d
        self.x = display.Display(d.env["DISPLAY"])
        self.opcode = self.x.query_extension("XKEYBOARD").major_opcode
        self.get_state = GetState
        UseExtension(display=self.x.display, opcode=self.opcode, major=1, minor=0)
        self.XK = XK

    def group(self):
        """The layout active now: 0 for the first of setxkbmap's list, 1 for the second."""
        return self.get_state(display=self.x.display, opcode=self.opcode, device=0x100).group

    def code(self, keysym):
        """The key code of a key that gives the keysym in any layout (Tab, Alt_L, ...)."""
        code = self.x.keysym_to_keycode(self.XK.string_to_keysym(keysym))
        self.d.check(code != 0, f"no key gives {keysym}")
        return code

    def press(self, code, *modifiers):
        from Xlib import X
        from Xlib.ext import xtest
        held = [self.code(m) for m in modifiers]
        for c in held:
            xtest.fake_input(self.x, X.KeyPress, c)
        xtest.fake_input(self.x, X.KeyPress, code)
        xtest.fake_input(self.x, X.KeyRelease, code)
        for c in reversed(held):
            xtest.fake_input(self.x, X.KeyRelease, c)
        self.x.sync()

    def tap(self, *keysyms):
        for keysym in keysyms:
            self.press(self.code(keysym))


# The keys by their key codes (evdev's, plus 8), with what they give in the two layouts.
KEY_A = 38      # ф / a: "Файл"
KEY_D = 40      # в / d: "Вывод"
KEY_X = 53      # ч / x: "Вычисл"
KEY_COMMA = 59  # б / ,: "Расчет биоритмов"
KEY_P = 33      # з / p: "взять данные из списка"; "в формат PDF"
KEY_B = 56      # и / b: "в формат BMP"
KEY_J = 44      # о / j: "в формат JPEG"
KEY_O = 32      # щ / o: Ctrl+O
KEY_Q = 24      # й / q: Ctrl+Q
KEY_CAPS_LOCK = 66  # the next layout (grp:caps_toggle)


def wait_popup(d, main, what):
    return d.wait_for(lambda: popups(d, main), what, timeout=10)[-1]


def close_by_escape(d, keys, main, wid):
    keys.tap("Escape")
    d.wait_gone(wid)
    d.answered(main)


def layout_round(d, keys, main, layout):
    d.step(f"{layout}: Alt and the key of Ф open the menu Файл")
    d.answered(main)
    keys.press(KEY_A, "Alt_L")
    menu = wait_popup(d, main, f"the menu Файл opened by Alt and key {KEY_A}")
    close_by_escape(d, keys, main, menu)

    d.step(f"{layout}: Alt and the key of Ч, then the key of Б: the biorhythm dialog")
    keys.press(KEY_X, "Alt_L")
    wait_popup(d, main, f"the menu Вычисл opened by Alt and key {KEY_X}")
    keys.press(KEY_COMMA)
    dialog = d.wait_window(r"^Данные для расчета биоритмов")

    d.step(f"{layout}: Alt and the key of З: взять данные из списка, the chooser")
    keys.press(KEY_P, "Alt_L")
    chooser = d.wait_window(r"^Выбор данных для расчета")
    close_by_escape(d, keys, main, chooser)
    # Back on Пуск: Enter draws the chart of the person the dialog holds (a cancel would leave
    # the backdrop, and the picture commands would wait for a chart again).
    d.step(f"{layout}: Enter, Пуск: the chart again")
    d.wait_window(r"^Данные для расчета биоритмов")
    keys.tap("Return")
    d.wait_gone(dialog)
    chart_picture(d, main, f"chart, {layout}", lambda picture: check_flags(
        d, picture, PEOPLE[0][0], datetime.date.today().year))

    for key, what, title in ((KEY_B, "BMP", r"^BMP-файл для записи картинки:"),
                             (KEY_J, "JPEG", r"^JPG-файл для записи картинки:"),
                             (KEY_P, "PDF", r"^PDF-файл для записи картинки:")):
        d.step(f"{layout}: Alt and the key of В, then the key of {what}: its file dialog")
        keys.press(KEY_D, "Alt_L")
        wait_popup(d, main, f"the menu Вывод opened by Alt and key {KEY_D}")
        keys.press(key)
        close_by_escape(d, keys, main, d.wait_window(title))

    d.step(f"{layout}: Ctrl+O, the open dialog")
    keys.press(KEY_O, "Control_L")
    close_by_escape(d, keys, main, d.wait_window(r"^выберите файл дат рождения"))


def journey_layouts(d):
    d.run(["setxkbmap", "-layout", "ru,us", "-option", "grp:caps_toggle"], check=True)
    keys = Keyboard(d)
    d.check(keys.group() == 0, f"layout {keys.group()} active after setxkbmap, not the first")
    path = write_list(d)
    d.step("the program opens a list; the Russian layout is active")
    d.start_program(path)
    main = d.wait_window(MAIN_TITLE)

    # The picture commands wait for a chart: one drawn by the keys, the first person's.
    d.step("a chart by the keys alone: Alt+Ч, Б, Alt+З, Tab, Tab, Enter, Enter")
    keys.press(KEY_X, "Alt_L")
    wait_popup(d, main, "the menu Вычисл")
    keys.press(KEY_COMMA)
    dialog = d.wait_window(r"^Данные для расчета биоритмов")
    keys.press(KEY_P, "Alt_L")
    chooser = d.wait_window(r"^Выбор данных для расчета")
    keys.tap("Tab", "Tab")
    d.answered(chooser)
    keys.tap("Return")
    d.wait_gone(chooser)
    d.answered(dialog)
    keys.tap("Return")
    d.wait_gone(dialog)
    year = datetime.date.today().year
    chart_picture(d, main, "chart", lambda picture: check_flags(d, picture, PEOPLE[0][0], year))

    layout_round(d, keys, main, "Russian layout")

    d.step("Caps Lock: the US layout is active")
    keys.press(KEY_CAPS_LOCK)
    d.wait_for(lambda: keys.group() == 1, "the second layout to be active")
    layout_round(d, keys, main, "US layout")

    d.step("US layout: Ctrl+Q ends the program with status 0")
    d.answered(main)
    keys.press(KEY_Q, "Control_L")
    status = d.program_status(60)
    d.check(status == 0, f"the program ended with status {status} (its output in "
                         f"{d.app_log.name})")


# -- GNOME's theme ------------------------------------------------------------------------------

def gtk_window(d, title):
    """A window of GTK's (which answers no ping) titled exactly so, once it has the keys."""
    wid = d.wait_for(lambda: [w for w in d.windows(r".") if d.title(w) == title],
                     f"a window titled {title!r}", timeout=60)[-1]
    d.wait_for(lambda: d.active_window() == wid, f"the window {title!r} to have the keys")
    return wid


def journey_gtk_titles(d):
    # GTK's accessibility bridge would look for a session bus that is not there.
    d.env.update(QT_QPA_PLATFORMTHEME="gtk3", NO_AT_BRIDGE="1")
    path = write_list(d)
    d.step("the program opens a list under GNOME's theme")
    d.start_program(path)
    main = d.wait_window(MAIN_TITLE)

    d.step("Ctrl+O: GTK's open dialog, titled")
    d.run(["xdotool", "windowactivate", "--sync", main])
    d.answered(main)
    d.key("ctrl+o")
    opened = gtk_window(d, "выберите файл дат рождения")
    d.key("Escape")
    d.wait_gone(opened)

    d.step("a person deleted in the chooser, so that the list can be saved under a name")
    d.run(["xdotool", "windowactivate", "--sync", main])
    d.answered(main)
    d.key("alt+Cyrillic_che", "Cyrillic_be")
    dialog = d.wait_window(r"^Данные для расчета биоритмов")
    d.key("alt+Cyrillic_ze")
    chooser = d.wait_window(r"^Выбор данных для расчета")
    d.key("Tab", "Tab", "alt+Cyrillic_u")
    d.answered(chooser)
    d.key("Escape")
    d.wait_gone(chooser)
    d.key("Escape")
    d.wait_gone(dialog)

    d.step("Ctrl+Shift+S: GTK's save dialog, titled \"Сохранить как\"")
    d.run(["xdotool", "windowactivate", "--sync", main])
    d.answered(main)
    d.key("ctrl+shift+s")
    saved = gtk_window(d, "Сохранить как")
    d.screenshot("save as")
    d.key("Escape")
    d.wait_gone(saved)


# -- the family window ----------------------------------------------------------------------------

def icon_of(d, wid):
    """The window's _NET_WM_ICON: width, height and pixels of each size, as one list."""
    from Xlib import Xatom
    x = d.x  # the connection that pings the program's windows
    window = x.create_resource_object("window", int(wid))
    found = window.get_full_property(x.intern_atom("_NET_WM_ICON"), Xatom.CARDINAL)
    return list(found.value) if found else []


def icon_sizes(icon):
    sizes = []
    while len(icon) >= 2:
        width, height = icon[0], icon[1]
        sizes.append((width, height))
        icon = icon[2 + width * height:]
    return sizes


def journey_family_owner(d):
    path = write_list(d)
    d.step("the program opens a list")
    d.start_program(path)
    main = d.wait_window(MAIN_TITLE)

    d.step("Вывод -> Критические дни списка… by the keyboard: the family window")
    d.run(["xdotool", "windowactivate", "--sync", main])
    d.answered(main)
    d.key("alt", *(["Right"] * 4), "Down", "Up", "Return")
    family = d.wait_window(r"^Критические дни списка$")

    d.step("the family window is the main window's (WM_TRANSIENT_FOR)")
    owner = d.run(["xprop", "-id", family, "WM_TRANSIENT_FOR"])
    d.check(owner.strip().endswith("# " + hex(int(main))),
            f"the family window says {owner.strip()!r}; the main window is {hex(int(main))}")

    d.step("the family window carries the program's icon, the main window's (_NET_WM_ICON)")
    icon, main_icon = icon_of(d, family), icon_of(d, main)
    d.check(main_icon, "the main window has no icon")
    d.check(icon == main_icon, f"the family window's icon, {icon_sizes(icon)}, is not the main "
                               f"window's, {icon_sizes(main_icon)}")
    d.key("Escape")
    d.wait_gone(family)
    finish(d, main)


JOURNEYS = {
    "chooser": journey_chooser,
    "layouts": journey_layouts,
    "gtk_titles": journey_gtk_titles,
    "family_owner": journey_family_owner,
}


if __name__ == "__main__":
    sys.exit(journey_main(JOURNEYS))
