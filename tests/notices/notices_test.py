#!/usr/bin/python3
"""The page's two notices, made from the package's copyright file: nothing lost, nothing twice.

usage: notices_test.py --split web/split_notices.py --copyright packaging/copyright
"""
import argparse
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest

ARGS = None

# A small copyright file with a stanza of the page's core, one of the reader's, a licence both
# name, one only the reader's stanza names, and one nobody names.
FIXTURE = """\
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: sample

Files: *
Copyright: 2026 the sample authors
License: Shared

Files: usr/include/core/*
Copyright: 2020 A Core Author
License: Shared or Core-Only
Comment:
 A library compiled into wwcore.wasm.

Files: usr/share/fonts/sample/font.ttf
Copyright: 2021 A Font Author
License: Shared and Font-Only
Comment:
 Its letters are drawn for the classifier, whose weights are compiled into
 the page's reader module. No font file is shipped.

License: Shared
 The shared terms.

License: Core-Only
 The core's terms.

License: Font-Only
 The font's terms.

License: Unused
 Terms nobody names.
"""


def paragraphs(text):
    return [p for p in re.split(r"\n[ \t]*\n", text.strip("\n")) if p]


def first_field(paragraph, name):
    match = re.search(rf"^{name}:[ \t]*(.*)$", paragraph, re.MULTILINE)
    return match.group(1).strip() if match else None


def split(text):
    """Runs the build's split on a copyright text and gives (page, reader) as paragraphs."""
    with tempfile.TemporaryDirectory(prefix="ww-notices-") as folder:
        folder = pathlib.Path(folder)
        source, page, reader = (folder / name for name in
                                ("copyright", "copyright.txt", "copyright-reader.txt"))
        source.write_text(text, encoding="utf-8")
        subprocess.run([sys.executable, str(ARGS.split), str(source), str(page), str(reader)],
                       check=True)
        return (paragraphs(page.read_text(encoding="utf-8")),
                paragraphs(reader.read_text(encoding="utf-8")))


class Split:
    """The checks that hold for any copyright file."""
    text = None

    @classmethod
    def setUpClass(cls):
        cls.original = paragraphs(cls.text)
        cls.page, cls.reader = split(cls.text)

    def stanzas(self, side):
        return [p for p in side[1:] if first_field(p, "Files") is not None]

    def test_the_page_header_keeps_the_package_header_and_names_the_reader_file(self):
        original = self.original[0].splitlines()
        added, kept = [], iter(original)
        expected = next(kept, None)
        for line in self.page[0].splitlines():
            if line == expected:
                expected = next(kept, None)
            else:
                added.append(line)
        self.assertIsNone(expected, self.page[0])  # every line of the header, in order
        self.assertIn("copyright-reader.txt", " ".join(added).replace("\n", " "))
        self.assertTrue(all(line[:1].isspace() or line == "Comment:" for line in added), added)
        self.assertTrue(self.reader[0].startswith("Format: "), self.reader[0])
        self.assertIn("copyright.txt", self.reader[0])

    def test_every_paragraph_is_in_one_file_and_only_shared_licences_in_both(self):
        both = self.page[1:] + self.reader[1:]
        for paragraph in self.original[1:]:
            with self.subTest(paragraph=paragraph.splitlines()[0]):
                count = both.count(paragraph)
                if count == 2:  # a licence named on both sides: each file reads whole
                    self.assertIsNone(first_field(paragraph, "Files"))
                    self.assertIn(paragraph, self.page)
                    self.assertIn(paragraph, self.reader)
                else:
                    self.assertEqual(count, 1)
        for paragraph in both:
            with self.subTest(made=paragraph.splitlines()[0]):
                self.assertIn(paragraph, self.original)  # nothing made up beside the headers

    def test_every_licence_a_stanza_names_is_in_its_file(self):
        for side in (self.page, self.reader):
            given = {first_field(p, "License") for p in side[1:]
                     if first_field(p, "Files") is None}
            for stanza in self.stanzas(side):
                expression = first_field(stanza, "License")
                carries_text = bool(re.search(r"^License:.*\n ", stanza, re.MULTILINE))
                for name in re.split(r",?\s+(?:or|and)\s+", expression):
                    with self.subTest(stanza=stanza.splitlines()[0], licence=name):
                        self.assertTrue(carries_text or name in given)

    def test_the_reader_file_holds_only_what_the_reader_module_holds(self):
        for stanza in self.stanzas(self.reader):
            with self.subTest(stanza=stanza.splitlines()[0]):
                comment = stanza[stanza.index("\nComment:"):]
                self.assertIn("reader module", comment)
                self.assertNotIn("wwcore.wasm", comment)


class FixtureTest(Split, unittest.TestCase):
    text = FIXTURE

    def test_each_stanza_and_licence_lands_where_its_comment_and_names_say(self):
        where = {"Files: *": "page", "Files: usr/include/core/*": "page",
                 "Files: usr/share/fonts/sample/font.ttf": "reader",
                 "License: Core-Only": "page", "License: Font-Only": "reader",
                 "License: Unused": "page", "License: Shared": "both"}
        for first_line, side in where.items():
            with self.subTest(paragraph=first_line):
                in_page = any(p.splitlines()[0] == first_line for p in self.page[1:])
                in_reader = any(p.splitlines()[0] == first_line for p in self.reader[1:])
                self.assertEqual((in_page, in_reader),
                                 (side in ("page", "both"), side in ("reader", "both")))


class FixtureWithCommentTest(FixtureTest):
    """A header whose Comment is not its last field: the line naming the reader's file ends the
    Comment, not the field after it."""
    text = FIXTURE.replace("Upstream-Name: sample\n",
                           "Comment:\n A note of the authors.\nUpstream-Name: sample\n")

    def test_the_named_file_ends_the_comment(self):
        lines = self.page[0].splitlines()
        self.assertEqual(lines[-1], "Upstream-Name: sample")
        self.assertIn("copyright-reader.txt", lines[-2])


class PackageTest(Split, unittest.TestCase):
    """The package's own copyright file, as the page's folder gets it."""

    @classmethod
    def setUpClass(cls):
        cls.text = ARGS.copyright.read_text(encoding="utf-8")
        super().setUpClass()

    def test_the_fonts_go_with_the_reader(self):
        fonts = [p for p in self.original if (first_field(p, "Files") or "").startswith(
            "usr/share/fonts/")]
        self.assertTrue(fonts)
        for font in fonts:
            with self.subTest(font=font.splitlines()[0]):
                self.assertIn(font, self.reader)
                self.assertNotIn(font, self.page)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--split", required=True, type=pathlib.Path)
    parser.add_argument("--copyright", required=True, type=pathlib.Path)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest)
