"""The page keeps what the player typed through reloads and history, and shows its results whole:
headless Chromium against the native wwpass.

usage: /usr/bin/python3 session_page_test.py --page build/web/page
           --wwpass build/release/src/cli/wwpass --axe axe.min.js
"""

import argparse
import sys
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select

import page_test
from page_harness import Browser, PageServer, WwPass
from page_test import (EVEN_LETTERS, MISREAD, ODD_LETTERS, REAL, display, leave_field, note,
                       page_state, retype, verdict, visible)

SERVER = None
WWPASS = None


class OwnBrowserCase(unittest.TestCase):
    """Each case in a browser of its own: its session storage and history are its own."""

    width, height, language = 1024, 900, "ja"

    def setUp(self):
        self.browser = Browser(self.width, self.height, language=self.language)
        self.addCleanup(self.browser.close)

    def open(self, suffix=""):
        self.browser.open(SERVER.url + suffix)

    def field(self):
        return self.browser.driver.find_element(By.ID, "Edit_Password")

    def phone(self, width=390, height=844):
        """A phone held upright, with a finger for a pointer."""
        self.browser.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 3, "mobile": True})
        self.browser.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                            {"enabled": True, "maxTouchPoints": 5})


def reload(browser):
    """The page loaded again in its tab, as the reload button does."""
    browser.driver.refresh()
    browser.wait(lambda d: d.execute_script(
        "return document.documentElement.dataset.ready === 'true'"))


def discard_and_restore(browser):
    """A tab the phone dropped in the background and loads again when it is shown: its page
    ends without a word (nothing hears pagehide or unload), and the tab keeps its session
    storage and history."""
    browser.js("""for (const type of ['pagehide', 'unload', 'beforeunload', 'visibilitychange',
                                      'freeze']) {
                    window.addEventListener(type, (e) => e.stopImmediatePropagation(), true);
                    document.addEventListener(type, (e) => e.stopImmediatePropagation(), true);
                  }""")
    reload(browser)


def address(browser):
    return browser.js("return decodeURIComponent(location.hash)")


def search_matches(browser):
    return browser.driver.find_elements(By.CSS_SELECTOR, "#Search_List button.match")


class ReloadTest(OwnBrowserCase):
    def test_a_password_the_page_made_is_never_shown_as_the_players_after_a_reload(self):
        for name, again in (("reload", reload), ("discarded", discard_and_restore)):
            with self.subTest(way=name):
                self.open()
                made = self.field().get_attribute("value")
                self.assertEqual(verdict(self.browser)[0], "この状態のパスワードです。")
                self.assertEqual(address(self.browser), "#p=" + made.replace("\u3000", ""))
                state = page_state(self.browser)
                again(self.browser)
                self.assertEqual(self.field().get_attribute("value"), "")
                self.assertEqual(verdict(self.browser), ("", {"pending"}, ""))
                self.assertEqual(address(self.browser), "")
                self.assertEqual(page_state(self.browser), state)  # the state it was made from
                self.assertFalse(visible(self.browser, "Repair"))
                self.browser.driver.get("about:blank")

    def test_what_the_player_typed_ticked_and_chose_survives(self):
        for name, again in (("reload", reload), ("discarded", discard_and_restore)):
            with self.subTest(way=name):
                self.open()
                b = self.browser
                b.labelled("リアルタイム捏造").click()  # off: the ticks change only themselves
                b.state_box("アイテム", "マント").click()
                Select(b.labelled("暗号化")).select_by_visible_text("3")
                retype(self.field(), REAL[:3])
                b.driver.find_element(By.ID, "Tab_Notebook").click()
                b.labelled("名前").send_keys("ボス前")
                state = page_state(b)
                typed = self.field().get_attribute("value")
                self.assertEqual(typed.replace("\u3000", ""), REAL[:3])
                again(b)
                self.assertEqual(self.field().get_attribute("value"), typed)
                self.assertEqual(verdict(b)[:2], ("あと 11 文字です。", {"pending"}))
                self.assertEqual(page_state(b), state)
                self.assertFalse(b.labelled("リアルタイム捏造").is_selected())
                self.assertEqual(b.driver.find_element(By.ID, "Tab_Notebook")
                                 .get_attribute("aria-selected"), "true")
                self.assertEqual(b.labelled("名前").get_attribute("value"), "ボス前")
                b.driver.get("about:blank")

    def test_a_typed_or_chosen_password_comes_back_with_its_verdict(self):
        cases = [  # (what the player does, the field after a reload, its verdict)
            ("typed and left", lambda: (retype(self.field(), MISREAD), leave_field(self.browser)),
             display(MISREAD), "error"),
            ("a fix tapped", lambda: (retype(self.field(), MISREAD), self.browser.click(
                self.browser.wait(lambda d: d.find_element(
                    By.CSS_SELECTOR, "#Repair_List button.candidate")))),
             display(REAL), "ok"),
        ]
        for name, act, shown, level in cases:
            with self.subTest(case=name):
                self.open()
                act()
                reload(self.browser)
                self.assertEqual(self.field().get_attribute("value"), shown)
                self.assertEqual(verdict(self.browser)[1], {level})
                self.browser.driver.get("about:blank")


class HistoryTest(OwnBrowserCase):
    """A choice that replaces the password has a history entry: Back returns to what was there."""

    def typed_misreading(self):
        self.open()
        retype(self.field(), MISREAD)
        self.browser.wait(lambda d: visible(self.browser, "Repair"))

    def assert_misreading_back(self):
        self.browser.wait(
            lambda d: self.field().get_attribute("value").replace("\u3000", "") == MISREAD)
        self.assertEqual(verdict(self.browser)[1], {"error"})
        self.assertEqual(self.browser.js("return location.pathname"), "/index.html")

    def test_back_after_a_fix_a_match_or_a_link_returns_to_the_typed_text(self):
        b = self.browser

        def tap_fix():
            b.click(b.driver.find_element(By.CSS_SELECTOR, "#Repair_List button.candidate"))

        def tap_match():
            b.driver.find_element(By.ID, "Tab_PlayOnWords").click()
            retype(b.labelled("パターン"), REAL[:12] + "？？")
            b.button("検索").click()
            b.click(b.wait(lambda d: search_matches(b))[0])

        def open_link():
            b.driver.get(SERVER.url + "#p=" + REAL)

        cases = [  # (the choice, the tab it is made on, which Back shows again)
            ("fix", tap_fix, "Tab_Analysis"),
            ("match", tap_match, "Tab_PlayOnWords"),
            ("link", open_link, "Tab_Analysis"),
        ]
        for name, choose, tab in cases:
            with self.subTest(choice=name):
                self.typed_misreading()
                choose()
                b.wait(lambda d: verdict(b)[1] == {"ok"})
                chosen = self.field().get_attribute("value")
                self.assertNotEqual(chosen, MISREAD)
                b.driver.back()
                self.assert_misreading_back()
                self.assertEqual(b.driver.find_element(By.ID, tab)
                                 .get_attribute("aria-selected"), "true")
                b.driver.forward()
                b.wait(lambda d: self.field().get_attribute("value") == chosen)
                self.assertEqual(verdict(b)[1], {"ok"})
                b.driver.get("about:blank")


class LetterPadTest(OwnBrowserCase):
    def pad_keys(self):
        return "".join(k.text for k in self.browser.driver.find_elements(
            By.CSS_SELECTOR, "#LetterPad_Keys button"))

    def pad_position(self):
        return self.browser.driver.find_element(By.ID, "LetterPad_Position").text

    def tap_letters(self, letters):
        for position, letter in enumerate(letters, start=1):
            alphabet = ODD_LETTERS if position % 2 else EVEN_LETTERS
            self.browser.driver.find_elements(
                By.CSS_SELECTOR, "#LetterPad_Keys button")[alphabet.index(letter)].click()

    def test_the_pad_follows_the_caret_through_every_change(self):
        self.phone()
        self.open()
        self.field().click()
        self.tap_letters(REAL[:3])
        self.assertEqual(self.pad_keys(), EVEN_LETTERS)  # the 4th letter
        cases = [  # (what changes the field or its caret, the letters the pad offers then)
            ("消去", lambda: self.browser.button("消去").click(), ODD_LETTERS, "1"),
            ("three letters", lambda: self.tap_letters(REAL[:3]), EVEN_LETTERS, "4"),
            ("caret to the 2nd", lambda: self.browser.js(
                "arguments[0].setSelectionRange(1, 1)", self.field()), EVEN_LETTERS, "2"),
            ("caret to the 3rd", lambda: self.browser.js(
                "arguments[0].setSelectionRange(2, 2)", self.field()), ODD_LETTERS, "3"),
        ]
        for name, change, letters, position in cases:
            with self.subTest(change=name):
                change()
                self.browser.wait(lambda d: self.pad_keys() == letters)
                self.assertIn(position, self.pad_position())
                self.assertTrue(visible(self.browser, "LetterPad"))

    def test_the_pad_closes_when_the_focus_leaves_the_field_or_the_tab_changes(self):
        self.phone()
        b = self.browser
        cases = [
            ("a tap on a box", lambda: b.click(b.state_box("アイテム", "マント"))),
            ("another tab", lambda: b.driver.find_element(By.ID, "Tab_Notebook").click()),
            ("a label typed", lambda: (b.driver.find_element(By.ID, "Tab_Notebook").click(),
                                       b.labelled("名前").send_keys("ボス前"))),
            ("the field left by the keyboard", lambda: b.js("document.activeElement.blur()")),
        ]
        for name, leave in cases:
            with self.subTest(leave=name):
                self.open()
                self.field().click()
                self.assertTrue(visible(b, "LetterPad"))
                leave()
                self.assertFalse(visible(b, "LetterPad"))
                self.assertEqual(self.field().get_attribute("inputmode"), "text")
        # Within the field's row the pad stays: the player may clear the field with it open.
        self.open()
        self.field().click()
        b.button("消去").click()
        self.assertTrue(visible(b, "LetterPad"))


class BulletEnterTest(OwnBrowserCase):
    def test_enter_applies_the_bullets_as_leaving_does(self):
        self.open()
        bullet = self.browser.labelled("弾丸")
        retype(bullet, "300")
        bullet.send_keys(Keys.ENTER)
        self.assertEqual(self.browser.js("return document.activeElement.id"), "Edit_Bullet")
        state = page_state(self.browser)
        self.assertEqual(state["BULLET"], 300)
        made = self.field().get_attribute("value")
        held = WWPASS.analyze([made.replace("\u3000", "")])[0]["state"]
        self.assertEqual(held["BULLET"], 300)
        self.assertTrue(note(self.browser, "Verdict_State").endswith("弾丸300"))
        # Leaving afterwards changes nothing more: no second password of the same count.
        leave_field(self.browser)
        self.assertEqual(self.field().get_attribute("value"), made)


class RepairDisplayTest(OwnBrowserCase):
    def test_each_fix_shows_what_it_changes_and_its_whole_state_one_tap_away(self):
        self.open()
        b = self.browser
        retype(self.field(), MISREAD)
        leave_field(b)
        typed = WWPASS.analyze([MISREAD])[0]["state"]
        fixes = WWPASS.run("repair", "--json", MISREAD)[:-1]
        items = b.driver.find_elements(By.CSS_SELECTOR, "#Repair_List > li")
        self.assertEqual(len(items), len(fixes))
        for item, fix in zip(items, fixes):
            changes = item.find_element(By.CLASS_NAME, "changes").text
            if fix["state"] == typed:
                self.assertEqual(changes, "状態は入力と同じ")
            for key in ("BULLET",):
                if fix["state"][key] != typed[key]:
                    self.assertIn(f"弾丸 {typed[key]} → {fix['state'][key]}", changes)
            ticked = [key for key in fix["state"] if key not in ("BULLET", "ENCRYPTION")
                      and fix["state"][key] != typed[key]]
            self.assertEqual(changes.count("[") if ticked else 0, len(ticked))
            # The whole state is there, folded until asked for.
            whole = item.find_element(By.CLASS_NAME, "whole-state")
            self.assertFalse(whole.find_element(By.CLASS_NAME, "summary").is_displayed())
            b.click(whole.find_element(By.TAG_NAME, "summary"))
            shown = whole.find_element(By.CLASS_NAME, "summary").text
            self.assertTrue(shown.endswith(f"弾丸 {fix['state']['BULLET']}"), shown)
        self.assertTrue(any("→" in item.find_element(By.CLASS_NAME, "changes").text
                            for item in items), "one fix changes the bullets")

    def test_the_state_line_under_the_fix_offered_describes_that_fix(self):
        misread = "チラミヲチヲノチイレホテテロ"  # 491 bullets as typed, 747 in the best fix
        self.open()
        fixes = WWPASS.run("repair", "--json", misread)[:-1]
        typed = WWPASS.analyze([misread])[0]["state"]
        best = fixes[0]["state"]
        self.assertNotEqual(best["BULLET"], typed["BULLET"])
        retype(self.field(), misread)
        leave_field(self.browser)
        self.assertTrue(visible(self.browser, "Verdict_Best"))
        self.assertTrue(note(self.browser, "Verdict_State").endswith(f"弾丸{best['BULLET']}"))


class WholeValuesTest(unittest.TestCase):
    """Every value shows whole, and no tab scrolls sideways, at every width, in both languages
    and both colour schemes."""

    def test_nothing_is_cut_and_nothing_widens_the_page(self):
        for language in ("ja", "en"):
            browser = Browser(language=language)
            self.addCleanup(browser.close)
            for scheme in ("light", "dark"):
                browser.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                    "features": [{"name": "prefers-color-scheme", "value": scheme}]})
                for width in (195, 320, 390, 1280):
                    browser.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                        "width": width, "height": 800, "deviceScaleFactor": 2,
                        "mobile": width < 760})
                    for tab in ("Tab_Analysis", "Tab_PlayOnWords", "Tab_Notebook"):
                        with self.subTest(language=language, scheme=scheme, width=width,
                                          tab=tab):
                            browser.driver.get("about:blank")
                            browser.open(SERVER.url + "#p=" + MISREAD)
                            browser.click(browser.driver.find_element(By.ID, tab))
                            if tab == "Tab_PlayOnWords":
                                browser.js("document.querySelector('.filters').open = true")
                            self.assertLessEqual(browser.js(
                                "return document.documentElement.scrollWidth"), width)
                            self.assertEqual(browser.js("""
                                return Array.from(document.querySelectorAll(
                                  '#Edit_Password, #Edit_CheckSum, #Edit_Bullet'),
                                  (e) => [e.id, e.scrollWidth > e.clientWidth ||
                                          e.scrollHeight > e.clientHeight + 1])
                                  .filter(([, cut]) => cut)"""), [])
                            self.assertEqual(
                                browser.driver.find_element(By.ID, "Edit_CheckSum")
                                .get_attribute("value"),
                                WWPASS.analyze([MISREAD])[0]["checksum_text"])


def main():
    global SERVER, WWPASS
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--wwpass", required=True)
    parser.add_argument("--axe", required=True, help="axe.min.js of the pinned axe-core")
    args, rest = parser.parse_known_args()
    WWPASS = WwPass(args.wwpass)
    page_test.ARGS, page_test.WWPASS = args, WWPASS
    with PageServer(args.page) as server:
        SERVER = page_test.SERVER = server
        program = unittest.main(argv=[sys.argv[0], *rest], exit=False, verbosity=2)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
