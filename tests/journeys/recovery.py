#!/usr/bin/env python3
"""An unsaved list survives the ways a desktop ends a program: the program, holding a list
with a person added and not saved, is ended by a signal (or its window is destroyed by an
outside tool), started again, offers the list back ("Да"), and saving it at exit writes the
list with the added person to the list's own file.

    recovery.py --program PATH --out FOLDER JOURNEY

term, hup, int, kill, windowclose, lostdisplay: the ways one program is ended. With lostdisplay
the X server itself goes away: the program must end, and the copy it keeps is read back
without a second run.

Two programs A and B with the same list open, each with a person added, ended in three orders:
save-term (A saves, then B gets SIGTERM: B's list is offered), no-term (B answers "Нет" at
exit, then A gets SIGTERM: A's list is offered) and term-term (both get SIGTERM: both are
offered in one window, each with when it was last changed and how many people it holds, and
"восстановить все" takes both back, the second in a run of its own).

What the start-up makes of a state folder it cannot trust: damaged (a copy cut in mid-line is
told as damaged before it is offered, and taken back only after a question naming the damage),
hostile (a pipe as a side file, a side file naming a file of the user's, a link named like a copy:
the window comes up, nothing is offered and nothing is written through) and unwritable (a
state folder that is a file: the first copy that fails is told in the window once, and on
standard error once). The window's texts are read over AT-SPI, so damaged, term-term and
unwritable start a D-Bus session of their own."""

import hashlib
import os
import re
import signal
import subprocess
import sys
import time

from accessibility import Reader
from desktop import journey_main
from journeys import MAIN_TITLE, PANEL, QUIT, fill_march_1980, other_window, start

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


# -- two programs on one list ----------------------------------------------------------------------

TITLE = r"^people\.brm\*? — Кварелон$"  # the main window with the list open
QUESTION = r"^Кварелон$"  # a message box or a question
COPIES_WINDOW = r"^Несохраненные списки$"


def person(day):
    """The person the biorhythm dialog adds with the day typed (March 1980, 10 h)."""
    return f"{day}.03.1980г, 10ч. имя человека"


def list_bytes(*people):
    return "".join(p + "\r\n" for p in people).encode("cp1251")


def state_folder(d):
    return os.path.join(d.env["XDG_STATE_HOME"], "kvarelon")


def copy_bytes(d):
    """The copies in the state folder: name -> bytes."""
    found = {}
    for name in copies(d):
        with open(os.path.join(state_folder(d), name), "rb") as f:
            found[name] = f.read()
    return found


def copy_of(d, pid):
    """The bytes of the copy the run with this process id keeps, or None."""
    for name, data in copy_bytes(d).items():
        if re.match(r"^[0-9a-f]{32}-%d-" % pid, name):
            return data
    return None


def pid_of(d, wid):
    match = re.search(r"= (\d+)", d.run(["xprop", "-id", wid, "_NET_WM_PID"]))
    return int(match.group(1)) if match else None


def main_window_of(d, pid, ready=True):
    """The main window of the run with this process id, once it is mapped (with ready, once it
    takes the keys and stands still too)."""
    def probe():
        mains, _ = main_and_others(d)
        return [w for w in mains if pid_of(d, w) == pid]
    wid = d.wait_for(probe, f"the main window of process {pid}", timeout=60)[-1]
    if ready:
        d.ready(wid)
    return wid


def start_run(d, name, *arguments, ready=True):
    """Starts one more run of the program (its output in JOURNEY-NAME-program.log): the
    process and its main window (see main_window_of). d.app is the run started last."""
    journey = d.journey
    d.journey = f"{journey}-{name}"
    d.start_program(*arguments)
    d.journey = journey
    d.procs.append(d.app)  # ended with the desktop, whichever run is d.app then
    return d.app, main_window_of(d, d.app.pid, ready)


def add_person(d, main, day):
    """Биор.: the person born on that day of March 1980 added to the list; the dialog
    cancelled."""
    _, _, _, h = d.geometry(main)
    d.run(["xdotool", "windowactivate", "--sync", main])
    d.click(main, 8 + 32, h - PANEL + 2 + 11)
    dialog = d.wait_window(r"^Данные для расчета биоритмов")
    fill_march_1980(d, dialog)
    d.fill(dialog, 56, 180, day)
    d.click(dialog, 360 + 49, 40 + 16)
    d.key("Escape")
    d.wait_gone(dialog)


def end_by_signal(d, run):
    os.kill(run.pid, signal.SIGTERM)
    try:
        status = run.wait(20)
    except subprocess.TimeoutExpired:
        d.fail(f"process {run.pid} still runs 20 s after SIGTERM")
    d.check(status == -signal.SIGTERM, f"process {run.pid} ended with status {status}")


def quit_run(d, run, main, prompt_answer=None):
    """Файл -> Выход; with prompt_answer the save prompt comes and is answered by that key
    ("Return": ДА) or the click of "Нет"."""
    d.app = run
    d.menu(main, 0, QUIT)
    if prompt_answer == "no":
        prompt = d.wait_window(r"^файл дат рождения")
        d.click(prompt, 135 + 45, 68 + 22)
    elif prompt_answer:
        d.wait_window(r"^файл дат рождения")
        d.key(prompt_answer)


def two_runs_with_a_person_each(d):
    """A and B open the same list; A adds the 15th, B the 16th: both copies are written."""
    path = os.path.join(d.home, "people.brm")
    with open(path, "wb") as f:
        f.write(list_bytes(KLYON))
    d.step("A and B open the same list")
    a, a_main = start_run(d, "A", path)
    b, b_main = start_run(d, "B", path)
    d.step("A adds a person, B adds another; both recovery copies are written")
    add_person(d, a_main, "15")
    add_person(d, b_main, "16")
    d.wait_for(lambda: copy_of(d, a.pid) == list_bytes(KLYON, person("15"))
               and copy_of(d, b.pid) == list_bytes(KLYON, person("16")),
               f"the copies of both runs: {copy_bytes(d)}", timeout=20)
    return path, (a, a_main), (b, b_main)


def take_back_and_save(d, path, expected, overwrite_question):
    """A new run offers the one copy left by the plain question; Да, then Выход and ДА save it
    (after the question whether to write over the file another run saved, when there is one):
    the file holds expected and no copy is left."""
    d.step("a new run offers the list left by the plain question; Да (Return)")
    run, main = start_run(d, "next", ready=False)
    question = other_window(d, QUESTION, [main])
    d.screenshot("question")
    d.key("Return")
    d.wait_gone(question)
    d.step("Файл -> Выход asks whether to save the list taken back; ДА")
    quit_run(d, run, main, "Return")
    if overwrite_question:
        d.step("the file was saved by A since: the question whether to write over it; Да")
        box = other_window(d, QUESTION, [main])
        d.key("Return")
        d.wait_gone(box)
    status = d.program_status(60)
    d.check(status == 0, f"the program ended with status {status}")
    with open(path, "rb") as f:
        written = f.read()
    d.check(written == expected, f"the file holds {written.decode('cp1251')!r}")
    d.check(not copies(d), f"copies left after the save: {copies(d)}")


def journey_save_term(d):
    path, (a, a_main), (b, _) = two_runs_with_a_person_each(d)
    d.step("A saves (Ctrl+S): its copy goes, B's stays")
    d.run(["xdotool", "windowactivate", "--sync", a_main])
    d.key("ctrl+s")
    d.wait_for(lambda: copy_of(d, a.pid) is None, "A's copy to go")
    with open(path, "rb") as f:
        d.check(f.read() == list_bytes(KLYON, person("15")), "A's save is not in the file")
    d.check(copy_of(d, b.pid) == list_bytes(KLYON, person("16")), "B's copy went with A's save")
    d.step("B gets SIGTERM; A ends by Выход")
    end_by_signal(d, b)
    d.check(copy_of(d, b.pid) == list_bytes(KLYON, person("16")),
            f"B's copy after SIGTERM: {copy_bytes(d)}")
    quit_run(d, a, a_main)
    d.check(d.program_status(60) == 0, "A did not end cleanly")
    take_back_and_save(d, path, list_bytes(KLYON, person("16")), overwrite_question=True)


def journey_no_term(d):
    path, (a, a_main), (b, b_main) = two_runs_with_a_person_each(d)
    d.step("B answers Нет at exit: its copy goes, A's stays")
    quit_run(d, b, b_main, "no")
    d.check(d.program_status(60) == 0, "B did not end cleanly")
    d.check(copy_of(d, b.pid) is None, "B's copy stays after Нет")
    d.check(copy_of(d, a.pid) == list_bytes(KLYON, person("15")), "A's copy went with B's Нет")
    d.step("A gets SIGTERM")
    end_by_signal(d, a)
    d.check(list(copy_bytes(d).values()) == [list_bytes(KLYON, person("15"))],
            f"the copies after SIGTERM: {copy_bytes(d)}")
    take_back_and_save(d, path, list_bytes(KLYON, person("15")), overwrite_question=False)


def copies_window_rows(d, reader):
    """The rows of the copies window, as a screen reader reads them."""
    window = reader.window("Несохраненные списки")

    def rows():
        found = [n.name for n in reader.nodes(window)
                 if n.getRole() == reader.pyatspi.ROLE_LIST_ITEM and n.name]
        return found or None
    return d.wait_for(rows, "the rows of the copies window")


def changed_at(path):
    """When the copy at path was last written, as the window says it."""
    return time.strftime("%d.%m.%Y %H:%M:%S", time.localtime(os.stat(path).st_mtime))


def journey_term_term(d):
    d.accessibility_on()
    path, (a, _), (b, _) = two_runs_with_a_person_each(d)
    d.step("both get SIGTERM: both copies stay")
    end_by_signal(d, a)
    end_by_signal(d, b)
    left = copy_bytes(d)
    d.check(sorted(left.values()) == sorted([list_bytes(KLYON, person("15")),
                                              list_bytes(KLYON, person("16"))]),
            f"the copies after SIGTERM: {left}")
    times = {data: changed_at(os.path.join(state_folder(d), name)) for name, data in left.items()}

    d.step("a new run offers both in one window, each with when, how many people and whom")
    run, main = start_run(d, "next", ready=False)
    window = d.wait_window(COPIES_WINDOW)
    d.check(not [w for w in d.windows(QUESTION) if w != main], "a question came besides")
    reader = Reader(d)
    rows = copies_window_rows(d, reader)
    d.screenshot("copies window")
    added = {list_bytes(KLYON, person(day)): person(day) for day in ("15", "16")}
    expected = sorted(f"{path}\nпоследнее изменение {when}, в нем 2 человека\n"
                      f"только в копии: «{added[data]}»" for data, when in times.items())
    d.check(sorted(rows) == expected, f"the window's rows are {rows}, not {expected}")

    d.step("восстановить все: this run takes one list back, a run of its own the other")
    d.click(window, 500 + 66, 150 + 16)
    d.wait_gone(window)
    d.check(d.title(main).endswith("* — Кварелон"), f"the window is titled {d.title(main)!r}")
    other = d.wait_for(lambda: [w for w in main_and_others(d)[0] if w != main],
                       "the second run's main window", timeout=60)[-1]
    other_pid = pid_of(d, other)
    d.wait_for(lambda: copy_of(d, run.pid) is not None and copy_of(d, other_pid) is not None
               and len(copies(d)) == 2, f"the two runs' own copies: {copy_bytes(d)}")
    d.check(sorted([copy_of(d, run.pid), copy_of(d, other_pid)]) == sorted(left.values()),
            f"the copies the runs took back: {copy_bytes(d)}")
    with open(path, "rb") as f:
        d.check(f.read() == list_bytes(KLYON), "the list file changed")
    d.step("both runs get SIGTERM: both lists stay as copies")
    os.kill(other_pid, signal.SIGTERM)
    end_by_signal(d, run)
    d.wait_for(lambda: sorted(copy_bytes(d).values()) == sorted(left.values()),
               f"the copies after the second SIGTERM: {copy_bytes(d)}")
    d.wait_gone(other)


# -- a state folder the start-up cannot trust ---------------------------------------------------

def path_hash(path):
    return hashlib.sha256(os.path.abspath(path).encode()).hexdigest()[:32]


def put_copy(d, list_path, written, on_disk, run=1):
    """A copy of list_path as a run writes it, whose side file says it held written, holding
    on_disk: its path."""
    os.makedirs(state_folder(d), mode=0o700, exist_ok=True)
    stem = os.path.join(state_folder(d), "%s-%d-%d-0badf00d" % (
        path_hash(list_path), run, int(time.time() * 1000) - run * 1000))
    with open(stem + ".path", "wb") as f:
        f.write(b"kvarelon-copy 1\nlines %d\nsha256 %s\npath %s" % (
            written.count(b"\n"), hashlib.sha256(written).hexdigest().encode(),
            os.path.abspath(list_path).encode()))
    with open(stem + ".brm", "wb") as f:
        f.write(on_disk)
    return stem + ".brm"


def journey_damaged(d):
    d.accessibility_on()
    people = [KLYON, "01.02.1990г, 08ч. Бук", "02.02.1992г, 09ч. Ель"]
    path = os.path.join(d.home, "people.brm")
    with open(path, "wb") as f:
        f.write(list_bytes(KLYON))
    whole = list_bytes(*people)
    cut = put_copy(d, path, whole, whole[:whole.index("02.02".encode()) + 5])

    d.step("the start shows the copy in the window, told as damaged")
    run, main = start_run(d, "run", ready=False)
    window = d.wait_window(COPIES_WINDOW)
    reader = Reader(d)
    rows = copies_window_rows(d, reader)
    d.screenshot("damaged copy")
    d.check(rows == [f"{path}\nпоследнее изменение {changed_at(cut)}, в нем 2 человека\nкопия "
                     f"повреждена: прочитано 2 человека из 3 строк\nтолько в копии: «{people[1]}»"],
            f"the window says {rows}")

    d.step("Восстановить asks, naming the damage; Нет (Escape) takes nothing back")
    d.click(window, 500 + 66, 52 + 16)
    question = other_window(d, QUESTION, [main])
    texts = d.wait_for(lambda: [n.name for n in reader.nodes()
                                if n.getRole() == reader.pyatspi.ROLE_LABEL
                                and "повреждена" in (n.name or "")],
                       "the question's text")
    d.check("копия повреждена: прочитано 2 человека из 3 строк" in texts[0],
            f"the question says {texts[0]!r}")
    d.key("Escape")
    d.wait_gone(question)

    d.step("the window again; Позже: the copy stays and nothing changed")
    window = d.wait_window(COPIES_WINDOW)
    d.click(window, 500 + 66, 275 + 16)
    d.wait_gone(window)
    d.ready(main)
    d.menu(main, 0, QUIT)
    d.check(d.program_status(60) == 0, "the program did not end cleanly")
    with open(path, "rb") as f:
        d.check(f.read() == list_bytes(KLYON), "the list file changed")
    d.check(os.path.exists(cut), "the damaged copy went")


def journey_hostile(d):
    path = os.path.join(d.home, "people.brm")
    with open(path, "wb") as f:
        f.write(list_bytes(KLYON))
    # A file of the user's that the program never opens.
    settings = os.path.join(d.home, "notes.conf")
    with open(settings, "w") as f:
        f.write("[General]\n")
    folder = state_folder(d)
    # A pipe as the side file of a copy.
    piped = put_copy(d, path, list_bytes(KLYON), list_bytes(KLYON), run=2)
    os.remove(piped[:-4] + ".path")
    os.mkfifo(piped[:-4] + ".path")
    # A side file naming that file, under the name of another list.
    forged = put_copy(d, os.path.join(d.home, "other.brm"), b"x\r\n", b"x\r\n", run=3)
    with open(forged[:-4] + ".path", "wb") as f:
        f.write(b"kvarelon-copy 1\nlines 1\nsha256 %s\npath %s" % (
            hashlib.sha256(b"x\r\n").hexdigest().encode(), settings.encode()))
    # A link named like a copy of the list, leading to that file.
    link = os.path.join(folder, "%s-4-%d-0badf00d.brm" % (path_hash(path), int(time.time() * 1000)))
    os.symlink(settings, link)
    # A side file without its copy, which the look into the folder removes.
    leftover = os.path.join(folder, "%s-5-5-0badf00d.path" % path_hash(path))
    with open(leftover, "wb") as f:
        f.write(b"")

    d.step("the window comes up, the look into the folder is done and offers nothing")
    main = start(d)
    d.wait_for(lambda: not os.path.exists(leftover), "the side file without its copy to go")
    d.answered(main)
    others = [w for w in d.windows(r".") if w != main]
    d.check(not others, f"windows came up: {[d.title(w) for w in others]}")

    d.step("the list opened and a person added: the copy is a file of its own")
    d.menu(main, 0, 0)
    d.wait_window(r"^выберите файл дат рождения")
    d.type(path)
    d.key("Return")
    main = d.wait_window(TITLE)
    add_person(d, main, "15")
    d.wait_for(lambda: copy_of(d, d.app.pid) == list_bytes(KLYON, person("15")),
               f"the run's copy: {copy_bytes(d)}")
    end_by_signal(d, d.app)
    with open(settings) as f:
        d.check(f.read() == "[General]\n", "the user's file was written")
    d.check(os.path.islink(link) and os.readlink(link) == settings, "the link was changed")
    d.check(os.path.exists(forged), "the forged copy went")


def journey_unwritable(d):
    d.accessibility_on()
    state = os.path.join(d.home, "state-file")
    with open(state, "w") as f:
        f.write("not a folder\n")
    d.env["XDG_STATE_HOME"] = state

    d.step("a person added: the copy cannot be written, and the window says so")
    d.start_program(errors_apart=True)
    main = d.wait_window(r"^Кварелон$")
    reader = Reader(d)
    add_person(d, main, "15")
    box = other_window(d, QUESTION, [main])
    texts = d.wait_for(lambda: [n.name for n in reader.nodes()
                                if n.getRole() == reader.pyatspi.ROLE_LABEL
                                and "не защищены" in (n.name or "")], "the message's text")
    d.screenshot("not protected")
    d.check(texts[0].startswith("изменения не защищены от сбоя: копия списка не записана в\n"),
            f"the message says {texts[0]!r}")
    d.key("Return")
    d.wait_gone(box)

    d.step("another person, then SIGTERM: told once on standard error too")
    add_person(d, main, "16")
    end_by_signal(d, d.app)
    told = d.stderr().count("изменения не защищены от сбоя")
    d.check(told == 1, f"standard error tells it {told} times: {d.stderr()!r}")


JOURNEYS = {how: (lambda d, how=how: end_and_recover(d, how))
            for how in ("term", "hup", "int", "kill", "windowclose", "lostdisplay")}
JOURNEYS.update({
    "save-term": journey_save_term,
    "no-term": journey_no_term,
    "term-term": journey_term_term,
    "damaged": journey_damaged,
    "hostile": journey_hostile,
    "unwritable": journey_unwritable,
})

if __name__ == "__main__":
    sys.exit(journey_main(JOURNEYS))
