#!/usr/bin/python3
"""The calendar export and the whole-family listing of `kvarelon critical`, read back by an
outside iCalendar reader (Debian's python3-icalendar) and compared with the program's own CSV.

Usage: calendar_check.py KVARELON_EXECUTABLE
"""
import csv
import datetime
import io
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

# The dropped-lines message of the window's "Открыть", one line per carriage return.
DROPPED_LINES = ("  в открываемом файле\nнекоторые строки содержат некорректные данные.\n"
                 "Такие строки не будут показываться в списке.\n")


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
        with open(self.list_path, "wb") as file:
            file.write(b"".join(line.encode("cp1251") + b"\r\n" for line in lines))

    def tearDown(self):
        self.folder.cleanup()

    def test_csv_holds_everyone_in_time_order(self):
        result = run("--list", self.list_path, "--year", "2009", "--csv")
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        errors = result.stderr.decode()
        self.assertEqual(errors.count(DROPPED_LINES), 1, errors)
        self.assertIn(self.REFUSED_LINE, errors)
        self.assertIn("неверно задано число даты рождения", errors)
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


if __name__ == "__main__":
    KVARELON = sys.argv.pop(1)
    unittest.main(verbosity=2)
