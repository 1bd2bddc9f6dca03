"""Typing and pasting into the page's password field, in headless Chromium: romaji key by key,
separators in pasted text, Enter after a part password, characters that are no letters, the
English wording, and texts far longer than the field.

usage: /usr/bin/python3 typing_page_test.py --page build/web/page
           --wwpass build/release/src/cli/wwpass --axe .../axe.min.js
"""

import argparse
import subprocess
import sys
import unittest

from selenium.webdriver.common.keys import Keys

import page_test
from page_harness import WWPASS_ENVIRONMENT, Browser, PageServer
from page_test import REAL, axe_violations, display, leave_field, note, retype, verdict

AXE_TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"]
ROMAJI = "chiromiwochiwonochiinhochitero"

WWPASS = None  # the native wwpass the page must agree with


def search_refusal(pattern):
    """The lines with which wwpass search refuses a pattern."""
    result = subprocess.run([WWPASS, "search", "--", pattern], capture_output=True, text=True,
                            encoding="utf-8", check=False, env=WWPASS_ENVIRONMENT)
    return [line.strip() for line in result.stderr.splitlines()]


def paste(browser, text):
    """Puts text at the caret as a paste or an input method does, whatever characters it holds
    (the driver's keys reach no character beyond the Basic Multilingual Plane, and a tab or a
    line break as keys would move the focus or press Enter)."""
    browser.driver.execute_cdp_cmd("Input.insertText", {"text": text})


def romaji_line(browser):
    return note(browser, "Password_Romaji")


class TypingCase(page_test.FreshPageCase):
    """Each case on a freshly opened page with an empty password field in focus."""

    def setUp(self):
        super().setUp()
        self.typed = self.field()
        retype(self.typed, "")

    def analyze_with_enter(self):
        self.typed.send_keys(Keys.ENTER)


class RomajiKeyByKeyTest(TypingCase):

    def test_a_consonant_waiting_for_its_vowel_is_no_letter_and_no_error(self):
        b = page_test.BROWSER
        counts = []
        for end in range(1, len(ROMAJI) + 1):
            self.typed.send_keys(ROMAJI[end - 1])
            text, level, _ = verdict(b)
            with self.subTest(typed=ROMAJI[:end]):
                self.assertNotIn("？", text)
                self.assertNotIn("error", level)
                self.assertNotIn("error", b.classes("Edit_Password"))
                self.assertNotIn("エラー 2", b.js(
                    "return document.getElementById('Lines_Summary').textContent"))
                counts.append(b.js("return document.querySelectorAll("
                                   "'#Anatomy_Strip button[data-position]').length"))
        self.assertEqual(counts, sorted(counts))  # the letters only ever grow
        self.assertEqual(verdict(b)[:2], ("このパスワードは使えます。", {"ok"}))
        self.assertEqual(self.typed.get_attribute("value"), ROMAJI)  # kept while typing

    def test_the_count_speaks_only_of_what_was_read(self):
        for typed, to_go in (("c", 14), ("ch", 14), ("chi", 13), ("chiromiw", 11),
                             ("chiromiwochiwon", 8), ("chiromiwochiwonochiin", 4)):
            with self.subTest(typed=typed):
                retype(self.typed, typed)
                self.assertEqual(verdict(page_test.BROWSER)[:2],
                                 (f"あと {to_go} 文字です。", {"pending"}))

    def test_enter_keeps_an_unfinished_syllable_to_be_typed_on_and_says_so(self):
        b = page_test.BROWSER
        retype(self.typed, "chiromiw")
        self.analyze_with_enter()
        self.assertEqual(self.typed.get_attribute("value"), "チロミw")
        self.assertEqual(note(b, "Password_Note"), "最後の「w」は、母音が続くまで文字になりません。")
        self.typed.send_keys("ochi")
        self.assertEqual(verdict(b)[:2], ("あと 9 文字です。", {"pending"}))


class PastedSeparatorsTest(TypingCase):

    def test_tabs_line_breaks_hyphens_slashes_dots_and_commas_keep_groups_apart(self):
        b = page_test.BROWSER
        for pasted in ("チロミヲチ\tヲノチイン\nホチテロ", "チロミヲチ-ヲノチイン-ホチテロ",
                       "チロミヲチ/ヲノチイン/ホチテロ", "チロミヲチ.ヲノチイン.ホチテロ",
                       "チロミヲチ,ヲノチイン,ホチテロ", "chiromiwochi-wonochiin-hochitero"):
            with self.subTest(pasted=pasted):
                retype(self.typed, "")
                paste(b, pasted)
                self.assertEqual(verdict(b)[:2], ("このパスワードは使えます。", {"ok"}))
                self.assertEqual(note(b, "Password_Note"), "")  # nothing pushed out
                leave_field(b)
                self.assertEqual(self.typed.get_attribute("value"), display(REAL))


class PartPasswordTest(TypingCase):

    def test_enter_after_a_part_password_puts_no_spaces_before_the_next_letter(self):
        for part, shown in (("チロ", "チロ"), ("チロミヲチ", "チロミヲチ"),
                            ("ちろみをちをの", "チロミヲチ\u3000ヲノ")):
            with self.subTest(part=part):
                retype(self.typed, part)
                self.analyze_with_enter()
                self.assertEqual(self.typed.get_attribute("value"), shown)
                self.typed.send_keys("ミ")
                self.assertEqual(self.typed.get_attribute("value"), shown + "ミ")


class NoLetterTest(TypingCase):

    def test_a_character_without_a_letter_is_named_as_typed_as_the_search_names_it(self):
        b = page_test.BROWSER
        paste(b, "チ😀")
        line = "2文字目の「😀」はパスワードの文字ではありません。"
        self.assertEqual(verdict(b)[:2], ("あと 12 文字です。" + line, {"error"}))
        self.assertIn(line, search_refusal("チ😀????????????"))


class EnglishWordingTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.browser = Browser(language="en-US")
        cls.addClassCleanup(cls.browser.close)

    def setUp(self):
        self.browser.open(page_test.SERVER.url)
        self.typed = self.browser.labelled("Password")

    def test_sentences_of_one_message_are_apart_and_the_romaji_is_a_reading(self):
        retype(self.typed, "チア")
        self.assertEqual(verdict(self.browser)[0],
                         "12 letters to go. Letter 2 \u201Cア\u201D does not belong there: even "
                         "places take ソ～ン.")
        retype(self.typed, REAL)
        self.assertEqual(romaji_line(self.browser),
                         "Reading: chiromiwochi wonochiin hochitero")

    def test_an_unfinished_syllable_and_a_character_without_a_letter_in_english(self):
        retype(self.typed, "chiromiw")
        self.typed.send_keys(Keys.ENTER)
        self.assertEqual(note(self.browser, "Password_Note"),
                         "\u201Cw\u201D at the end is no letter until its vowel follows.")
        retype(self.typed, "")
        paste(self.browser, "チ😀")
        self.assertEqual(verdict(self.browser)[0],
                         "12 letters to go. Character 2 \u201C😀\u201D is not a password letter.")


class LongTextTest(unittest.TestCase):
    """A text far longer than the field is read as far as the field holds it, at once."""

    def setUp(self):
        self.browser = page_test.BROWSER

    def test_a_share_link_of_a_million_letters_opens_with_what_fits_and_says_so(self):
        long_text = ROMAJI * 40000  # 1.2 million letters, under the browser's limit of an address
        self.browser.open(page_test.SERVER.url + "#p=" + long_text)
        field = self.browser.labelled("パスワード")
        self.assertEqual(field.get_attribute("value"), display(REAL))
        self.assertEqual(note(self.browser, "Password_Note"),
                         "パスワード欄に入るのは64バイトまでです。それより後は読んでいません。")
        self.assertEqual(axe_violations(self.browser, AXE_TAGS), [])


class UnreadTextAccessibilityTest(TypingCase):
    """What the field says it did not read stays within axe-core's rules."""

    def test_what_a_reading_says_of_unread_text_passes_axe(self):
        b = page_test.BROWSER
        field = self.typed
        paste(b, "チ😀ロ-ミ")
        self.assertIn("パスワードの文字ではありません", verdict(b)[0])
        retype(field, "chiromiw")
        field.send_keys(Keys.ENTER)
        self.assertNotEqual(note(b, "Password_Note"), "")
        self.assertEqual(axe_violations(b, AXE_TAGS), [])


def main():
    global WWPASS
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--wwpass", required=True)
    parser.add_argument("--axe", required=True, help="axe.min.js of the pinned axe-core")
    args, rest = parser.parse_known_args()
    page_test.ARGS = args
    WWPASS = args.wwpass
    with PageServer(args.page) as server:
        page_test.SERVER = server
        page_test.BROWSER = Browser()
        try:
            program = unittest.main(argv=[sys.argv[0], *rest], exit=False, verbosity=2)
        finally:
            page_test.BROWSER.close()
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
