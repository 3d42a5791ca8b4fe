#!/usr/bin/python3
"""PDF pages of `kvarelon render … --output FILE.pdf` read by poppler's own tools: page size,
text that can be extracted, vectors rather than a picture.

Usage: pdf_check.py KVARELON_EXECUTABLE
"""
import datetime
import math
import os
import re
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

KVARELON = None

# A4 landscape in points, and its printable area with 10 mm margins.
A4_WIDTH, A4_HEIGHT = 842, 595
MARGIN = 10 / 25.4 * 72


PERIODS = (23.688437, 28.426124, 33.163812)
# The physical, emotional and intellectual colours of the two palettes.
RHYTHM_COLOURS = {
    "normal": ((0xFF, 0x80, 0x00), (0x50, 0x50, 0xFF), (0x00, 0xBB, 0x00)),
    "dark": ((0xFF, 0x30, 0x00), (0x20, 0x10, 0xFF), (0x00, 0x88, 0x11)),
}


def critical_points(birth, hour, year):
    """For each rhythm, how many of its points (whole and half periods from the birth moment)
    fall inside the year: worked out on Python's calendar, whose leap years are the program's
    from 1901 to 2099."""
    day, month, born_year = (int(part) for part in birth.split("."))
    born = datetime.datetime(born_year, month, day) + datetime.timedelta(hours=hour)
    start = (datetime.datetime(year, 1, 1) - born) / datetime.timedelta(days=1)
    end = (datetime.datetime(year + 1, 1, 1) - born) / datetime.timedelta(days=1)
    return [math.ceil(end / (period / 2)) - math.ceil(start / (period / 2))
            for period in PERIODS]


def marks(drawing, colour):
    """How many separate marks of the colour an SVG drawing holds: its paths filled with the
    colour, those whose boxes touch counted as one."""
    boxes = []
    for style, outline in re.findall(r'<path style="([^"]*)" d="([^"]*)"', drawing):
        fill = re.search(r"fill:rgb\(([\d.]+)%,([\d.]+)%,([\d.]+)%\)", style)
        if fill is None or tuple(round(float(part) * 2.55) for part in fill.groups()) != colour:
            continue
        numbers = [float(number) for number in re.findall(r"-?[\d.]+", outline)]
        boxes.append((min(numbers[0::2]), min(numbers[1::2]), max(numbers[0::2]),
                      max(numbers[1::2])))
    group = list(range(len(boxes)))

    def root(i):
        while group[i] != i:
            i = group[i]
        return i

    for i, (left, top, right, bottom) in enumerate(boxes):
        for j in range(i):
            other = boxes[j]
            if (left <= other[2] + 0.5 and other[0] <= right + 0.5 and top <= other[3] + 0.5
                    and other[1] <= bottom + 0.5):
                group[root(i)] = root(j)
    return len({root(i) for i in range(len(boxes))})


def tool(*arguments):
    result = subprocess.run(arguments, capture_output=True, timeout=60)
    assert result.returncode == 0, (arguments, result.stderr.decode())
    return result.stdout.decode("utf-8")


def render(folder, *arguments):
    path = os.path.join(folder, "chart.pdf")
    result = subprocess.run([KVARELON, "render", *arguments, "--output", path],
                            capture_output=True, timeout=60)
    assert result.returncode == 0, result.stderr.decode()
    return path


def words(path):
    """The words pdftotext finds, with their boxes."""
    text = tool("pdftotext", "-bbox", path, "-")
    tree = ElementTree.fromstring(re.sub(r"<!DOCTYPE[^>]*>", "", text))
    found = []
    for word in tree.iter("{http://www.w3.org/1999/xhtml}word"):
        box = [float(word.get(key)) for key in ("xMin", "yMin", "xMax", "yMax")]
        found.append((word.text, box))
    return found


def check_page(test, path, expected_words, least_paths):
    info = tool("pdfinfo", path)
    test.assertRegex(info, r"Pages:\s+1\n")
    size = re.search(r"Page size:\s+([\d.]+) x ([\d.]+) pts", info)
    test.assertAlmostEqual(float(size.group(1)), A4_WIDTH, delta=1)
    test.assertAlmostEqual(float(size.group(2)), A4_HEIGHT, delta=1)
    test.assertRegex(info, r"Page rot:\s+0\n")

    found = words(path)
    texts = [text for text, _ in found]
    for expected in expected_words:
        test.assertIn(expected, texts)
    # Every word starts inside the printable area (the picture's edge clips the drawing of a
    # word that runs over it, not its text); the picture fills the area's width (fitted, not
    # drawn at the screen's size, which would cover three quarters of it).
    for text, (left, top, right, bottom) in found:
        test.assertGreaterEqual(left, MARGIN - 1, text)
        test.assertLess(left, A4_WIDTH - MARGIN, text)
        test.assertGreaterEqual(top, MARGIN - 1, text)
        test.assertLess(top, A4_HEIGHT - MARGIN, text)
    span = max(box[2] for _, box in found) - min(box[0] for _, box in found)
    test.assertGreater(span, 0.9 * (A4_WIDTH - 2 * MARGIN))

    # Vectors: no image anywhere, and many filled paths.
    images = tool("pdfimages", "-list", path).strip().splitlines()
    test.assertEqual(len(images), 2, images)  # the two header lines only
    with tempfile.TemporaryDirectory() as folder:
        svg = os.path.join(folder, "page.svg")
        tool("pdftocairo", "-svg", path, svg)
        with open(svg, encoding="utf-8") as file:
            drawing = file.read()
    test.assertNotIn("<image", drawing)
    test.assertGreaterEqual(drawing.count("<path"), least_paths)
    return drawing


class RenderPdfTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.folder.cleanup()

    def test_charts_on_an_a4_landscape_page(self):
        # (arguments, words that must be extractable)
        cases = [
            (["bio", "--birth", "15.03.1980", "--hour", "10", "--name", "Клён", "--year",
              "2009"],
             ["Биоритмы", "Клён", "15.3.1980г__10ч", "2009г.", "январь", "декабрь",
              "-физич.", "-эмоц.", "-интел."]),
            (["bio", "--birth", "01.01.2000", "--name", "Ива", "--year", "2024", "--cell",
              "40x60", "--palette", "dark"],
             ["Ива", "1.1.2000г__12ч", "2024г.", "январь", "-физич."]),
            (["compat", "--birth1", "15.03.1980", "--hour1", "10", "--name1", "Клён",
              "--birth2", "02.11.1982", "--hour2", "18", "--name2", "Дуб", "--year", "2009",
              "--cell", "12x18"],
             ["Клён", "Дуб", "15.3.1980г__10ч", "2.11.1982г__18ч", "январь", "декабрь"]),
        ]
        for arguments, expected in cases:
            with self.subTest(arguments=" ".join(arguments)):
                path = render(self.folder.name, *arguments)
                drawing = check_page(self, path, expected, 200)
                if arguments[0] == "bio":
                    # A flag of the rhythm's colour on each point of the year, and the square
                    # of the legend.
                    pairs = dict(zip(arguments[1::2], arguments[2::2]))
                    points = critical_points(pairs["--birth"], int(pairs.get("--hour", 12)),
                                             int(pairs["--year"]))
                    # A year holds 30 or 31 physical, 25 or 26 emotional and 22 or 23
                    # intellectual points.
                    self.assertIn(points[0], (30, 31))
                    self.assertIn(points[1], (25, 26))
                    self.assertIn(points[2], (22, 23))
                    colours = RHYTHM_COLOURS[pairs.get("--palette", "normal")]
                    for colour, count in zip(colours, points):
                        self.assertEqual(marks(drawing, colour), count + 1, colour)


if __name__ == "__main__":
    KVARELON = sys.argv.pop(1)
    unittest.main(verbosity=2)
