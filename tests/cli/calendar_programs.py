#!/usr/bin/python3
"""The calendar files of `kvarelon critical --ics` imported into the calendar programs people
use: khal (`khal import --batch`, then `khal list`), calcurse (`calcurse -i`, then its list of
appointments), KDE's KCalendarCore (the library of KOrganizer and Kontact, through a small
reader built against it) and libical (the library of GNOME's evolution-data-server, through its
GObject introspection, with its check of what each component must and may hold).

Each program gets a home and a configuration of its own in a temporary folder, in a time zone
far from UTC with summer time, where a floating time must stay the time written. Every
program must read every event, each starting at the date and time of the program's own CSV
listing, with the texts of the file as python3-icalendar reads them, with the alarm when
--remind asked for one and without one otherwise, and say no word of warning. Importing the
same file twice into khal and into KCalendarCore leaves one event per moment.

Usage: calendar_programs.py KVARELON_EXECUTABLE [TEST ...]
KcalendarcoreTest needs KVARELON_KCALENDARCORE_READ, the reader's executable, in the environment.
"""
import collections
import csv
import datetime
import io
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

import icalendar

KVARELON = None
SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FAMILY = os.path.join(SOURCE_DIR, "data", "examples", "family.brm")
YEAR = "2027"
REMIND_HOURS = 24
ZONE = "America/New_York"

# What is asked of the program: one person with a name; a person born on 1 February 2027 at
# 0 h, whose moments fall on the very ends of months (24:00 on the chart, 00:00 of the next day
# in a calendar); the example family.
REQUESTS = {
    "person": ["--birth", "15.03.1980", "--hour", "10", "--name", "Клён", "--year", YEAR],
    "month_ends": ["--birth", "01.02.2027", "--hour", "0", "--year", YEAR],
    "family": ["--list", FAMILY, "--year", YEAR],
}

RHYTHM_WORDS = ("физический ритм", "эмоциональный ритм", "интеллектуальный ритм")

Event = collections.namedtuple("Event", "uid start summary description")


def program_environment(home):
    """A clean environment with its own home, configuration and data folders, in ZONE."""
    environment = {name: value for name, value in os.environ.items()
                   if name not in ("DISPLAY", "WAYLAND_DISPLAY")}
    environment.update(HOME=home, TZ=ZONE, LANG="C.UTF-8", LC_ALL="C.UTF-8",
                       XDG_CONFIG_HOME=os.path.join(home, ".config"),
                       XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                       XDG_CACHE_HOME=os.path.join(home, ".cache"))
    return environment


def run(command, home, check=True):
    result = subprocess.run(command, capture_output=True, timeout=120,
                            env=program_environment(home))
    if check and result.returncode != 0:
        raise AssertionError(f"{command[0]} ended with {result.returncode}: "
                             f"{result.stderr.decode(errors='replace')}")
    return result


def expected_start(row):
    """A CSV row's date and time as "YYYY-MM-DDTHH:MM"; a time of 24:00 is 00:00 of the next
    day, as in every calendar."""
    day = datetime.date.fromisoformat(row["date"])
    hours, minutes = (int(part) for part in row["time"].split(":"))
    moment = datetime.datetime.combine(day, datetime.time()) + datetime.timedelta(
        hours=hours, minutes=minutes)
    return moment.strftime("%Y-%m-%dT%H:%M")


class Calendar:
    """One calendar file written by the program, and what every program must find in it."""

    def __init__(self, folder, name, arguments, remind):
        self.name = f"{name}{'+remind' if remind else ''}"
        self.path = os.path.join(folder, f"{self.name}.ics")
        self.remind = remind
        extra = ["--remind", str(REMIND_HOURS)] if remind else []
        written = subprocess.run([KVARELON, "critical", *arguments, "--ics", self.path, *extra],
                                 capture_output=True, timeout=60,
                                 env=program_environment(folder))
        assert written.returncode == 0, written.stderr.decode()
        listing = subprocess.run([KVARELON, "critical", *arguments, "--csv"],
                                 capture_output=True, timeout=60, env=program_environment(folder))
        assert listing.returncode == 0, listing.stderr.decode()
        rows = list(csv.DictReader(io.StringIO(listing.stdout.decode("utf-8"))))
        with open(self.path, "rb") as file:
            events = icalendar.Calendar.from_ical(file.read()).walk("VEVENT")
        assert len(events) == len(rows) > 70, (len(events), len(rows))
        # The calendar holds the moments in the listing's order.
        self.events = [Event(str(event["UID"]), expected_start(row), str(event["SUMMARY"]),
                             str(event["DESCRIPTION"])) for event, row in zip(events, rows)]
        for event in self.events:
            assert any(word in event.summary.lower() for word in RHYTHM_WORDS), event.summary

    def without_uids(self):
        return collections.Counter(event._replace(uid="") for event in self.events)


CALENDARS = []


def setUpModule():
    global FOLDER
    FOLDER = tempfile.TemporaryDirectory()
    for name, arguments in REQUESTS.items():
        for remind in (False, True):
            CALENDARS.append(Calendar(FOLDER.name, name, arguments, remind))


def tearDownModule():
    FOLDER.cleanup()


class ProgramTest(unittest.TestCase):
    """A fresh home for each calendar a test imports."""

    def home(self, calendar):
        home = tempfile.mkdtemp(prefix=calendar.name + "-", dir=FOLDER.name)
        return home

    def check_events(self, calendar, events, with_uids=True):
        """The events a program read are exactly those of the file, each at its CSV time."""
        expected = collections.Counter(calendar.events) if with_uids else calendar.without_uids()
        self.assertEqual(len(events), len(calendar.events))
        got = collections.Counter(events)
        self.assertEqual(got - expected, collections.Counter(), "read but not written")
        self.assertEqual(expected - got, collections.Counter(), "written but not read")


class KhalTest(ProgramTest):
    FIELDS = ("uid", "start", "end", "title", "description", "alarm-symbol")

    def khal(self, calendar):
        """A home with khal configured for one calendar folder (a vdir)."""
        home = self.home(calendar)
        vdir = os.path.join(home, "calendars", "kvarelon")
        os.makedirs(vdir)
        os.makedirs(os.path.join(home, ".config", "khal"))
        formats = "\n".join(f"{name} = %Y-%m-%dT%H:%M" for name in
                            ("datetimeformat", "longdatetimeformat"))
        with open(os.path.join(home, ".config", "khal", "config"), "w") as file:
            file.write(f"[calendars]\n[[kvarelon]]\npath = {vdir}\ntype = calendar\n"
                       f"[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\n"
                       f"longdateformat = %Y-%m-%d\n{formats}\n"
                       f"local_timezone = {ZONE}\ndefault_timezone = {ZONE}\n"
                       f"[default]\ndefault_calendar = kvarelon\n")
        return home, vdir

    def listed(self, home):
        """`khal list` over the whole year and the first day after it."""
        pattern = "\x1e" + "\x1f".join("{" + field + "}" for field in self.FIELDS)
        result = run(["khal", "list", "--day-format", "", "--format", pattern,
                      f"{YEAR}-01-01", f"{int(YEAR) + 1}-01-02"], home)
        self.assertEqual(result.stderr.decode(), "")
        records = result.stdout.decode("utf-8").split("\x1e")[1:]
        return [dict(zip(self.FIELDS, record.rstrip("\n").split("\x1f"))) for record in records]

    def test_every_event_is_listed_at_its_time(self):
        for calendar in CALENDARS:
            with self.subTest(calendar=calendar.name):
                home, vdir = self.khal(calendar)
                imported = run(["khal", "import", "--batch", calendar.path], home)
                self.assertEqual(imported.stderr.decode(), "")
                listed = self.listed(home)
                events = [Event(item["uid"], item["start"], item["title"], item["description"])
                          for item in listed]
                self.check_events(calendar, events)
                for item in listed:
                    end = datetime.datetime.fromisoformat(item["end"])
                    start = datetime.datetime.fromisoformat(item["start"])
                    self.assertEqual(end - start, datetime.timedelta(minutes=1), item)
                    # khal marks an event that has an alarm.
                    self.assertEqual(bool(item["alarm-symbol"].strip()), calendar.remind, item)

                # The same file again: every event updated in place, none doubled.
                again = run(["khal", "import", "--batch", calendar.path], home)
                self.assertEqual(again.stderr.decode(), "")
                self.assertEqual(len(os.listdir(vdir)), len(calendar.events))
                self.check_events(calendar, [
                    Event(item["uid"], item["start"], item["title"], item["description"])
                    for item in self.listed(home)])


class CalcurseTest(ProgramTest):
    def test_every_appointment_is_imported_at_its_time(self):
        for calendar in CALENDARS:
            with self.subTest(calendar=calendar.name):
                home = self.home(calendar)
                data = os.path.join(home, "data")
                config = os.path.join(home, "config")
                os.makedirs(data)
                os.makedirs(config)
                folders = ["-D", data, "-C", config]
                imported = run(["calcurse", *folders, "-i", calendar.path], home)
                report = imported.stdout.decode()
                self.assertIn(f"{len(calendar.events)} apps / 0 events / 0 todos / 0 skipped",
                              report)
                self.assertEqual(imported.stderr.decode(), "")

                listed = run(["calcurse", *folders, "--input-datefmt", "4", "-Q",
                              "--from", f"{YEAR}-01-01", "--to", f"{int(YEAR) + 1}-01-01",
                              "--filter-type", "apt", "--format-apt",
                              "\x1e%(start:%Y-%m-%dT%H:%M)\x1f%(end:%Y-%m-%dT%H:%M)\x1f%m\x1f%n\n"],
                             home)
                self.assertEqual(listed.stderr.decode(), "")
                events = []
                for line in listed.stdout.decode("utf-8").split("\n"):
                    if not line.startswith("\x1e"):
                        continue  # a day's heading
                    start, end, summary, note = line[1:].split("\x1f")
                    self.assertEqual(datetime.datetime.fromisoformat(end) -
                                     datetime.datetime.fromisoformat(start),
                                     datetime.timedelta(minutes=1), line)
                    # The description is the appointment's note.
                    with open(os.path.join(data, "notes", note), encoding="utf-8") as file:
                        description = file.read().removesuffix("\n")
                    events.append(Event("", start, summary, description))
                self.check_events(calendar, events, with_uids=False)

                # An alarm makes an appointment one that calcurse notifies of: "!" in its file
                # ("MM/DD/YYYY @ HH:MM -> MM/DD/YYYY @ HH:MM>NOTE !SUMMARY"), "|" otherwise.
                with open(os.path.join(data, "apts"), encoding="utf-8") as file:
                    flags = {re.match(r".* @ \d\d:\d\d>\w+ (.)", line).group(1) for line in file}
                self.assertEqual(flags, {"!" if calendar.remind else "|"})


class LibicalTest(ProgramTest):
    def setUp(self):
        import gi
        gi.require_version("ICalGLib", "3.0")
        from gi.repository import ICalGLib
        self.ical = ICalGLib

    def errors(self, component):
        """libical's X-LIC-ERROR properties in a component and all it holds."""
        ical = self.ical
        found = []
        prop = component.get_first_property(ical.PropertyKind.XLICERROR_PROPERTY)
        while prop is not None:
            found.append(prop.as_ical_string().strip())
            prop = component.get_next_property(ical.PropertyKind.XLICERROR_PROPERTY)
        child = component.get_first_component(ical.ComponentKind.ANY_COMPONENT)
        while child is not None:
            found += self.errors(child)
            child = component.get_next_component(ical.ComponentKind.ANY_COMPONENT)
        return found

    def test_every_event_passes_the_checks(self):
        ical = self.ical
        for calendar in CALENDARS:
            with self.subTest(calendar=calendar.name):
                with open(calendar.path, encoding="utf-8") as file:
                    component = ical.Component.new_from_string(file.read())
                self.assertEqual(component.isa(), ical.ComponentKind.VCALENDAR_COMPONENT)
                self.assertEqual(self.errors(component), [])
                # What each component must and may hold (the iTIP rules too, where the file
                # names a METHOD); the failures would be written into it as X-LIC-ERROR.
                self.assertEqual(ical.restriction_check(component), 1)
                self.assertEqual(self.errors(component), [])

                events = []
                event = component.get_first_component(ical.ComponentKind.VEVENT_COMPONENT)
                while event is not None:
                    start = event.get_dtstart()
                    self.assertFalse(start.is_utc())
                    self.assertFalse(start.is_date())
                    self.assertIsNone(start.get_timezone())
                    self.assertEqual(event.get_duration().as_int(), 60)
                    events.append(Event(
                        event.get_uid(),
                        f"{start.get_year():04}-{start.get_month():02}-{start.get_day():02}T"
                        f"{start.get_hour():02}:{start.get_minute():02}",
                        event.get_summary(), event.get_description()))
                    alarms = []
                    alarm = event.get_first_component(ical.ComponentKind.VALARM_COMPONENT)
                    while alarm is not None:
                        trigger = alarm.get_first_property(ical.PropertyKind.TRIGGER_PROPERTY)
                        action = alarm.get_first_property(ical.PropertyKind.ACTION_PROPERTY)
                        alarms.append((action.get_action(),
                                       trigger.get_trigger().get_duration().as_int()))
                        alarm = event.get_next_component(ical.ComponentKind.VALARM_COMPONENT)
                    self.assertEqual(alarms, [(ical.PropertyAction.DISPLAY,
                                               -REMIND_HOURS * 3600)] if calendar.remind else [])
                    event = component.get_next_component(ical.ComponentKind.VEVENT_COMPONENT)
                self.check_events(calendar, events)


class KcalendarcoreTest(ProgramTest):
    def read(self, calendar, *paths):
        result = run([os.environ["KVARELON_KCALENDARCORE_READ"], *paths], self.home(calendar))
        self.assertEqual(result.stderr.decode(), "")
        return [json.loads(line) for line in result.stdout.decode("utf-8").splitlines()]

    def test_every_event_is_read_at_its_time(self):
        for calendar in CALENDARS:
            with self.subTest(calendar=calendar.name):
                read = self.read(calendar, calendar.path)
                for item in read:
                    self.assertTrue(item["floating"], item)
                    self.assertFalse(item["all_day"], item)
                    self.assertEqual(item["seconds"], 60, item)
                    self.assertEqual(item["categories"], ["Биоритмы"], item)
                    self.assertTrue(item["transparent"], item)
                    expected = [{"type": "display", "enabled": True,
                                 "offset_seconds": -REMIND_HOURS * 3600,
                                 "text": f"Через {REMIND_HOURS} ч. критический момент: "
                                         + item["summary"]}] if calendar.remind else []
                    self.assertEqual(item["alarms"], expected)
                events = [Event(item["uid"], item["start"], item["summary"],
                                item["description"]) for item in read]
                self.check_events(calendar, events)

                # Imported twice into one calendar: still one event per moment.
                twice = self.read(calendar, calendar.path, calendar.path)
                self.check_events(calendar, [Event(item["uid"], item["start"], item["summary"],
                                                   item["description"]) for item in twice])


if __name__ == "__main__":
    KVARELON = sys.argv[1]
    unittest.main(argv=[sys.argv[0], *sys.argv[2:]], verbosity=2)
