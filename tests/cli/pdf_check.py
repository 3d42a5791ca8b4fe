#!/usr/bin/python3
"""PDF pages of `kvarelon render … --output FILE.pdf` read by poppler's own tools: page size,
text that can be extracted, vectors rather than a picture.

Usage: pdf_check.py KVARELON_EXECUTABLE
"""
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
                least = 200
                if arguments[0] == "bio":
                    # At least one path per critical-day flag.
                    pairs = dict(zip(arguments[1::2], arguments[2::2]))
                    critical = [KVARELON, "critical", "--csv"]
                    for option in ("--birth", "--hour", "--year"):
                        if option in pairs:
                            critical += [option, pairs[option]]
                    flags = tool(*critical).strip().splitlines()
                    self.assertGreater(len(flags), 70)
                    least = max(least, len(flags) - 1)
                check_page(self, path, expected, least)


if __name__ == "__main__":
    KVARELON = sys.argv.pop(1)
    unittest.main(verbosity=2)
