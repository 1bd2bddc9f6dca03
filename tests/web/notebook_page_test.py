"""The password notebook of the web page in headless Chromium, held against the native wwpass:
what storage gives back, long notebooks, plain lists of passwords, and a page whose core came
from another build.

usage: /usr/bin/python3 notebook_page_test.py --page build/web/page
           --wwpass build/release/src/cli/wwpass --axe axe.min.js
"""

import argparse
import json
import os
import pathlib
import shutil
import sys
import tempfile
import threading
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import page_test
from page_harness import PageServer, WwPass
from page_test import (MISREAD, REAL, axe_violations, catalogue_words, display, focused,
                       fresh_browser, hiragana, note, notebook_shown, recording_policy_handler,
                       retype, visible)

ARGS = None
SERVER = None
WWPASS = None

AXE_TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"]
WHEN = "2026-01-02T03:04:05.000Z"


def open_notebook(browser, url):
    browser.open(url)
    browser.click(browser.driver.find_element(By.ID, "Tab_Notebook"))


def store(browser, value):
    browser.js("localStorage.setItem('wwanalyzer.notebook', arguments[0])", json.dumps(value))


def stored(browser):
    return json.loads(browser.js("return localStorage.getItem('wwanalyzer.notebook')"))


def shown_rows(browser):
    """Each entry drawn: label, password, summary line and mark."""
    return browser.js("""
        return Array.from(document.querySelectorAll('#Notebook_List li'), (item) => [
          item.querySelector('.label').textContent,
          item.querySelector('.password').textContent,
          item.querySelector('.meta').textContent,
          (item.querySelector('.mark') || {textContent: ''}).textContent]);""")


def remove(browser, label):
    browser.click(browser.driver.find_element(
        By.XPATH, f"//ol[@id='Notebook_List']/li[.//span[@class='label' and "
                  f"normalize-space()='{label}']]//button[@data-action='remove']"))


class StoredNotebookTest(unittest.TestCase):
    """What the browser's storage gives back is read as strictly as a file: every entry drawn
    shows its own password, name and state, and what is no entry is kept, never shown."""

    def setUp(self):
        self.browser = fresh_browser()
        self.addCleanup(self.browser.close)
        self.browser.open(SERVER.url)

    def test_entries_without_an_id_or_with_a_line_end_show_their_own_password_and_state(self):
        b = self.browser
        made = WWPASS.fabricate(page_test.MIDGAME)
        broken = MISREAD[:7] + "\n" + MISREAD[7:]
        unreadable = ["not an entry", {"id": "z", "password": REAL, "label": "", "savedAt": WHEN},
                      {"id": "w", "password": 14, "label": "番号", "savedAt": WHEN}]
        store(b, {"version": 1, "entries": [
            {"password": REAL, "label": "江戸", "savedAt": "2026-01-01T00:00:00.000Z"},
            {"id": "x", "password": broken, "label": "読みかけ", "savedAt": "2026-01-02T00:00:00Z"},
            unreadable[0],
            {"id": "x", "password": made["password"], "label": "弾丸",
             "savedAt": "2026-01-03T00:00:00.000Z"},
            *unreadable[1:],
        ]})
        b.open(SERVER.url)
        b.js("window.wwErrors = [];"
             "window.addEventListener('error', (e) => window.wwErrors.push(e.message));")
        b.click(b.driver.find_element(By.ID, "Tab_Notebook"))
        self.assertEqual(b.js("return window.wwErrors"), [])
        rows = shown_rows(b)
        self.assertEqual([row[:2] for row in rows], [["弾丸", made["display"]],
                                                     ["読みかけ", display(MISREAD)],
                                                     ["江戸", display(REAL)]])
        # Each row's state is its own password's, as wwpass reads it.
        self.assertIn("弾丸250", rows[0][2])
        self.assertEqual(rows[0][3], "")
        self.assertTrue(rows[1][3].startswith("エラー"), rows[1])
        self.assertIn("3 件", note(b, "Notebook_SetAside"))

        # One stored id for two entries: deleting one leaves the other.
        remove(b, "弾丸")
        self.assertEqual([row[0] for row in notebook_shown(b)], ["読みかけ", "江戸"])
        kept = stored(b)["entries"]
        self.assertEqual(kept[-3:], unreadable)  # written back as they were
        self.assertEqual([e["label"] for e in kept[:-3]], ["江戸", "読みかけ"])
        self.assertEqual(len({e["id"] for e in kept[:-3]}), 2)
        self.assertNotIn("\n", kept[1]["password"])
        b.click(b.button("元に戻す"))
        open_notebook(b, SERVER.url)
        self.assertEqual([row[0] for row in notebook_shown(b)], ["弾丸", "読みかけ", "江戸"])
        self.assertEqual(stored(b)["entries"][-3:], unreadable)


def long_notebook(entries):
    """A notebook file of `entries` distinct passwords, the newest last."""
    base = list(REAL)
    letters = "アイウエオカキクケコ"
    lines = ["# a long notebook"]
    for i in range(entries):
        for place, position in enumerate((0, 2, 4, 6)):
            base[position] = letters[i // 10 ** place % 10]
        lines.append(f"{''.join(base)}\tセーブ {i + 1}\t"
                     f"2026-01-01T{i // 3600:02d}:{i // 60 % 60:02d}:{i % 60:02d}Z")
    return "\n".join(lines) + "\n"


class LongNotebookTest(unittest.TestCase):
    """A notebook of thousands is drawn as it is scrolled, and every entry stays reachable by
    scrolling, by keyboard and by a screen reader's count."""

    ENTRIES = 2500

    def setUp(self):
        self.browser = fresh_browser(390, 844)
        self.addCleanup(self.browser.close)
        self.browser.open(SERVER.url)
        self.browser.js("window.wwPage.notebookImport(arguments[0])",
                        long_notebook(self.ENTRIES))
        open_notebook(self.browser, SERVER.url)

    def drawn(self):
        return self.browser.js("""
            return Array.from(document.querySelectorAll('#Notebook_List li'), (item) => [
              Number(item.getAttribute('aria-posinset')),
              Number(item.getAttribute('aria-setsize')),
              item.querySelector('.label').textContent]);""")

    def test_what_is_drawn_first_counts_them_all_and_scrolling_draws_the_rest(self):
        b = self.browser
        first = self.drawn()
        self.assertLess(len(first), self.ENTRIES)
        self.assertEqual(first[0], [1, self.ENTRIES, f"セーブ {self.ENTRIES}"])
        self.assertEqual([place for place, _, _ in first], list(range(1, len(first) + 1)))
        while len(self.drawn()) < self.ENTRIES:
            count = len(self.drawn())
            b.js("window.scrollTo(0, document.documentElement.scrollHeight)")
            b.wait(lambda d, count=count: len(self.drawn()) > count)
        every = self.drawn()
        self.assertEqual([place for place, _, _ in every], list(range(1, self.ENTRIES + 1)))
        self.assertEqual({size for _, size, _ in every}, {self.ENTRIES})
        self.assertEqual(every[-1][2], "セーブ 1")

    def test_the_keyboard_moves_on_past_what_was_drawn_first(self):
        b = self.browser
        count = len(self.drawn())
        last = b.driver.find_elements(By.CSS_SELECTOR, "#Notebook_List [data-action=remove]")[-1]
        b.js("arguments[0].focus()", last)
        b.driver.switch_to.active_element.send_keys(Keys.TAB)
        self.assertEqual(focused(b), [f"セーブ {self.ENTRIES - count}", "load"])
        self.assertGreater(len(self.drawn()), count)

    def test_an_entry_far_down_keeps_the_focus_through_a_rename(self):
        b = self.browser
        while len(self.drawn()) < 300:
            count = len(self.drawn())
            b.js("window.scrollTo(0, document.documentElement.scrollHeight)")
            b.wait(lambda d, count=count: len(self.drawn()) > count)
        b.click(b.driver.find_element(
            By.XPATH, "//ol[@id='Notebook_List']/li[250]//button[@data-action='rename']"))
        rename = b.driver.find_element(By.CSS_SELECTOR, "#Notebook_List input.rename")
        rename.send_keys(Keys.CONTROL, "a")
        rename.send_keys("遠くの名前", Keys.ENTER)
        self.assertEqual(focused(b), ["遠くの名前", "load"])
        self.assertEqual(self.drawn()[249][2], "遠くの名前")


class PlainListTest(unittest.TestCase):
    """A plain list of passwords, one a line, in whatever encoding a player saved it: each line a
    password the notebook names as it names a save without a name."""

    def setUp(self):
        self.browser = fresh_browser()
        self.addCleanup(self.browser.close)
        folder = tempfile.TemporaryDirectory(prefix="wwnotebook-plain-")
        self.addCleanup(folder.cleanup)
        self.folder = pathlib.Path(folder.name)

    def choose(self, name, content):
        path = self.folder / name
        path.write_bytes(content)
        b = self.browser
        b.driver.find_element(By.ID, "Notebook_Import").send_keys(str(path))
        b.wait(lambda d: visible(b, "Notebook_Preview") or note(b, "Notebook_ImportError"))

    def test_a_plain_list_in_each_encoding_is_previewed_added_and_not_doubled(self):
        b = self.browser
        made = WWPASS.fabricate(page_test.MIDGAME)
        spaced = " ".join(hiragana(MISREAD[i:i + 5]) for i in (0, 5, 10))
        lines = ["# my passwords", "", REAL, spaced, "   ", "パスワードではない", made["password"]]
        text = "\r\n".join(lines) + "\r\n"
        for encoding, content in (("utf-8", text.encode("utf-8")),
                                  ("utf-8 with its mark", text.encode("utf-8-sig")),
                                  ("utf-16le", "\ufeff".encode("utf-16-le") +
                                   text.encode("utf-16-le")),
                                  ("utf-16be", "\ufeff".encode("utf-16-be") +
                                   text.encode("utf-16-be")),
                                  ("shift_jis", text.encode("cp932"))):
            with self.subTest(encoding=encoding):
                open_notebook(b, SERVER.url)
                self.choose("list.txt", content)
                self.assertEqual(note(b, "Notebook_ImportError"), "")
                self.assertIn("新しいパスワード 3 件、既にあるもの 0 件、読めない行 1 行",
                              b.driver.find_element(By.ID, "Notebook_PreviewSummary").text)
                self.assertEqual([line.split(":")[0] for line in b.lines("Notebook_ImportLines")],
                                 ["6行目"])
                adds = b.lines("Notebook_ImportAdds")
                self.assertEqual([line.split(" ")[0] for line in adds],
                                 [REAL, MISREAD, made["password"]])
                b.click(b.button("3 件を取り込む"))
                rows = {row[1]: row for row in shown_rows(b)}
                self.assertEqual(set(rows), {display(REAL), display(MISREAD), made["display"]})
                self.assertRegex(rows[made["display"]][0],
                                 r"^\d{4}-\d\d-\d\d \d\d:\d\d 鍵2 仲間4 弾丸250$")
                self.assertTrue(adds[2].endswith(" 鍵2 仲間4 弾丸250"), adds)  # named as added
                self.assertTrue(rows[display(MISREAD)][3].startswith("エラー"))

                self.choose("list.txt", content)  # again: each is there already
                self.assertIn("新しいパスワード 0 件、既にあるもの 3 件",
                              b.driver.find_element(By.ID, "Notebook_PreviewSummary").text)
                b.click(b.button("閉じる"))
                self.assertEqual(len(shown_rows(b)), 3)
                b.js("localStorage.clear()")

    def test_a_refused_file_is_said_beside_the_import_button_with_the_focus(self):
        b = self.browser
        b.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True})
        b.open(SERVER.url)
        b.js("window.wwPage.notebookImport(arguments[0])", long_notebook(12))
        open_notebook(b, SERVER.url)
        self.choose("words.txt", "ただの\n文章です\n".encode("utf-8"))
        refusal = b.js("return JSON.parse(window.wwPage.core.planNotebookImport("
                       "new TextEncoder().encode('ただの'), '')).refusal")
        self.assertTrue(refusal)
        self.assertEqual(note(b, "Notebook_ImportError"), refusal)
        self.assertEqual(note(b, "Notebook_Error"), "")
        self.assertEqual(focused(b), "Notebook_ImportError")
        place = b.js("""
            const error = document.getElementById('Notebook_ImportError').getBoundingClientRect();
            const button = document.querySelector('label[for=Notebook_Import]')
                .getBoundingClientRect();
            const band = document.querySelector('header.common').getBoundingClientRect();
            return {top: error.top, bottom: error.bottom, button: button.bottom,
                    band: band.bottom, height: window.innerHeight};""")
        self.assertGreaterEqual(place["top"], place["band"])  # not under the sticky band
        self.assertLessEqual(place["bottom"], place["height"])
        self.assertLess(abs(place["top"] - place["button"]), 60)  # beside the button
        self.assertEqual(len(shown_rows(b)), 12)


class SaveTwiceTest(unittest.TestCase):
    """The same password under the same name is one entry."""

    def test_saving_the_same_password_and_name_again_says_it_is_there(self):
        b = fresh_browser()
        self.addCleanup(b.close)
        b.open(SERVER.url)
        words = catalogue_words()["ja"]
        for password, label, added in ((REAL, "江戸", True), (REAL, "江戸", False),
                                       (REAL, "江戸の前", True), (MISREAD, "江戸", True),
                                       (REAL, "  江戸の前  ", False)):
            with self.subTest(password=password, label=label):
                count = len(notebook_shown(b))
                retype(b.labelled("パスワード"), password)
                b.click(b.driver.find_element(By.ID, "Tab_Notebook"))
                retype(b.labelled("名前"), label)
                b.click(b.button("パスワードを保存"))
                name = " ".join(label.split())
                said = words["page.notebook.saved" if added else "page.notebook.already_saved"]
                self.assertEqual(b.driver.find_element(By.ID, "Notebook_Status").text,
                                 said.replace("{label}", name))
                self.assertEqual(len(notebook_shown(b)), count + (1 if added else 0))
        self.assertEqual(sorted(notebook_shown(b)), sorted([
            ["江戸", display(REAL)], ["江戸の前", display(REAL)], ["江戸", display(MISREAD)]]))


def with_core_build(wasm, token):
    """The core's module with the build it says it is of replaced by `token`."""
    mark = b"ww-build"
    at = wasm.rfind(mark)
    if at < 0:
        raise AssertionError("the core carries no build")
    old = wasm[at + len(mark):]
    if len(old) != len(token):
        raise AssertionError(f"a build of {len(old)} bytes")
    return wasm[:at + len(mark)] + token


def navigation(browser):
    """How the page now open came: "navigate", or "reload" when it reloaded itself."""
    return browser.js("return performance.getEntriesByType('navigation')[0].type")


class OtherBuildTest(unittest.TestCase):
    """A deploy between the page and its core on a first visit: the page refuses a core of
    another build, reloads once, and says so when the reload brings no better."""

    def setUp(self):
        folder = tempfile.TemporaryDirectory(prefix="wwpage-build-")
        self.addCleanup(folder.cleanup)
        self.page = pathlib.Path(folder.name) / "page"
        shutil.copytree(ARGS.page, self.page)
        self.core = (self.page / "wwcore.wasm").read_bytes()
        self.other = with_core_build(self.core, b"0123456789abcdef")
        self.browser = fresh_browser()
        self.addCleanup(self.browser.close)

    def serve(self, handler):
        server = PageServer(self.page, handler)
        server.__enter__()
        self.addCleanup(server.__exit__, None, None, None)
        return server

    def test_a_core_of_another_build_is_refused_after_one_reload(self):
        (self.page / "wwcore.wasm").write_bytes(self.other)
        handler = recording_policy_handler()
        server = self.serve(handler)
        b = self.browser
        b.driver.get(server.url)
        b.wait(lambda d: d.execute_script(
            "return document.documentElement.dataset.ready === 'failed'"))
        self.assertEqual(handler.requested.count("/index.html"), 2)
        self.assertEqual(navigation(b), "reload")
        words = catalogue_words()["ja"]
        self.assertEqual(b.driver.find_element(By.ID, "Verdict_Text").text,
                         words["page.core_other_build"])
        # The next visit, once the deploy is over, tries again. (The server tells a browser
        # that asks whether its copy is new by the time, to the second, that the file changed.)
        restored = self.page / "wwcore.wasm"
        restored.write_bytes(self.core)
        changed = restored.stat().st_mtime + 60
        os.utime(restored, (changed, changed))
        b.open(server.url)
        self.assertEqual(navigation(b), "navigate")
        retype(b.labelled("パスワード"), REAL)
        b.wait(lambda d: "使えます" in d.find_element(By.ID, "Verdict_Text").text)

    def test_a_deploy_that_ends_before_the_reload_gives_one_build(self):
        core, other = self.core, self.other
        lock = threading.Lock()

        class Handler(recording_policy_handler()):
            served = []

            def do_GET(self):  # noqa: N802 - the base class's name
                if self.path.split("?")[0].endswith("/wwcore.wasm"):
                    with lock:
                        body = other if not self.served else core
                        self.served.append(self.path)
                    self.send_response(200)
                    self.send_header("Content-Type", "application/wasm")
                    self.send_header("Content-Length", str(len(body)))
                    self.end_headers()
                    self.wfile.write(body)
                else:
                    super().do_GET()

        server = self.serve(Handler)
        b = self.browser
        b.open(server.url)
        self.assertEqual(navigation(b), "reload")
        self.assertGreaterEqual(len(Handler.served), 2)
        retype(b.labelled("パスワード"), MISREAD)
        b.wait(lambda d: "エラー" in d.find_element(By.ID, "Verdict_Text").text)


    def test_a_worker_keeps_nothing_of_a_deploy_between_its_files(self):
        other = self.other

        class Handler(recording_policy_handler()):
            def do_GET(self):  # noqa: N802 - the base class's name
                # The deploy comes after the page had its core, before the worker fetched it.
                if self.path.split("?")[0].endswith("/wwcore.wasm") and \
                        "/sw.js" in self.requested:
                    self.send_response(200)
                    self.send_header("Content-Type", "application/wasm")
                    self.send_header("Content-Length", str(len(other)))
                    self.end_headers()
                    self.wfile.write(other)
                else:
                    super().do_GET()

        server = self.serve(Handler)
        b = self.browser
        b.open(server.url)
        workers = ("const done = arguments[arguments.length - 1];"
                   "navigator.serviceWorker.getRegistration().then((r) => done(r ? "
                   "[r.installing, r.waiting, r.active].map((w) => w && w.state) : null));")
        b.wait(lambda d: "/sw.js" in Handler.requested)
        # The first install failed and took its registration with it.
        b.wait(lambda d: d.execute_async_script(workers) is None)
        self.assertEqual(b.driver.execute_async_script(
            "const done = arguments[arguments.length - 1]; caches.keys().then(done);"), [])
        self.assertIsNone(b.js("return navigator.serviceWorker.controller"))
        retype(b.labelled("パスワード"), REAL)
        b.wait(lambda d: "使えます" in d.find_element(By.ID, "Verdict_Text").text)


class NotebookAccessibilityTest(unittest.TestCase):
    """The notebook's new parts (a long list drawn as it scrolls, a plain list's preview, the
    import's refusal, entries set aside) without axe-core findings, in both schemes and widths."""

    def test_no_violations_in_either_scheme_and_width(self):
        browser = fresh_browser()
        self.addCleanup(browser.close)
        folder = tempfile.TemporaryDirectory(prefix="wwnotebook-axe-")
        self.addCleanup(folder.cleanup)
        plain = pathlib.Path(folder.name) / "plain.txt"
        plain.write_text(f"{REAL}\n{MISREAD}\nだめ\n", encoding="utf-8")
        words = pathlib.Path(folder.name) / "words.txt"
        words.write_text("ただの\n文章\n", encoding="utf-8")
        for scheme in ("dark", "light"):
            browser.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                "features": [{"name": "prefers-color-scheme", "value": scheme}]})
            for width, height in ((390, 844), (1280, 900)):
                browser.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                    "width": width, "height": height, "deviceScaleFactor": 1,
                    "mobile": width < 760})
                for chosen in (plain, words):
                    with self.subTest(scheme=scheme, width=width, file=chosen.name):
                        browser.driver.get("about:blank")
                        browser.open(SERVER.url)
                        browser.js("window.wwPage.notebookImport(arguments[0])",
                                   long_notebook(300))
                        browser.js("""const kept = JSON.parse(
                            localStorage.getItem('wwanalyzer.notebook'));
                            kept.entries.push('set aside');
                            localStorage.setItem('wwanalyzer.notebook', JSON.stringify(kept));""")
                        open_notebook(browser, SERVER.url)
                        self.assertTrue(visible(browser, "Notebook_SetAside"))
                        browser.driver.find_element(By.ID, "Notebook_Import").send_keys(
                            str(chosen))
                        browser.wait(lambda d: visible(browser, "Notebook_Preview") or
                                     note(browser, "Notebook_ImportError"))
                        self.assertEqual(axe_violations(browser, AXE_TAGS), [])
                        browser.js("localStorage.clear()")


def main():
    global ARGS, SERVER, WWPASS
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--wwpass", required=True)
    parser.add_argument("--axe", required=True, help="axe.min.js of the pinned axe-core")
    ARGS, rest = parser.parse_known_args()
    WWPASS = WwPass(ARGS.wwpass)
    # The helpers shared with the page's cases read the same run's arguments.
    page_test.ARGS, page_test.WWPASS = ARGS, WWPASS
    with PageServer(ARGS.page) as server:
        SERVER = page_test.SERVER = server
        program = unittest.main(argv=[sys.argv[0], *rest], exit=False, verbosity=2)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
