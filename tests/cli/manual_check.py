#!/usr/bin/python3
"""The manual page against the program's own help: every command that `kvarelon --help` names,
every option and value that a command's --help lists and every column of the CSV it
describes are in the manual page as man(1) shows it, under that command.

Usage: manual_check.py KVARELON_EXECUTABLE MANUAL_PAGE
"""
import os
import re
import subprocess
import sys
import unittest

KVARELON = None
PAGE = None


def help_text(*arguments):
    environment = {name: value for name, value in os.environ.items()
                   if name not in ("DISPLAY", "WAYLAND_DISPLAY")}
    result = subprocess.run([KVARELON, *arguments, "--help"], capture_output=True, timeout=60,
                            env=environment)
    assert result.returncode == 0, result.stderr.decode()
    return result.stdout.decode("utf-8")


def rendered_page():
    """The page as man shows it, on lines too long to be broken or hyphenated."""
    result = subprocess.run(["man", "-E", "UTF-8", "-l", PAGE], capture_output=True, timeout=60,
                            env=dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="1000",
                                     MAN_KEEP_FORMATTING=""))
    assert result.returncode == 0, result.stderr.decode()
    return result.stdout.decode("utf-8")


def section(page, heading, level):
    """The text under a heading: a section (level 0, "COMMANDS") or a subsection (level 3,
    "   critical"), up to the next heading of the same level or above; None without one."""
    lines = page.splitlines()
    start = None
    for number, line in enumerate(lines):
        if start is None:
            if line == " " * level + heading:
                start = number + 1
        elif re.match(r"^ {0,%d}\S" % level, line):
            return "\n".join(lines[start:number])
    return None if start is None else "\n".join(lines[start:])


class ManualPageTest(unittest.TestCase):
    def setUp(self):
        self.page = rendered_page()
        self.commands_section = section(self.page, "COMMANDS", 0)
        self.assertIsNotNone(self.commands_section, "the page has no COMMANDS")

    def commands(self):
        found = re.findall(r"^  kvarelon ([a-z]+) \.\.\.", help_text(), re.MULTILINE)
        self.assertGreaterEqual(len(found), 3)
        return found

    def test_every_option_value_and_column_is_in_the_page(self):
        for command in self.commands():
            # The command's own part of the page: its subsection, or else all the commands'.
            text = section(self.page, command, 3) or self.commands_section
            # "render --help" tells of the kinds of chart, "render bio --help" of the options.
            helps = ([help_text(command, kind) for kind in ("bio", "compat")]
                     if command == "render" else [help_text(command)])
            for text_of_help in helps:
                options = set(re.findall(r"(?<![\w-])--?[a-z][a-z0-9-]*", text_of_help))
                options -= {"-"}
                self.assertIn("--help", options)
                values = set()
                for value in re.findall(r"--[a-z0-9-]+ ([a-z]+(?:\|[a-z]+)+)", text_of_help):
                    values.update(value.split("|"))
                columns = set()
                for header in re.findall(r"\b[a-z_]+(?:,[a-z_]+){3,}\b", text_of_help):
                    columns.update(header.split(","))
                for word in sorted(options | values | columns):
                    with self.subTest(command=command, word=word):
                        self.assertRegex(text, r"(?<![\w-])" + re.escape(word) + r"(?![\w-])")
            with self.subTest(command=command):
                self.assertRegex(self.page.split("SYNOPSIS", 1)[1].split("DESCRIPTION", 1)[0],
                                 r"kvarelon " + command + r"\b")

    def test_the_general_options_are_in_the_synopsis(self):
        synopsis = self.page.split("SYNOPSIS", 1)[1].split("DESCRIPTION", 1)[0]
        for option in ("--help", "--version"):
            self.assertIn(option, synopsis)


if __name__ == "__main__":
    KVARELON, PAGE = sys.argv[1:3]
    unittest.main(argv=[sys.argv[0], *sys.argv[3:]], verbosity=2)
