"""The page's 語呂合わせ in headless Chromium, held against the native wwpass: the pattern as a
player types it, the word marked where it sits, and a search that runs beside the page, says
that it is working, stops when asked and is not counted again for another language.

usage: /usr/bin/python3 search_page_test.py --page build/web/page \
           --wwpass build/release/src/cli/wwpass --axe page-tools/node_modules/axe-core/axe.min.js
"""

import argparse
import sys
import threading
import unittest

from selenium.webdriver.common.by import By

import page_test
from page_harness import Browser, PageServer, WwPass
from page_test import PolicyHandler, axe_violations, retype, searched

ARGS = None
WWPASS = None

AXE_TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"]
GAP = "\u3000"  # between the groups of letters a password is shown in
FROM_START = "1文字目からの3文字として読み、4文字目以降は「？」（どの文字でもよい）としました。"


def held_server(asked=None):
    """A server of the page that holds the search's worker back until the event it gives is set,
    so that a search stays at work for as long as a case needs; each path asked of it joins the
    list `asked`."""
    released = threading.Event()

    class HeldSearchHandler(PolicyHandler):
        def do_GET(self):  # noqa: N802 - the base class's name
            if asked is not None:
                asked.append(self.path.split("?")[0])
            if self.path.split("?")[0].endswith("/wwsearch-worker.js"):
                released.wait(60)
            try:
                super().do_GET()
            except (BrokenPipeError, ConnectionResetError):
                pass  # the worker that asked was ended by the search it ran being stopped

    return PageServer(ARGS.page, HeldSearchHandler), released


def open_search_tab(browser, url):
    browser.open(url)
    browser.click(browser.driver.find_element(By.ID, "Tab_PlayOnWords"))


def ask(browser, pattern, anywhere=False):
    """Types `pattern` as a player does and starts its search."""
    browser.click(browser.driver.find_element(By.ID, "Radio_Anywhere" if anywhere
                                              else "Radio_AtPosition"))
    retype(browser.labelled(page_pattern_caption(browser)), pattern)
    browser.click(browser.driver.find_element(By.ID, "Button_Search"))


def page_pattern_caption(browser):
    return browser.driver.find_element(By.ID, "Label_Pattern").text


def shown(browser):
    return {"count": browser.driver.find_element(By.ID, "Search_Count").text,
            "lines": browser.lines("Search_Lines"), "notes": browser.lines("Search_Notes")}


def native_count(*args):
    return WWPASS.run("search", "--count", "--json", *args)[0]["count"]


def busy_shown(browser):
    return browser.js("return !document.getElementById('Search_Busy').hidden")


# Records what the page asks of a worker, and every search call it makes of its own core.
RECORD_ASKING = """
  window.wwAsked = {worker: [], page: []};
  const post = Worker.prototype.postMessage;
  Worker.prototype.postMessage = function (message, transfer) {
    if (message.type !== undefined) {
      window.wwAsked.worker.push(message.type);
    }
    return post.call(this, message, transfer);
  };
  for (const name of ['searchCount', 'searchPage']) {
    const call = window.wwPage.core[name];
    window.wwPage.core[name] = (...args) => {
      window.wwAsked.page.push(name);
      return call(...args);
    };
  }"""


class PatternFieldTest(unittest.TestCase):
    """The pattern as a player types it: from an empty field, in kana or romaji, a word that is
    marked where it sits in each match."""

    @classmethod
    def setUpClass(cls):
        cls.server = PageServer(ARGS.page, PolicyHandler).__enter__()
        cls.browser = Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.__exit__(None, None, None)

    def setUp(self):
        open_search_tab(self.browser, self.server.url)

    def test_the_field_starts_empty_and_a_word_typed_after_a_tap_is_the_pattern(self):
        b = self.browser
        field = b.driver.find_element(By.ID, "Edit_Pattern")
        self.assertEqual(field.get_attribute("value"), "")
        self.assertEqual(field.get_attribute("placeholder"), "例：コナミ、konami、？で任意の文字")
        b.click(b.driver.find_element(By.ID, "Button_Search"))  # nothing typed yet
        searched(b)
        self.assertEqual(shown(b), {"count": "", "notes": [],
                                    "lines": ["パターンは1～14文字にしてください（0文字あります）。"]})
        b.click(field)  # a tap, wherever it lands
        field.send_keys("コナミ")
        self.assertEqual(field.get_attribute("value"), "コナミ")
        b.click(b.driver.find_element(By.ID, "Button_Search"))
        searched(b)
        self.assertEqual(shown(b), {"count": f"{native_count('コナミ？？？？？？？？？？？'):,} 件",
                                    "lines": [], "notes": [FROM_START]})

    def test_romaji_is_read_as_the_password_field_reads_it(self):
        cases = [
            ("konami", False, ["コナミ？？？？？？？？？？？"], [FROM_START]),
            ("KoNaMi", True, ["--anywhere", "コナミ"], []),
            ("nana", True, ["--anywhere", "ナナ"], []),
            ("iwaiwaiwaiwaiwa????", False, ["イワイワイワイワイワ？？？？"], []),
        ]
        for pattern, anywhere, native, notes in cases:
            with self.subTest(pattern):
                ask(self.browser, pattern, anywhere)
                searched(self.browser)
                self.assertEqual(shown(self.browser), {
                    "count": f"{native_count(*native):,} 件", "lines": [], "notes": notes})

    def test_a_word_found_anywhere_is_marked_where_it_first_stands(self):
        b = self.browser
        # The last across the space between two groups of letters.
        for word, typed in (("コナミ", "konami"), ("ナナ", "ナナ"),
                            ("？？？？？？コナミ", "??????konami")):
            with self.subTest(word):
                ask(b, typed, anywhere=True)
                searched(b)
                matches = b.js("""
                    return [...document.querySelectorAll('#Search_List .password')].map((p) => {
                      const mark = p.querySelector('mark');
                      const before = mark === null ? null : [...p.childNodes].slice(
                          0, [...p.childNodes].indexOf(mark)).map((n) => n.textContent).join('');
                      return {text: p.textContent, marks: p.querySelectorAll('mark').length,
                              before, mark: mark && mark.textContent};
                    });""")
                listed = WWPASS.run("search", "--anywhere", "--json", "--limit", "20", word)[:-1]
                self.assertEqual([m["text"] for m in matches], [m["display"] for m in listed])
                for match in matches:
                    letters = match["text"].replace(GAP, "")
                    self.assertEqual(match["marks"], 1, match)
                    self.assertEqual(len(match["mark"].replace(GAP, "")), len(word), match)
                    self.assertFalse(match["mark"].startswith(GAP) or match["mark"].endswith(GAP))
                    self.assertEqual(len(match["before"].replace(GAP, "")),
                                     first_place(letters, word), match)
        # A pattern at its positions marks nothing.
        ask(b, "コナミ")
        searched(b)
        self.assertEqual(b.js("return document.querySelectorAll('#Search_List mark').length"), 0)
        self.assertGreater(len(b.driver.find_elements(By.CSS_SELECTOR, "#Search_List li")), 0)


class PatternPadTest(unittest.TestCase):
    """The letter pad writes into the pattern as it writes into the password field."""

    def test_the_pad_opens_under_the_pattern_and_types_its_letters(self):
        browser = Browser()
        self.addCleanup(browser.close)
        with PageServer(ARGS.page, PolicyHandler) as server:
            open_search_tab(browser, server.url)
            password = browser.driver.find_element(By.ID, "Edit_Password").get_attribute("value")
            toggle = browser.driver.find_element(By.ID, "Button_PatternPad")
            browser.click(toggle)
            self.assertEqual(toggle.get_attribute("aria-expanded"), "true")
            # Under the pattern's row, in the tab, where the letters it types go.
            self.assertTrue(browser.js(
                "return document.querySelector('#TabSheet_PlayOnWords .pattern-row')"
                ".nextElementSibling === document.getElementById('LetterPad')"))
            for letter, position in (("コ", "1文字目"), ("ナ", "2文字目"), ("ミ", "3文字目")):
                self.assertTrue(browser.driver.find_element(By.ID, "LetterPad_Position").text
                                .startswith(position))
                keys = browser.driver.find_elements(By.CSS_SELECTOR, "#LetterPad_Keys button")
                browser.click(next(key for key in keys if key.text == letter))
            pattern = browser.driver.find_element(By.ID, "Edit_Pattern")
            self.assertEqual(pattern.get_attribute("value"), "コナミ")
            self.assertEqual(browser.driver.find_element(By.ID, "Edit_Password")
                             .get_attribute("value"), password)
            browser.click(browser.driver.find_element(By.ID, "Button_Search"))
            searched(browser)
            self.assertEqual(shown(browser)["count"],
                             f"{native_count('コナミ？？？？？？？？？？？'):,} 件")
            # The password field's own toggle takes the pad back to it.
            browser.click(browser.driver.find_element(By.ID, "Button_LetterPad"))
            self.assertTrue(browser.js(
                "return document.getElementById('LetterPad').closest('.common') !== null"))
            self.assertEqual(toggle.get_attribute("aria-expanded"), "false")


def first_place(letters, word):
    """Where `word` first stands in `letters` at a place its letters may take ("？" any letter):
    ナ and ミ stand anywhere, but コ only at odd positions, ン only at even ones."""
    odd = set("アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミ")
    even = set("ソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲン")
    for at in range(len(letters) - len(word) + 1):
        if all(letter == "？" or (letter == letters[at + i] and
                                 letter in (odd if (at + i) % 2 == 0 else even))
               for i, letter in enumerate(word)):
            return at
    return -1


class SearchAtWorkTest(unittest.TestCase):
    """A search runs beside the page: the page stays free, says after a moment that it is
    working, and stops it for 中止, a new search or another tab."""

    def setUp(self):
        self.asked = []
        self.server, self.released = held_server(self.asked)
        self.server.__enter__()
        self.addCleanup(self.server.__exit__, None, None, None)
        self.addCleanup(self.released.set)  # before the server stops: no request left held
        self.browser = Browser()
        self.addCleanup(self.browser.close)

    def test_a_search_says_it_is_working_and_stops_when_asked(self):
        b = self.browser
        open_search_tab(b, self.server.url)
        ask(b, "konami")
        b.wait(lambda d: busy_shown(b))
        self.assertEqual(b.driver.find_element(By.ID, "Search_Busy").get_attribute("role"),
                         "status")
        # The page answers while the search is at work.
        self.assertEqual(b.js("return 6 * 7"), 42)
        b.click(b.button("中止"))
        self.assertFalse(busy_shown(b))
        self.assertEqual(shown(b)["count"], "検索を中止しました。")
        self.assertIsNone(b.driver.find_element(By.ID, "Search_List").get_attribute("aria-busy"))
        # The next search runs on a worker of its own; its count, not the stop, is then
        # what a language switch words again.
        self.released.set()
        ask(b, "konami")
        searched(b)
        count = native_count("コナミ？？？？？？？？？？？")
        self.assertEqual(shown(b)["count"], f"{count:,} 件")
        b.click(b.button("English"))
        searched(b)
        self.assertEqual(shown(b)["count"], f"{count:,} found")

    def test_another_tab_or_a_new_search_stops_the_one_at_work(self):
        b = self.browser
        open_search_tab(b, self.server.url)
        ask(b, "konami", anywhere=True)
        b.wait(lambda d: busy_shown(b))
        b.click(b.driver.find_element(By.ID, "Tab_Analysis"))
        b.click(b.driver.find_element(By.ID, "Tab_PlayOnWords"))
        self.assertFalse(busy_shown(b))
        self.assertEqual(shown(b)["count"], "検索を中止しました。")
        ask(b, "konami", anywhere=True)
        b.wait(lambda d: busy_shown(b))
        ask(b, "nana", anywhere=True)  # while the first is at work
        self.released.set()
        searched(b)
        self.assertEqual(shown(b)["count"], f"{native_count('--anywhere', 'ナナ'):,} 件")
        self.assertFalse(busy_shown(b))

    def test_the_page_does_not_count_on_its_own_thread(self):
        self.released.set()
        b = self.browser
        open_search_tab(b, self.server.url)
        # A visit that searches nothing fetches nothing of the search.
        self.assertNotIn("/wwsearch-worker.js", self.asked)
        b.js(RECORD_ASKING)
        ask(b, "ナナ", anywhere=True)
        searched(b)
        self.assertEqual(shown(b)["count"], f"{native_count('--anywhere', 'ナナ'):,} 件")
        self.assertEqual(b.js("return window.wwAsked"),
                         {"worker": ["searchCount", "searchPage"], "page": []})
        self.assertIn("/wwsearch-worker.js", self.asked)

    def test_being_at_work_passes_axe_in_both_schemes_and_widths(self):
        b = self.browser
        for scheme in ("dark", "light"):
            b.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                "features": [{"name": "prefers-color-scheme", "value": scheme}]})
            for width, height in ((390, 844), (1280, 900)):
                with self.subTest(scheme=scheme, width=width):
                    b.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                        "width": width, "height": height, "deviceScaleFactor": 1,
                        "mobile": width < 760})
                    open_search_tab(b, self.server.url)
                    ask(b, "konami", anywhere=True)
                    b.wait(lambda d: busy_shown(b))
                    self.assertEqual(axe_violations(b, AXE_TAGS), [])


class WithoutWorkerHandler(PolicyHandler):
    """Serves the page as a host that has lost the search's worker, or a network gone before it
    came."""

    def do_GET(self):  # noqa: N802 - the base class's name
        if self.path.split("?")[0].endswith("/wwsearch-worker.js"):
            self.send_error(404)
            return
        super().do_GET()


class WithoutWorkerTest(unittest.TestCase):
    """A search whose worker does not come is answered by the page's own core."""

    def test_a_search_is_answered_without_its_worker(self):
        browser = Browser()
        self.addCleanup(browser.close)
        with PageServer(ARGS.page, WithoutWorkerHandler) as server:
            open_search_tab(browser, server.url)
            for typed, native in (("konami", ["--anywhere", "コナミ"]),
                                  ("nana", ["--anywhere", "ナナ"])):
                with self.subTest(typed):
                    ask(browser, typed, anywhere=True)
                    searched(browser)
                    self.assertEqual(shown(browser), {"count": f"{native_count(*native):,} 件",
                                                      "lines": [], "notes": []})


class LanguageSwitchTest(unittest.TestCase):
    """A search shown in one language is shown in the other with its count kept: only its words
    are asked again."""

    def test_a_language_switch_rewords_without_counting_again(self):
        browser = Browser()
        self.addCleanup(browser.close)
        with PageServer(ARGS.page, PolicyHandler) as server:
            open_search_tab(browser, server.url)
            browser.js(RECORD_ASKING)
            ask(browser, "コナミ", anywhere=True)
            searched(browser)
            count = native_count("--anywhere", "コナミ")
            self.assertEqual(shown(browser)["count"], f"{count:,} 件")
            listed = WWPASS.run("--lang", "en", "search", "--anywhere", "--json", "--limit",
                                "1", "コナミ")[0]
            for language, caption, found in (("English", "Pattern", f"{count:,} found"),
                                             ("日本語", "パターン", f"{count:,} 件")):
                with self.subTest(language):
                    browser.js("window.wwAsked.worker = []")
                    browser.click(browser.button(language))
                    searched(browser)
                    self.assertEqual(page_pattern_caption(browser), caption)
                    self.assertEqual(shown(browser)["count"], found)
                    self.assertEqual(browser.js("return window.wwAsked"),
                                     {"worker": ["searchPage"], "page": []})
                    meta = browser.driver.find_element(By.CSS_SELECTOR, "#Search_List .meta")
                    self.assertEqual(meta.text.split("・")[0].split(",")[0],
                                     {"English": f"encryption {listed['encryption']}",
                                      "日本語": f"暗号化 {listed['encryption']}"}[language])


def main():
    global ARGS, WWPASS
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--wwpass", required=True)
    parser.add_argument("--axe", required=True, help="axe.min.js of the pinned axe-core")
    ARGS, rest = parser.parse_known_args()
    page_test.ARGS = ARGS  # the helpers borrowed from the page's cases read it
    WWPASS = WwPass(ARGS.wwpass)
    program = unittest.main(argv=[sys.argv[0], *rest], exit=False, verbosity=2)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
