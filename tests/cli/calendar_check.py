#!/usr/bin/python3
"""The calendar export and the whole-family listing of `kvarelon critical`, read back by
outside iCalendar readers (Debian's python3-icalendar; ical.js under node for IcalJsTest) and
compared with the program's own CSV.

Usage: calendar_check.py KVARELON_EXECUTABLE [TEST ...]
IcalJsTest needs KVARELON_NODE (the node program) and KVARELON_ICALJS (the folder whose
node_modules holds ical.js) in the environment.
"""
import csv
import datetime
import io
import json
import os
import subprocess
import sys
import tempfile
import unittest

import icalendar

KVARELON = None

RHYTHM_WORDS = {"physical": "изический", "emotional": "моциональный",
                "intellectual": "нтеллектуальный"}
DIRECTION_WORDS = {"1": "из минуса в плюс", "2": "из плюса в минус"}

PREFIX = "kvarelon critical: "


def run(*arguments):
    environment = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY"):
        environment.pop(name, None)
    return subprocess.run([KVARELON, "critical", *arguments], capture_output=True, timeout=60,
                          env=environment)


def csv_rows(*arguments):
    result = run(*arguments, "--csv")
    assert result.returncode == 0, result.stderr.decode()
    return list(csv.DictReader(io.StringIO(result.stdout.decode("utf-8"))))


def expected_start(row):
    """The date and time of a CSV row as a naive datetime; 24:00 is the next day's 00:00."""
    day = datetime.date.fromisoformat(row["date"])
    hours, minutes = (int(part) for part in row["time"].split(":"))
    return datetime.datetime.combine(day, datetime.time()) + datetime.timedelta(
        hours=hours, minutes=minutes)


def read_calendar(path):
    with open(path, "rb") as file:
        raw = file.read()
    return raw, icalendar.Calendar.from_ical(raw)


def write_list(path, lines):
    """A list file as the program writes it: Windows-1251, every line ended by CR LF."""
    with open(path, "wb") as file:
        file.write(b"".join(line.encode("cp1251") + b"\r\n" for line in lines))


def error_lines(result):
    """The program's own lines on standard error; Qt may warn about the environment first."""
    return [line for line in result.stderr.decode().splitlines() if line.startswith("kvarelon")]


class CalendarFileTest(unittest.TestCase):
    # (birth, hour, year): an ordinary year, the birth in the target year with points at
    # 24:00 of a month's end, a target year before the birth with a point at 24:00 of
    # 31 December, a leap year.
    CASES = [
        ("15.03.1980", "10", "2009"),
        ("01.02.2009", "0", "2009"),
        ("01.01.2010", "0", "2009"),
        ("29.02.1996", "24", "2024"),
    ]

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.folder.cleanup()

    def test_events_match_the_csv_listing(self):
        for birth, hour, year in self.CASES:
            with self.subTest(birth=birth, hour=hour, year=year):
                path = os.path.join(self.folder.name, "year.ics")
                result = run("--birth", birth, "--hour", hour, "--year", year, "--ics", path)
                self.assertEqual(result.returncode, 0, result.stderr.decode())
                rows = csv_rows("--birth", birth, "--hour", hour, "--year", year)
                raw, calendar = read_calendar(path)
                events = calendar.walk("VEVENT")
                self.assertEqual(len(events), len(rows))
                self.assertEqual(str(calendar["VERSION"]), "2.0")
                for event, row in zip(events, rows):
                    start = event.decoded("DTSTART")
                    self.assertIsInstance(start, datetime.datetime)
                    # Floating local time: no zone at all.
                    self.assertIsNone(start.tzinfo)
                    self.assertEqual(start, expected_start(row))
                    summary = str(event["SUMMARY"])
                    self.assertIn(RHYTHM_WORDS[row["rhythm"]], summary)
                    self.assertIn(DIRECTION_WORDS[row["crossing"]], summary)
                    stamp = event.decoded("DTSTAMP")
                    self.assertEqual(stamp.utcoffset(), datetime.timedelta(0))
                uids = [str(event["UID"]) for event in events]
                self.assertEqual(len(set(uids)), len(uids))

    def test_file_is_folded_with_crlf_at_75_octets(self):
        path = os.path.join(self.folder.name, "year.ics")
        self.assertEqual(run("--birth", "15.03.1980", "--year", "2009", "--ics", path).returncode,
                         0)
        with open(path, "rb") as file:
            raw = file.read()
        self.assertTrue(raw.endswith(b"\r\n"))
        lines = raw.split(b"\r\n")[:-1]
        self.assertNotIn(b"\n", b"".join(lines))
        self.assertTrue(any(line.startswith(b" ") for line in lines), "nothing was folded")
        for line in lines:
            self.assertLessEqual(len(line), 75, line)
            line.decode("utf-8")  # no character cut in two

    def test_a_second_export_keeps_every_uid(self):
        first = os.path.join(self.folder.name, "first.ics")
        second = os.path.join(self.folder.name, "second.ics")
        for path in (first, second):
            self.assertEqual(run("--birth", "15.03.1980", "--hour", "10", "--year", "2009",
                                 "--ics", path).returncode, 0)
        uids = [[str(event["UID"]) for event in read_calendar(path)[1].walk("VEVENT")]
                for path in (first, second)]
        self.assertEqual(uids[0], uids[1])
        # Another birth hour gives other events.
        other = os.path.join(self.folder.name, "other.ics")
        self.assertEqual(run("--birth", "15.03.1980", "--hour", "11", "--year", "2009",
                             "--ics", other).returncode, 0)
        other_uids = {str(event["UID"]) for event in read_calendar(other)[1].walk("VEVENT")}
        self.assertFalse(other_uids & set(uids[0]))

    def test_years_a_calendar_cannot_hold_are_refused(self):
        # 1900 and 2100 have a 29 February on the chart but not in the Gregorian calendar.
        for year in ("0", "1900", "2100", "9999"):
            with self.subTest(year=year):
                path = os.path.join(self.folder.name, "refused.ics")
                result = run("--birth", "15.03.1980", "--year", year, "--ics", path)
                self.assertEqual(result.returncode, 2)
                self.assertFalse(os.path.exists(path))
                self.assertTrue(result.stderr.decode().startswith("kvarelon critical: "))

    def test_an_unwritable_calendar_file_gives_status_1(self):
        path = os.path.join(self.folder.name, "no-such-folder", "year.ics")
        result = run("--birth", "15.03.1980", "--year", "2009", "--ics", path)
        self.assertEqual(result.returncode, 1)
        self.assertIn("календарь не записан", result.stderr.decode())


class FamilyTest(unittest.TestCase):
    # Windows-1251 lines of a list file: two people, a line the list reader drops, one whose
    # day the birth check refuses, and a third person whose name needs CSV quotes.
    PEOPLE = [
        ("Клён  5.3.1980г__10ч", "05.03.1980", "10", "05.03.1980г, 10ч. Клён"),
        ("Мама, семья  1.2.1975г__12ч", "01.02.1975", "12", "01.02.1975г, 12ч. Мама, семья"),
        ("Ива  31.12.2009г__0ч", "31.12.2009", "0", "31.12.2009г, 00ч. Ива"),
    ]
    BAD_LINE = "5.3.1980г, 10ч. без нулей"
    REFUSED_LINE = "00.01.1990г, 10ч. Нуль"

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.list_path = os.path.join(self.folder.name, "family.brm")
        lines = [self.PEOPLE[0][3], self.BAD_LINE, self.PEOPLE[1][3], self.REFUSED_LINE,
                 self.PEOPLE[2][3]]
        write_list(self.list_path, lines)

    def tearDown(self):
        self.folder.cleanup()

    def test_csv_holds_everyone_in_time_order(self):
        result = run("--list", self.list_path, "--year", "2009", "--csv")
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        # One line per problem, each naming the file and the line.
        errors = error_lines(result)
        self.assertEqual(len(errors), 2, errors)
        self.assertTrue(errors[0].startswith(PREFIX + self.list_path + ", строка 2 "), errors)
        self.assertTrue(errors[1].startswith(PREFIX + self.list_path + ", строка 4 "), errors)
        self.assertIn(self.REFUSED_LINE, errors[1])
        self.assertIn("неверно задано число даты рождения", errors[1])
        rows = list(csv.DictReader(io.StringIO(result.stdout.decode("utf-8"))))
        self.assertEqual(list(rows[0].keys())[0], "person")
        starts = [expected_start(row) for row in rows]
        self.assertEqual(starts, sorted(starts))
        self.assertEqual({row["person"] for row in rows}, {person[0] for person in self.PEOPLE})
        for caption, birth, hour, _ in self.PEOPLE:
            with self.subTest(person=caption):
                own = csv_rows("--birth", birth, "--hour", hour, "--year", "2009")
                mine = [row for row in rows if row["person"] == caption]
                key = lambda row: (row["date"], row["time"], row["rhythm"], row["crossing"],
                                   row["month"], row["day_pos"])
                self.assertEqual(sorted(map(key, mine)), sorted(map(key, own)))

    def test_calendar_holds_everyone(self):
        path = os.path.join(self.folder.name, "family.ics")
        result = run("--list", self.list_path, "--year", "2009", "--ics", path)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        rows = csv_rows("--list", self.list_path, "--year", "2009")
        events = read_calendar(path)[1].walk("VEVENT")
        self.assertEqual(len(events), len(rows))
        self.assertEqual(sorted(event.decoded("DTSTART") for event in events),
                         sorted(expected_start(row) for row in rows))
        uids = [str(event["UID"]) for event in events]
        self.assertEqual(len(set(uids)), len(uids))
        for name in ("Клён", "Мама, семья", "Ива"):
            self.assertTrue(any(str(event["SUMMARY"]).startswith(name + ": ")
                                for event in events), name)

    def test_refuses_birth_with_list(self):
        result = run("--list", self.list_path, "--birth", "15.03.1980")
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stdout, b"")

    def test_missing_list_file(self):
        result = run("--list", os.path.join(self.folder.name, "none.brm"), "--csv")
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stdout, b"")
        self.assertIn("none.brm", result.stderr.decode())


class ListReaderTest(unittest.TestCase):
    """What the list reader says on the command line, and what it never takes wrongly."""

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.list_path = os.path.join(self.folder.name, "list.brm")

    def tearDown(self):
        self.folder.cleanup()

    def test_every_problem_is_one_line_naming_the_file_and_the_line(self):
        # (line, whether the list takes the person): a person whose name follows the hour
        # without a space would lose the name's first letter; a one-digit hour or day moves
        # every field; an empty line; 31 February, whose message has two lines in the window.
        lines = [("05.03.1980г, 10ч. Клён", True),
                 ("05.03.1980г, 10ч.Абв", False),
                 ("05.03.1980г, 4ч. Ива", False),
                 ("8.10.1960г, 10ч. Дуб", False),
                 ("", False),
                 ("31.02.1970г, 10ч. Вяз", False),
                 ("01.01.1990г, 00ч. Ель", True)]
        write_list(self.list_path, [line for line, _ in lines])
        result = run("--list", self.list_path, "--year", "2009", "--csv")
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        errors = error_lines(result)
        refused = [number for number, (_, taken) in enumerate(lines, 1) if not taken]
        self.assertEqual(len(errors), len(refused), errors)
        for number, line in zip(refused, errors):
            self.assertTrue(line.startswith(f"{PREFIX}{self.list_path}, строка {number} "), line)
        self.assertNotIn("\n  ", result.stderr.decode())
        people = {row["person"] for row in csv.DictReader(
            io.StringIO(result.stdout.decode("utf-8")))}
        self.assertEqual(people, {"Клён  5.3.1980г__10ч", "Ель  1.1.1990г__0ч"})
        # No letter of a name is lost anywhere.
        self.assertNotIn("бв", result.stdout.decode())

    def test_a_file_of_noise_is_reported_in_a_bounded_number_of_lines(self):
        # Every byte but Ctrl-Z, which ends a list file: 40 line ends, then 99 empty lines.
        noise = bytes(byte for byte in range(256) if byte != 26)
        with open(self.list_path, "wb") as file:
            file.write(noise * 40 + b"\n" * 100 + "05.03.1980г, 10ч. Клён".encode("cp1251"))
        result = run("--list", self.list_path, "--year", "2009", "--csv")
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        errors = error_lines(result)
        self.assertLessEqual(len(errors), 21, errors)
        self.assertIn(str(40 + 100 - 20), errors[-1])

    def test_a_repeated_person_is_one_person_with_one_notice(self):
        # The same birth and name: also with a full stop and comma swapped, as the list allows.
        write_list(self.list_path, ["05.03.1980г, 10ч. Клён", "01.02.1975г, 12ч. Мама",
                                    "05.03.1980г. 10ч, Клён", "05.03.1980г, 10ч. Клён",
                                    "05.03.1980г, 11ч. Клён"])
        path = os.path.join(self.folder.name, "family.ics")
        result = run("--list", self.list_path, "--year", "2009", "--ics", path)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        errors = error_lines(result)
        self.assertEqual(len(errors), 2, errors)
        for number, line in zip((3, 4), errors):
            self.assertTrue(line.startswith(f"{PREFIX}{self.list_path}, строка {number}: "),
                            line)
            self.assertIn("строку 1", line)
        events = read_calendar(path)[1].walk("VEVENT")
        uids = [str(event["UID"]) for event in events]
        self.assertEqual(len(set(uids)), len(uids))
        # Three people: Клён at 10 and at 11 o'clock, and Мама.
        single = run("--birth", "05.03.1980", "--hour", "10", "--year", "2009", "--csv")
        per_person = len(list(csv.DictReader(io.StringIO(single.stdout.decode()))))
        self.assertGreater(per_person, 70)
        self.assertGreater(len(events), 2 * per_person)
        self.assertLess(len(events), 4 * per_person)

    def test_a_person_has_the_same_uids_from_the_list_and_from_birth_data(self):
        write_list(self.list_path, ["05.03.1980г, 10ч. Клён", "01.02.1975г, 12ч. "])
        family = os.path.join(self.folder.name, "family.ics")
        self.assertEqual(run("--list", self.list_path, "--year", "2009", "--ics",
                             family).returncode, 0)
        family_uids = {str(event["UID"]) for event in read_calendar(family)[1].walk("VEVENT")}
        for birth, hour, name in (("05.03.1980", "10", ["--name", "Клён"]),
                                  ("01.02.1975", "12", [])):
            with self.subTest(birth=birth):
                own = os.path.join(self.folder.name, "own.ics")
                result = run("--birth", birth, "--hour", hour, *name, "--year", "2009",
                             "--ics", own)
                self.assertEqual(result.returncode, 0, result.stderr.decode())
                uids = {str(event["UID"]) for event in read_calendar(own)[1].walk("VEVENT")}
                self.assertGreater(len(uids), 70)
                self.assertLessEqual(uids, family_uids)
        # Another name is another person.
        other = os.path.join(self.folder.name, "other.ics")
        self.assertEqual(run("--birth", "05.03.1980", "--hour", "10", "--name", "Клен",
                             "--year", "2009", "--ics", other).returncode, 0)
        other_uids = {str(event["UID"]) for event in read_calendar(other)[1].walk("VEVENT")}
        self.assertFalse(other_uids & family_uids)

    def test_a_list_without_a_usable_person_keeps_the_calendar_file(self):
        old = b"BEGIN:VCALENDAR\r\nOLD\r\nEND:VCALENDAR\r\n"
        cases = {
            "empty file": b"",
            "blank lines": b"\r\n\r\n  \r\n",
            "binary data": bytes(range(256)) * 8,
            "all lines refused": "5.3.1980г, 10ч. Клён\r\n31.02.1970г, 10ч. Вяз\r\n".encode(
                "cp1251"),
        }
        for name, content in cases.items():
            with self.subTest(name):
                with open(self.list_path, "wb") as file:
                    file.write(content)
                path = os.path.join(self.folder.name, "family.ics")
                with open(path, "wb") as file:
                    file.write(old)
                for extra in ([], ["--csv"]):
                    result = run("--list", self.list_path, "--year", "2009", "--ics", path,
                                 *extra)
                    self.assertEqual(result.returncode, 2, result.stderr.decode())
                    self.assertEqual(result.stdout, b"")
                    errors = error_lines(result)
                    self.assertIn("нет ни одного человека", errors[-1])
                    self.assertIn(self.list_path, errors[-1])
                    with open(path, "rb") as file:
                        self.assertEqual(file.read(), old)
        # The empty file says so in exactly one line.
        with open(self.list_path, "wb"):
            pass
        self.assertEqual(len(error_lines(run("--list", self.list_path, "--year", "2009"))), 1)


class ReminderTest(unittest.TestCase):
    """--remind HOURS: every event gets a display alarm that many hours before its moment."""

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.folder.cleanup()

    def test_every_event_has_its_alarm(self):
        for hours in ("1", "24", "999"):
            with self.subTest(hours=hours):
                path = os.path.join(self.folder.name, "remind.ics")
                result = run("--birth", "15.03.1980", "--hour", "10", "--name", "Клён",
                             "--year", "2009", "--ics", path, "--remind", hours)
                self.assertEqual(result.returncode, 0, result.stderr.decode())
                events = read_calendar(path)[1].walk("VEVENT")
                self.assertGreater(len(events), 70)
                for event in events:
                    alarms = event.walk("VALARM")
                    self.assertEqual(len(alarms), 1)
                    alarm = alarms[0]
                    self.assertEqual(str(alarm["ACTION"]), "DISPLAY")
                    self.assertEqual(alarm.decoded("TRIGGER"),
                                     datetime.timedelta(hours=-int(hours)))
                    description = str(alarm["DESCRIPTION"])
                    self.assertIn(f"Через {hours} ч.", description)
                    self.assertIn(str(event["SUMMARY"]), description)

    def test_no_alarm_without_remind_and_bad_values_are_refused(self):
        path = os.path.join(self.folder.name, "plain.ics")
        self.assertEqual(run("--birth", "15.03.1980", "--year", "2009", "--ics",
                             path).returncode, 0)
        with open(path, "rb") as file:
            self.assertNotIn(b"VALARM", file.read())
        for arguments in (["--remind", "24"], ["--ics", path, "--remind", "0"],
                          ["--ics", path, "--remind", "1000"], ["--ics", path, "--remind", "x"]):
            with self.subTest(arguments=arguments):
                result = run("--birth", "15.03.1980", "--year", "2009", *arguments)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(len(error_lines(result)), 1, result.stderr.decode())
                self.assertTrue(error_lines(result)[0].startswith(PREFIX))


class IcalJsTest(unittest.TestCase):
    """The same files read by ical.js, the parser of many web calendars, under node."""

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.node = os.environ["KVARELON_NODE"]
        self.modules = os.environ["KVARELON_ICALJS"]

    def tearDown(self):
        self.folder.cleanup()

    def read(self, path):
        result = subprocess.run([self.node, os.path.join(os.path.dirname(__file__),
                                                         "ical_read.cjs"), self.modules, path],
                                capture_output=True, timeout=60, check=True)
        return json.loads(result.stdout)

    def test_events_and_alarms_match_the_listing_and_the_other_reader(self):
        list_path = os.path.join(self.folder.name, "family.brm")
        write_list(list_path, ["05.03.1980г, 10ч. Клён", "01.02.2009г, 00ч. Мама, семья",
                               "31.12.2009г, 24ч. Ива; \\ли"])
        for source, hours in ((["--birth", "29.02.1996", "--hour", "24"], "12"),
                              (["--list", list_path], "48")):
            with self.subTest(source=source):
                path = os.path.join(self.folder.name, "calendar.ics")
                result = run(*source, "--year", "2024", "--ics", path, "--remind", hours)
                self.assertEqual(result.returncode, 0, result.stderr.decode())
                rows = csv_rows(*source, "--year", "2024")
                parsed = self.read(path)
                self.assertEqual(parsed["name"], "Кварелон: критические дни 2024")
                events = parsed["events"]
                self.assertEqual(len(events), len(rows))
                self.assertEqual(sorted(datetime.datetime.fromisoformat(event["start"])
                                        for event in events),
                                 sorted(expected_start(row) for row in rows))
                other = read_calendar(path)[1].walk("VEVENT")
                self.assertEqual([event["uid"] for event in events],
                                 [str(event["UID"]) for event in other])
                self.assertEqual([event["summary"] for event in events],
                                 [str(event["SUMMARY"]) for event in other])
                self.assertEqual(len({event["uid"] for event in events}), len(events))
                for event, reference in zip(events, other):
                    self.assertEqual(event["zone"], "floating")
                    self.assertEqual(event["alarms"], [{
                        "action": "DISPLAY",
                        "description": str(reference.walk("VALARM")[0]["DESCRIPTION"]),
                        "trigger": -int(hours) * 3600,
                    }])


if __name__ == "__main__":
    KVARELON = sys.argv.pop(1)
    unittest.main(verbosity=2)
