#!/usr/bin/python3
"""The CSV of `kvarelon critical` and `kvarelon compat --bars` read by the readers scripts and
spreadsheets use: Python's csv and datetime, and LibreOffice Calc (headless, through its CSV
import into an OpenDocument spreadsheet).

Every date and time must be one that those readers take as ISO 8601 (no 24:00: the end of a
month is 00:00 of the next day), the chart's own month column must keep the chart's placement,
and the spreadsheet must find the Russian names, the dates and the times of --csv-bom intact.

Usage: csv_check.py KVARELON_EXECUTABLE [TEST ...]
"""
import csv
import datetime
import io
import os
import subprocess
import sys
import tempfile
import unittest
import zipfile
import xml.etree.ElementTree as ElementTree

KVARELON = None
SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FAMILY = os.path.join(SOURCE_DIR, "data", "examples", "family.brm")

# Born at 00:00 of 1 February 2009: every rhythm starts on the chart at the very end of January,
# and more points fall on the ends of months later in the year.
MONTH_ENDS = ["critical", "--birth", "01.02.2009", "--hour", "0", "--year", "2009"]


def run(*arguments):
    environment = {name: value for name, value in os.environ.items()
                   if name not in ("DISPLAY", "WAYLAND_DISPLAY")}
    result = subprocess.run([KVARELON, *arguments], capture_output=True, timeout=60,
                            env=environment)
    assert result.returncode == 0, result.stderr.decode()
    return result.stdout


def rows(*arguments):
    return list(csv.DictReader(io.StringIO(run(*arguments).decode("utf-8"))))


class PythonTest(unittest.TestCase):
    def test_critical_dates_and_times_are_iso_8601(self):
        for arguments in (MONTH_ENDS, MONTH_ENDS + ["--name", "Клён"],
                          ["critical", "--list", FAMILY, "--year", "2027"],
                          ["critical", "--birth", "29.02.1996", "--hour", "24", "--year", "2024"]):
            with self.subTest(arguments=arguments):
                listed = rows(*arguments, "--csv")
                self.assertGreater(len(listed), 70)
                for row in listed:
                    moment = datetime.datetime.fromisoformat(f"{row['date']}T{row['time']}")
                    # The chart's month is the date's own, or the month before for a moment on
                    # the very end of a month, which the chart keeps in its month.
                    if moment.month != int(row["month"]):
                        self.assertEqual((moment.day, moment.hour, moment.minute), (1, 0, 0), row)
                        self.assertEqual((moment - datetime.timedelta(days=1)).month,
                                         int(row["month"]), row)

        # The chart's placement of those ends: three rhythms on the end of January.
        ends = [row for row in rows(*MONTH_ENDS, "--csv")
                if row["month"] == "1" and row["day_pos"] == "31.000000"]
        self.assertEqual(len(ends), 3)
        self.assertEqual({(row["date"], row["time"]) for row in ends}, {("2009-02-01", "00:00")})

    def test_compat_bars_stretches_are_iso_8601(self):
        bars = rows("compat", "--birth1", "15.03.1980", "--hour1", "10", "--birth2",
                    "02.11.1982", "--hour2", "18", "--year", "2009", "--bars", "--csv")
        self.assertGreater(len(bars), 20)
        for bar in bars:
            start = datetime.datetime.fromisoformat(bar["from"])
            end = datetime.datetime.fromisoformat(bar["to"])
            self.assertLessEqual(start, end, bar)
            self.assertGreaterEqual(start, datetime.datetime(2009, 1, 1), bar)
            self.assertLessEqual(end, datetime.datetime(2010, 1, 1), bar)
        # A bar cut by the end of the year ends at the next year's first moment.
        self.assertIn("2010-01-01 00:00", {bar["to"] for bar in bars})

    def test_a_byte_order_mark_comes_only_with_csv_bom(self):
        plain = run(*MONTH_ENDS, "--name", "Клён", "--csv")
        marked = run(*MONTH_ENDS, "--name", "Клён", "--csv-bom")
        self.assertEqual(marked, b"\xef\xbb\xbf" + plain)
        self.assertFalse(plain.startswith(b"\xef\xbb\xbf"))
        # Python reads it with the encoding that drops the mark.
        self.assertEqual(next(csv.reader(io.StringIO(marked.decode("utf-8-sig"))))[0], "person")


class LibreOfficeTest(unittest.TestCase):
    """LibreOffice Calc's CSV import: separator comma, text in double quotes, UTF-8, from row
    1, with its recognition of dates and times ("special numbers") on."""

    OFFICE = "urn:oasis:names:tc:opendocument:xmlns:office:1.0"
    TABLE = "urn:oasis:names:tc:opendocument:xmlns:table:1.0"
    TEXT = "urn:oasis:names:tc:opendocument:xmlns:text:1.0"

    def text(self, element):
        """A paragraph's text; a run of spaces is a text:s element with its count."""
        text = element.text or ""
        for child in element:
            if child.tag == f"{{{self.TEXT}}}s":
                text += " " * int(child.get(f"{{{self.TEXT}}}c", "1"))
            else:
                text += self.text(child)
            text += child.tail or ""
        return text

    def cells(self, csv_bytes):
        """The spreadsheet LibreOffice makes of the CSV: rows of (type, value, text)."""
        with tempfile.TemporaryDirectory() as folder:
            source = os.path.join(folder, "critical.csv")
            with open(source, "wb") as file:
                file.write(csv_bytes)
            result = subprocess.run(
                ["soffice", f"-env:UserInstallation=file://{folder}/profile", "--headless",
                 "--infilter=CSV:44,34,76,1,,0,false,true,true", "--convert-to", "ods",
                 "--outdir", folder, source],
                capture_output=True, timeout=180, env=dict(os.environ, HOME=folder))
            self.assertEqual(result.returncode, 0, result.stderr.decode())
            with zipfile.ZipFile(os.path.join(folder, "critical.ods")) as sheet:
                content = ElementTree.fromstring(sheet.read("content.xml"))
        table = []
        for row in content.iter(f"{{{self.TABLE}}}table-row"):
            cells = []
            for cell in row.iter(f"{{{self.TABLE}}}table-cell"):
                kind = cell.get(f"{{{self.OFFICE}}}value-type")
                value = (cell.get(f"{{{self.OFFICE}}}date-value") or
                         cell.get(f"{{{self.OFFICE}}}time-value") or
                         cell.get(f"{{{self.OFFICE}}}value"))
                text = "".join(self.text(part) for part in cell.iter(f"{{{self.TEXT}}}p"))
                repeat = int(cell.get(f"{{{self.TABLE}}}number-columns-repeated", "1"))
                cells += [(kind, value, text)] * (repeat if kind else 0)
            if cells:
                table.append(cells)
        return table

    def test_the_sheet_holds_the_names_dates_and_times(self):
        source = run("critical", "--list", FAMILY, "--year", "2027", "--csv-bom")
        expected = rows("critical", "--list", FAMILY, "--year", "2027", "--csv")
        table = self.cells(source)
        # The mark is no part of the first heading.
        self.assertEqual([text for _, _, text in table[0]],
                         ["person", "rhythm", "crossing", "month", "day_pos", "date", "time"])
        self.assertEqual(len(table), len(expected) + 1)
        for cells, row in zip(table[1:], expected):
            person, rhythm, crossing, month, day_pos, date, time = cells
            self.assertEqual(person, ("string", None, row["person"]))
            self.assertRegex(person[2], "[А-Яа-яЁё]")
            self.assertEqual(rhythm[2], row["rhythm"])
            self.assertEqual(month[:2], ("float", row["month"]))
            self.assertAlmostEqual(float(day_pos[1]), float(row["day_pos"]), places=6)
            self.assertEqual(date[:2], ("date", row["date"]))
            hours, minutes = row["time"].split(":")
            self.assertEqual(time[:2], ("time", f"PT{hours}H{minutes}M00S"))


if __name__ == "__main__":
    KVARELON = sys.argv[1]
    unittest.main(argv=[sys.argv[0], *sys.argv[2:]], verbosity=2)
