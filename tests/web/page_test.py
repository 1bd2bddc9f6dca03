"""The web page in headless Chromium, held against the native wwpass.

usage: /usr/bin/python3 page_test.py --page build/web/page --wwpass build/release/src/cli/wwpass
"""

import argparse
import base64
import hashlib
import json
import pathlib
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest
from urllib.parse import quote

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select

from page_harness import WWPASS_ENVIRONMENT, Browser, PageServer, WwPass

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
from serve_web import PolicyHandler  # noqa: E402

# The colours of errors and warnings: each at least 4.5:1 against the page's grey and white.
ERROR_COLOUR = "rgb(192, 0, 0)"
WARNING_COLOUR = "rgb(0, 0, 224)"

ARGS = None
SERVER = None
BROWSER = None
WWPASS = None

FLAG_KEYS = [
    "KEY_GOEMON", "KEY_SIMON", "KEY_FUMA", "KEY_MIKEY", "KEY_MOAI", "KEY_KONG", "KEY_UNKNOWN",
    "KEY_DELETEOBJECT", "PARTY_KONAMIMAN", "PARTY_KONAMILADY", "PARTY_GOEMON", "PARTY_SIMON",
    "PARTY_FUMA", "PARTY_MIKEY", "PARTY_MOAI", "PARTY_KONG", "WEAPON_KONAMIMAN",
    "WEAPON_KONAMILADY", "WEAPON_GOEMON", "WEAPON_SIMON", "WEAPON_FUMA", "WEAPON_MIKEY",
    "WEAPON_MOAI", "WEAPON_KONG", "RICE_BALL", "MANTLE", "ARMOR", "CAPSULE", "HOMING_MISSILE",
    "LASER", "ROCKET_PUNCH", "RIPPLE_LASER", "UNKNOWN", "UNKNOWN_1", "UNKNOWN_2", "UNKNOWN_3",
]

# A state a player in the middle of the game might have.
MIDGAME = {key: False for key in FLAG_KEYS}
MIDGAME.update(KEY_GOEMON=True, KEY_SIMON=True, PARTY_KONAMIMAN=True, PARTY_KONAMILADY=True,
               PARTY_GOEMON=True, PARTY_SIMON=True, WEAPON_GOEMON=True, RICE_BALL=True,
               BULLET=250, ENCRYPTION=2)


def hiragana(katakana):
    return "".join(chr(ord(c) - 0x60) if "\u30a1" <= c <= "\u30f6" else c for c in katakana)


def page_state(browser):
    """The state boxes, the bullet field and the encryption list as the page shows them."""
    return browser.js("""
        const state = {};
        for (const box of document.querySelectorAll('#TabSheet_Analysis input[type=checkbox]')) {
          if (box.id !== 'CheckBox_RT_Fabrication') state[box.id] = box.checked;
        }
        state.BULLET = Number(document.getElementById('Edit_Bullet').value);
        state.ENCRYPTION = Number(document.getElementById('ComboBox_Encryption').value);
        return state;""")


def retype(element, text):
    """Replaces a field's text by typing, as a player selects all and types over it."""
    element.click()
    element.send_keys(Keys.CONTROL, "a")
    element.send_keys(Keys.BACK_SPACE)
    element.send_keys(text)


def searched(browser):
    """Waits until the search the page was asked for (or its page, or its words in another
    language) is shown: the search runs in a worker, and the list is busy until it answers."""
    browser.wait(lambda d: d.execute_script(
        "return document.getElementById('Search_List').getAttribute('aria-busy') !== 'true'"))


def set_page_state(browser, state):
    browser.js("""
        const state = arguments[0];
        for (const [key, value] of Object.entries(state)) {
          const box = document.getElementById(key);
          if (box && box.type === 'checkbox') box.checked = value;
        }
        document.getElementById('Edit_Bullet').value = String(state.BULLET);
        document.getElementById('ComboBox_Encryption').value = String(state.ENCRYPTION);""",
               state)


class FreshPageCase(unittest.TestCase):
    """Each case starts on a freshly opened page."""

    def setUp(self):
        BROWSER.open(SERVER.url)

    def field(self):
        return BROWSER.labelled("パスワード")


class PageTest(FreshPageCase):
    def test_typed_hiragana_password_is_analysed(self):
        made = WWPASS.fabricate(MIDGAME)
        typed = " ".join(hiragana(made["display"]).split("\u3000"))
        field = self.field()
        retype(field, typed)
        BROWSER.button("↓解析").click()

        self.assertEqual(field.get_attribute("value"), made["display"])
        self.assertEqual(page_state(BROWSER), MIDGAME)
        self.assertTrue(BROWSER.state_box("鍵", "江戸").is_selected())
        self.assertFalse(BROWSER.state_box("鍵", "地獄").is_selected())
        self.assertEqual(BROWSER.labelled("チェックサム").get_attribute("value"),
                         WWPASS.analyze([typed])[0]["checksum_text"])
        self.assertEqual(BROWSER.lines(), made["lines"])
        self.assertTrue(BROWSER.driver.find_element(By.ID, "Repair").get_attribute("hidden"))

    def test_letters_outside_the_alphabets_turn_the_password_red(self):
        field = self.field()
        retype(field, "abc")
        BROWSER.button("↓解析").click()
        expected = WWPASS.analyze(["abc"])[0]
        self.assertEqual(BROWSER.lines(), expected["lines"])
        self.assertIn("error", BROWSER.classes("Edit_Password"))
        self.assertIn("error", BROWSER.classes("Label_Password"))
        # Entering the field again takes the colour back.
        field.click()
        self.assertNotIn("error", BROWSER.classes("Edit_Password"))

    def test_fabrication_by_button_matches_wwpass(self):
        BROWSER.labelled("リアルタイム捏造").click()  # off: boxes change only themselves
        shown_before = self.field().get_attribute("value")
        for group, caption in (("仲間", "コナミマン"), ("仲間", "フウマ"), ("鍵", "地獄"),
                               ("飛び道具", "手裏剣"), ("ビッグバイパー", "レーザー")):
            box = BROWSER.state_box(group, caption)
            if not box.is_selected():
                box.click()
        BROWSER.state_box("仲間", "コナミレディ").click()  # ticked on a first visit
        bullet = BROWSER.labelled("弾丸")
        retype(bullet, "0x12")  # typed letters are refused
        self.assertEqual(bullet.get_attribute("value"), "012")
        Select(BROWSER.labelled("暗号化")).select_by_visible_text("3")
        self.assertEqual(self.field().get_attribute("value"), shown_before)

        BROWSER.button("↑捏造").click()
        state = page_state(BROWSER)
        self.assertEqual(state["BULLET"], 12)
        made = WWPASS.fabricate(state)
        self.assertEqual(self.field().get_attribute("value"), made["display"])
        self.assertEqual(BROWSER.labelled("チェックサム").get_attribute("value"),
                         str(made["checksum"]))
        self.assertEqual(BROWSER.lines(), made["lines"])
        self.assertTrue(made["has_error"])
        self.assertIn("error", BROWSER.classes("Edit_Password"))
        self.assertIn("error", BROWSER.classes("Label_LASER"))
        self.assertIn("warning", BROWSER.classes("Label_PARTY_KONAMILADY"))
        self.assertEqual(BROWSER.classes("Label_PARTY_SIMON"), set())

    def test_a_warning_never_turns_a_red_box_blue(self):
        state = {key: False for key in FLAG_KEYS}
        state.update(PARTY_KONAMIMAN=True, PARTY_KONAMILADY=True, PARTY_GOEMON=True,
                     PARTY_SIMON=True, PARTY_FUMA=True, KEY_DELETEOBJECT=True, BULLET=0,
                     ENCRYPTION=1)
        set_page_state(BROWSER, state)
        made = BROWSER.js("return window.wwPage.fabricate()")
        self.assertEqual(made["marks"]["KeyGroup"], "Error")
        self.assertEqual(made["marks"]["KEY_DELETEOBJECT"], "Warning")

        def colour(element_id):
            return BROWSER.js("return getComputedStyle(document.getElementById(arguments[0]))"
                              ".color", element_id)
        red, blue = ERROR_COLOUR, WARNING_COLOUR
        self.assertEqual(colour("Label_KEY_DELETEOBJECT"), red)  # the key group's red
        self.assertEqual(colour("Label_KEY_GOEMON"), red)
        self.assertEqual(colour("Label_PARTY_KONAMIMAN"), "rgb(0, 0, 0)")
        # The lines themselves: errors red, warnings in their own blue.
        line_colours = BROWSER.js("""return Array.from(
            document.querySelectorAll('#ComboBox_Warning li'),
            (item) => [item.textContent, getComputedStyle(item).color])""")
        # Each line takes the colour of its finding's level in the record, not of its words.
        self.assertEqual([text for text, _ in line_colours], made["lines"])
        levels = [finding["level"] for finding in made["findings"]]
        self.assertEqual(set(levels), {"Error", "Warning"}, "both errors and warnings are listed")
        for (text, shown), level in zip(line_colours, levels):
            self.assertEqual(shown, red if level == "Error" else blue, text)
        # Without the key group's error the same warning shows blue.
        state.update(KEY_GOEMON=True, KEY_SIMON=True)
        set_page_state(BROWSER, state)
        BROWSER.js("window.wwPage.fabricate()")
        self.assertEqual(colour("Label_KEY_DELETEOBJECT"), blue)
        self.assertEqual(colour("Label_KEY_GOEMON"), "rgb(0, 0, 0)")

    def test_real_time_fabrication_follows_each_change(self):
        self.assertTrue(BROWSER.labelled("リアルタイム捏造").is_selected())
        Select(BROWSER.labelled("暗号化")).select_by_visible_text("4")
        first = self.field().get_attribute("value")
        self.assertEqual(first, WWPASS.fabricate(page_state(BROWSER))["display"])

        BROWSER.state_box("アイテム", "マント").click()
        state = page_state(BROWSER)
        self.assertTrue(state["MANTLE"])
        self.assertEqual(self.field().get_attribute("value"),
                         WWPASS.fabricate(state)["display"])

        bullet = BROWSER.labelled("弾丸")
        retype(bullet, "77")
        BROWSER.labelled("チェックサム").click()  # leaving the bullet field fabricates
        state = page_state(BROWSER)
        self.assertEqual(state["BULLET"], 77)
        self.assertEqual(self.field().get_attribute("value"),
                         WWPASS.fabricate(state)["display"])

        # Random encryption: the page draws one and shows it; the next change keeps it.
        Select(BROWSER.labelled("暗号化")).select_by_visible_text("ランダム")
        drawn = page_state(BROWSER)["ENCRYPTION"]
        self.assertIn(drawn, (1, 2, 3, 4))
        self.assertEqual(self.field().get_attribute("value"),
                         WWPASS.fabricate(page_state(BROWSER))["display"])

    def test_repair_candidate_click_loads_it(self):
        made = WWPASS.fabricate(MIDGAME)
        letters = list(made["password"])
        letters[3], letters[4] = letters[4], letters[3]  # two letters the other way round
        misread = "".join(letters)
        BROWSER.js("window.wwPage.loadPassword(arguments[0])", misread)
        expected = WWPASS.run("repair", "--json", misread)[:-1]  # without the totals
        items = BROWSER.driver.find_elements(By.CSS_SELECTOR, "#Repair_List button.candidate")
        self.assertEqual(len(items), len(expected))
        self.assertEqual([item.find_element(By.CLASS_NAME, "password").text for item in items],
                         [c["display"] for c in expected])
        # The changed letters are marked.
        marked = [m.text for m in items[0].find_elements(By.TAG_NAME, "mark")]
        self.assertEqual(len(marked), len(expected[0]["changed"]))
        self.assertIn(made["display"], [c["display"] for c in expected])

        index = [c["display"] for c in expected].index(made["display"])
        BROWSER.click(items[index])
        self.assertEqual(self.field().get_attribute("value"), made["display"])
        self.assertEqual(page_state(BROWSER), MIDGAME)
        self.assertTrue(BROWSER.driver.find_element(By.ID, "Repair").get_attribute("hidden"))

    def test_pattern_count_filters_and_pages(self):
        BROWSER.driver.find_element(By.XPATH, "//*[@role='tab'][normalize-space()='語呂合わせ']"
                                    ).click()
        retype(BROWSER.labelled("パターン"), "こなみ？？？？？？？？？？？")
        BROWSER.button("検索").click()
        searched(BROWSER)
        expected = WWPASS.run("search", "--count", "--json", "コナミ？？？？？？？？？？？")[0]
        self.assertEqual(BROWSER.driver.find_element(By.ID, "Search_Count").text,
                         f"{expected['count']:,} 件")

        BROWSER.driver.find_element(By.CSS_SELECTOR, "details.filters summary").click()
        items = BROWSER.group("アイテム", sheet="TabSheet_PlayOnWords")
        Select(BROWSER.labelled("おにぎり", items)).select_by_visible_text("あり")
        Select(BROWSER.labelled("マント", items)).select_by_visible_text("なし")
        bullet = BROWSER.labelled("弾丸", BROWSER.driver.find_element(By.ID,
                                                                    "TabSheet_PlayOnWords"))
        bullet.send_keys("5")
        BROWSER.click(BROWSER.button("検索"))
        searched(BROWSER)
        args = ["コナミ？？？？？？？？？？？", "RICE_BALL", "MANTLE=0", "--bullet", "5"]
        count = WWPASS.run("search", "--count", "--json", *args)[0]["count"]
        self.assertGreater(count, 20)
        self.assertEqual(BROWSER.driver.find_element(By.ID, "Search_Count").text, f"{count:,} 件")
        listed = WWPASS.run("search", "--json", "--limit", "40", *args)

        def shown():
            return [b.find_element(By.CLASS_NAME, "password").text for b in
                    BROWSER.driver.find_elements(By.CSS_SELECTOR, "#Search_List button")]
        self.assertEqual(shown(), [m["display"] for m in listed[:20]])
        BROWSER.click(BROWSER.button("次へ"))
        searched(BROWSER)
        self.assertEqual(shown(), [m["display"] for m in listed[20:40]])

        BROWSER.click(BROWSER.driver.find_elements(By.CSS_SELECTOR, "#Search_List button")[0])
        self.assertFalse(BROWSER.driver.find_element(By.ID, "TabSheet_Analysis")
                         .get_attribute("hidden"))
        self.assertEqual(self.field().get_attribute("value"), listed[20]["display"])
        self.assertEqual(page_state(BROWSER), listed[20]["state"])

    def test_share_link_opens_the_state(self):
        made = WWPASS.fabricate(MIDGAME)
        BROWSER.open(SERVER.url + "#p=" + made["password"])
        self.assertEqual(self.field().get_attribute("value"), made["display"])
        self.assertEqual(page_state(BROWSER), MIDGAME)
        # Every result puts its password into the address.
        BROWSER.state_box("アイテム", "鎧").click()
        address = BROWSER.js("return decodeURIComponent(location.hash)")
        shown = self.field().get_attribute("value").replace("\u3000", "")
        self.assertNotEqual(shown, made["password"])
        self.assertEqual(address, "#p=" + shown)
        link = BROWSER.driver.find_element(By.XPATH, "//a[normalize-space()='共有リンク']")
        self.assertTrue(link.get_attribute("href").endswith(
            BROWSER.js("return location.hash")))


    def test_page_opened_from_the_disk_works(self):
        made = WWPASS.fabricate(MIDGAME)
        BROWSER.open(pathlib.Path(ARGS.page).resolve().as_uri() + "/index.html#p=" +
                     made["password"])
        self.assertEqual(self.field().get_attribute("value"), made["display"])
        self.assertEqual(page_state(BROWSER), MIDGAME)


class PatternSearchTest(unittest.TestCase):
    """The 語呂合わせ tab asks the core as wwpass search does: the same counts, the same words."""

    def setUp(self):
        BROWSER.open(SERVER.url)
        BROWSER.driver.find_element(By.XPATH, "//*[@role='tab'][normalize-space()='語呂合わせ']"
                                    ).click()

    def search(self, pattern, anywhere=False, bullet=""):
        BROWSER.driver.find_element(By.ID, "Radio_Anywhere" if anywhere else "Radio_AtPosition"
                                    ).click()
        retype(BROWSER.labelled("パターン"), pattern)
        field = BROWSER.driver.find_element(By.ID, "Filter_Bullet")
        BROWSER.js("arguments[0].value = arguments[1]", field, bullet)
        BROWSER.click(BROWSER.button("検索"))
        searched(BROWSER)
        return (BROWSER.driver.find_element(By.ID, "Search_Count").text,
                BROWSER.lines("Search_Lines"), BROWSER.lines("Search_Notes"))

    def shown(self):
        return [b.find_element(By.CLASS_NAME, "password").text for b in
                BROWSER.driver.find_elements(By.CSS_SELECTOR, "#Search_List button")]

    def test_a_word_anywhere_counts_and_lists_as_wwpass(self):
        count, lines, notes = self.search("こなみ", anywhere=True)
        native = WWPASS.run("search", "--anywhere", "--count", "--json", "コナミ")[0]["count"]
        self.assertGreater(native, 0)
        self.assertEqual((count, lines, notes), (f"{native:,} 件", [], []))
        listed = WWPASS.run("search", "--anywhere", "--json", "--limit", "20", "コナミ")
        self.assertEqual(self.shown(), [m["display"] for m in listed[:20]])

    def test_a_short_pattern_is_read_from_the_first_letter_and_says_so(self):
        count, lines, notes = self.search("こなみ")
        native = WWPASS.run("search", "--count", "--json", "コナミ？？？？？？？？？？？")[0]["count"]
        self.assertEqual(count, f"{native:,} 件")
        self.assertEqual(lines, [])
        self.assertEqual(notes, ["1文字目からの3文字として読み、4文字目以降は「？」（どの文字でもよい）としました。"])

    def test_a_filter_wwpass_refuses_is_refused_with_the_same_words(self):
        for bullet in ("-5", "5000"):
            with self.subTest(bullet):
                count, lines, _ = self.search("コナミ", bullet=bullet)
                self.assertEqual(count, "")
                native = subprocess.run([ARGS.wwpass, "search", "コナミ？？？？？？？？？？？",
                                         "--bullet", bullet, "--count"], capture_output=True,
                                        text=True, check=False, env=WWPASS_ENVIRONMENT)
                self.assertEqual(native.returncode, 2)
                self.assertEqual(len(lines), 1)
                self.assertIn(lines[0], native.stderr)


class CoreLimitsTest(FreshPageCase):
    """The page's encryption list, bullet fields, defaults and page of matches come from the core
    through the page's door, and are the ones wwpass takes."""

    def limits(self):
        return BROWSER.js("return JSON.parse(window.wwPage.core.formLimits())")

    def test_the_forms_show_what_the_core_gives(self):
        limits = self.limits()
        shown = BROWSER.js("""
            const field = (id) => document.getElementById(id);
            return {
              items: [...field('ComboBox_Encryption').options].map((o) => [o.value, o.text]),
              bulletLength: field('Edit_Bullet').maxLength,
              bullet: field('Edit_Bullet').value,
              filterLength: field('Filter_Bullet').maxLength,
              realTime: field('CheckBox_RT_Fabrication').checked,
              ships: [...field('ShipGroups').querySelectorAll('fieldset')].map((f) => f.id),
              rest: [...field('StateGroups').querySelectorAll('fieldset')].map((f) => f.id),
            };""")
        groups = BROWSER.js("return JSON.parse(window.wwPage.core.flagTable())")
        self.assertEqual(shown, {
            "items": [[str(item["value"]), item["caption"]]
                      for item in limits["encryption_items"]],
            "bulletLength": limits["bullet_field"]["max_length"],
            "bullet": limits["bullet_field"]["default"],
            "filterLength": limits["bullet_filter"]["max_length"],
            "realTime": limits["real_time_fabrication"],
            "ships": ["GroupBox_" + g["name"] for g in groups if g["column"] == "ships"],
            "rest": ["GroupBox_" + g["name"] for g in groups if g["column"] == "state"],
        })
        self.assertEqual(len(shown["ships"]), 2)

    def test_the_cores_limits_are_the_ones_wwpass_takes(self):
        limits = self.limits()

        def status(*args):
            return subprocess.run([ARGS.wwpass, *args], capture_output=True, check=False,
                                  env=WWPASS_ENVIRONMENT).returncode

        last = limits["encryption_items"][-1]["value"]
        self.assertEqual(WWPASS.run("fabricate", "--json", "--encryption", str(last))[0]
                         ["encryption"], last)
        self.assertEqual(status("fabricate", "--encryption", str(last + 1)), 2)
        bullets = limits["bullet_filter"]
        # 0 or 1 (something found or not) for a count wwpass takes, 2 for one it refuses.
        for bullet, taken in ((bullets["min"], True), (bullets["max"], True),
                              (bullets["min"] - 1, False), (bullets["max"] + 1, False)):
            with self.subTest(bullet=bullet):
                self.assertEqual(status("search", "--count", "--bullet", str(bullet),
                                        "コナミ？？？？？？？？？？？") != 2, taken)
        totals = WWPASS.run("search", "--json", "--anywhere", "コナミ")[-1]["totals"]
        self.assertEqual(totals["limit"], limits["search_page_size"])

    def test_a_page_of_matches_holds_what_the_core_says(self):
        size = self.limits()["search_page_size"]
        BROWSER.driver.find_element(By.XPATH, "//*[@role='tab'][normalize-space()='語呂合わせ']"
                                    ).click()
        BROWSER.driver.find_element(By.ID, "Radio_Anywhere").click()
        retype(BROWSER.labelled("パターン"), "こなみ")
        BROWSER.click(BROWSER.button("検索"))
        searched(BROWSER)
        listed = WWPASS.run("search", "--json", "--anywhere", "コナミ")[:-1]
        shown = [b.find_element(By.CLASS_NAME, "password").text for b in
                 BROWSER.driver.find_elements(By.CSS_SELECTOR, "#Search_List button")]
        self.assertEqual(len(shown), size)
        self.assertEqual(shown, [m["display"] for m in listed])


# A real password, the same read with one letter wrong (ン as ソ) and with one that decodes with
# errors when repaired the cheapest way (ヲ as ラ).
REAL = "チロミヲチヲノチインホチテロ"
MISREAD = "チロミヲチヲノチイソホチテロ"


def display(password):
    return f"{password[:5]}\u3000{password[5:10]}\u3000{password[10:]}"


def visible(browser, element_id):
    return browser.js("""
        const element = document.getElementById(arguments[0]);
        const box = element.getBoundingClientRect();
        return !element.closest('[hidden]') && box.width > 0 && box.height > 0;""", element_id)


def note(browser, element_id):
    return browser.js("""
        const element = document.getElementById(arguments[0]);
        return element.hidden ? '' : element.textContent;""", element_id)


def axe_violations(browser, tags):
    """axe-core's findings on the page as it is now: each rule with the elements it names."""
    browser.js(pathlib.Path(ARGS.axe).read_text(encoding="utf-8"))
    return browser.driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "axe.run(document, {runOnly: {type: 'tag', values: arguments[0]}})"
        ".then((r) => done(r.violations.map((v) => [v.id, v.nodes.map("
        "(n) => n.target.join(' '))])), (e) => done([['error', String(e)]]));",
        tags)


def fresh_browser(width=1024, height=900):
    """A browser with a profile of its own: no service worker or cache from another case."""
    return Browser(width, height)


class PlayerTest(unittest.TestCase):
    """What a player on a phone or at a keyboard meets: nothing typed lost, the verdict first."""

    def setUp(self):
        BROWSER.open(SERVER.url)

    def tearDown(self):
        BROWSER.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def field(self):
        return BROWSER.labelled("パスワード")

    def analyse_typed(self, text):
        field = self.field()
        retype(field, text)
        field.send_keys(Keys.ENTER)

    def test_leaving_the_bullet_field_unchanged_keeps_the_typed_password(self):
        self.analyse_typed(MISREAD)
        address = BROWSER.js("return location.hash")
        repair = BROWSER.lines("Repair_List")
        bullet = BROWSER.labelled("弾丸")
        BROWSER.click(bullet)
        BROWSER.click(BROWSER.labelled("チェックサム"))  # leaves 弾丸 as it was
        self.assertEqual(self.field().get_attribute("value"), display(MISREAD))
        self.assertEqual(BROWSER.js("return location.hash"), address)
        self.assertEqual(BROWSER.lines("Repair_List"), repair)
        self.assertTrue(visible(BROWSER, "Repair"))

    def test_the_bullet_field_selects_folds_and_says_what_it_refuses(self):
        BROWSER.labelled("リアルタイム捏造").click()  # off: leaving the field changes only it
        bullet = BROWSER.labelled("弾丸")
        cases = [  # (typed after the field took the focus, text afterwards, message shown)
            ("1000", "1000", False),   # typing replaces the selected text
            ("０１２３", "123", False),  # full-width digits count
            ("0x12", "12", False),     # typed letters are refused as the window refuses them
        ]
        for typed, shown, _ in cases:
            with self.subTest(typed=typed):
                BROWSER.click(bullet)
                bullet.send_keys(typed)
                BROWSER.click(BROWSER.labelled("チェックサム"))
                self.assertEqual(bullet.get_attribute("value"), shown)
                self.assertEqual(note(BROWSER, "Bullet_Note"), "")
        # Pasted text that is no number: a message, never a silent 0, and no fabrication.
        before = self.field().get_attribute("value")
        BROWSER.js("const f = document.getElementById('Edit_Bullet'); f.focus(); f.value = '12a';")
        BROWSER.click(BROWSER.labelled("チェックサム"))
        self.assertEqual(bullet.get_attribute("value"), "12a")
        self.assertIn("数字", note(BROWSER, "Bullet_Note"))
        BROWSER.button("↑捏造").click()
        self.assertEqual(self.field().get_attribute("value"), before)
        # The filter of 語呂合わせ says so as well.
        BROWSER.driver.find_element(By.ID, "Tab_PlayOnWords").click()
        BROWSER.driver.find_element(By.CSS_SELECTOR, "details.filters summary").click()
        BROWSER.js("document.getElementById('Filter_Bullet').value = 'abc'")
        BROWSER.button("検索").click()
        self.assertIn("数字", note(BROWSER, "FilterBullet_Note"))

    def test_first_visit_shows_the_default_state_and_its_password(self):
        BROWSER.open(SERVER.url.replace("index.html", ""))
        state = page_state(BROWSER)
        ticked = sorted(key for key in FLAG_KEYS if state[key])
        self.assertEqual(ticked, ["PARTY_KONAMILADY", "PARTY_KONAMIMAN"])
        self.assertEqual(state["BULLET"], 0)
        self.assertEqual(self.field().get_attribute("value"), WWPASS.fabricate(state)["display"])
        self.assertEqual(BROWSER.lines(), [])
        self.assertFalse(visible(BROWSER, "Lines"))
        # The untouched password is selected on first focus, so that typing replaces it.
        self.field().click()
        self.assertEqual(BROWSER.js("const f = document.getElementById('Edit_Password');"
                                    "return [f.selectionStart, f.selectionEnd, f.value.length]"),
                         [0, len(self.field().get_attribute("value"))] * 1 +
                         [len(self.field().get_attribute("value"))])
        self.field().send_keys(REAL)
        self.field().send_keys(Keys.ENTER)
        self.assertEqual(self.field().get_attribute("value"), display(REAL))

    def test_verdict_and_best_candidate_in_the_first_phone_screen(self):
        BROWSER.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True})
        BROWSER.open(SERVER.url)
        self.analyse_typed(MISREAD)
        self.assertIn("エラー", BROWSER.driver.find_element(By.ID, "Verdict_Text").text)
        best = BROWSER.driver.find_element(By.ID, "Verdict_Best")
        self.assertEqual(best.find_element(By.CLASS_NAME, "password").text, display(REAL))
        self.assertIn("仲間[", best.find_element(By.CLASS_NAME, "summary").text)
        bottom = BROWSER.js("return arguments[0].getBoundingClientRect().bottom", best)
        self.assertLessEqual(bottom, BROWSER.js("return window.innerHeight"))
        self.assertEqual(BROWSER.js("return window.scrollY"), 0)
        # The sticky band keeps one line however many lines there are.
        # Digits: no letter and no romaji, so that each position has its own line.
        for hash_ in ("", "#p=" + quote("0123456789" * 3)):
            if hash_:
                BROWSER.open(SERVER.url + hash_)
                self.assertGreater(len(BROWSER.lines()), 10)
            band = BROWSER.js("return document.querySelector('.common')"
                              ".getBoundingClientRect().height")
            self.assertLess(band, 0.4 * 844, hash_)
        BROWSER.open(SERVER.url)
        self.analyse_typed(MISREAD)
        best = BROWSER.driver.find_element(By.ID, "Verdict_Best")
        best.click()
        self.assertEqual(self.field().get_attribute("value"), display(REAL))
        self.assertIn("使えます", BROWSER.driver.find_element(By.ID, "Verdict_Text").text)
        self.assertEqual(BROWSER.js("return document.activeElement.id"), "Edit_Password")

    def test_a_candidate_without_errors_is_offered_before_cheaper_ones_with_errors(self):
        misread = REAL[:3] + "ラ" + REAL[4:]  # ヲ read as ラ
        BROWSER.js("window.wwPage.loadPassword(arguments[0])", misread)
        first = BROWSER.driver.find_element(By.CSS_SELECTOR, "#Repair_List button.candidate")
        self.assertEqual(first.find_element(By.CLASS_NAME, "password").text, display(REAL))
        expected = WWPASS.run("repair", "--json", "--limit", "1", misread)[0]
        self.assertEqual([line.text for line in first.find_elements(By.CSS_SELECTOR, ".edits li")],
                         [edit["text"] for edit in expected["edits"]])

    def test_letters_after_the_fourteenth_are_said_to_be_ignored(self):
        field = self.field()
        retype(field, REAL + "ア")
        self.assertIn("15文字目", note(BROWSER, "Password_Note"))
        retype(field, REAL)
        self.assertEqual(note(BROWSER, "Password_Note"), "")

    def test_a_broken_share_link_says_so_and_fabricates_nothing(self):
        cases = [  # (hash, what the field keeps of it, folded as the field folds it)
            ("#p=%FF%FE", ""),
            ("#p=%E0%A4%A", ""),
            ("#p=%E3%83%81%E3%83%AD%FF", "チロ"),
            ("#p=12345", "？？？？？"),  # digits: neither letters nor romaji
            ("#p=" + quote(MISREAD), MISREAD),
        ]
        for hash_, kept in cases:
            with self.subTest(hash=hash_):
                BROWSER.open(SERVER.url + hash_)
                self.assertIn("共有リンク", note(BROWSER, "Link_Note"))
                shown = self.field().get_attribute("value").replace("\u3000", "")
                self.assertEqual(shown, kept)
                self.assertEqual(BROWSER.js("return location.hash"), hash_)  # not rewritten
                self.assertTrue(visible(BROWSER, "Repair"))  # repair works on what was read

    def test_arrow_keys_home_and_end_move_between_the_tabs(self):
        analysis = BROWSER.driver.find_element(By.ID, "Tab_Analysis")
        analysis.click()
        steps = [(Keys.ARROW_RIGHT, "Tab_PlayOnWords"), (Keys.ARROW_RIGHT, "Tab_Notebook"),
                 (Keys.ARROW_RIGHT, "Tab_Analysis"), (Keys.ARROW_LEFT, "Tab_Notebook"),
                 (Keys.ARROW_LEFT, "Tab_PlayOnWords"), (Keys.HOME, "Tab_Analysis"),
                 (Keys.END, "Tab_Notebook")]
        for key, expected in steps:
            BROWSER.js("return document.activeElement").send_keys(key)
            self.assertEqual(BROWSER.js("return document.activeElement.id"), expected)
            self.assertEqual(BROWSER.driver.find_element(By.ID, expected)
                             .get_attribute("aria-selected"), "true")
            sheet = BROWSER.driver.find_element(By.ID, expected).get_attribute("aria-controls")
            self.assertTrue(visible(BROWSER, sheet))

    def test_counts_and_pages_are_grouped(self):
        BROWSER.driver.find_element(By.ID, "Tab_PlayOnWords").click()
        retype(BROWSER.labelled("パターン"), "？" * 14)  # the field starts empty
        BROWSER.button("検索").click()
        searched(BROWSER)
        count = WWPASS.run("search", "--count", "--json", "？" * 14)[0]["count"]
        self.assertEqual(BROWSER.driver.find_element(By.ID, "Search_Count").text, f"{count:,} 件")
        self.assertEqual(BROWSER.driver.find_element(By.ID, "Search_Page").text,
                         f"1 / {(count + 19) // 20:,} ページ")
        first = BROWSER.driver.find_element(By.CSS_SELECTOR, "#Search_List button.match")
        self.assertIn("弾丸", first.find_element(By.CLASS_NAME, "summary").text)
        BROWSER.button("次へ").click()
        searched(BROWSER)
        top = BROWSER.js("return document.getElementById('Search_Count')"
                         ".getBoundingClientRect().top")
        band = BROWSER.js("return document.querySelector('.common').getBoundingClientRect()"
                          ".bottom")
        self.assertGreaterEqual(top, band)  # not under the sticky band
        self.assertLess(top, BROWSER.js("return window.innerHeight"))

    def test_copying_the_link_says_so(self):
        BROWSER.driver.execute_cdp_cmd("Browser.grantPermissions", {
            "origin": SERVER.url.rsplit("/", 1)[0],
            "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        BROWSER.click(BROWSER.button("リンクをコピー"))
        BROWSER.wait(lambda d: d.find_element(By.ID, "Share_Status").text != "")
        self.assertEqual(BROWSER.driver.find_element(By.ID, "Share_Status").text,
                         "リンクをコピーしました。")

    def test_no_accessibility_violations_on_either_tab_and_width(self):
        tags = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"]
        for width, height in ((390, 844), (1280, 900)):
            BROWSER.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": 1,
                "mobile": width < 760})
            for tab in ("Tab_Analysis", "Tab_PlayOnWords", "Tab_Notebook"):
                with self.subTest(width=width, tab=tab):
                    BROWSER.open(SERVER.url + "#p=" + MISREAD)  # lines, verdict and repair shown
                    BROWSER.driver.find_element(By.ID, tab).click()
                    if tab == "Tab_PlayOnWords":  # a word found anywhere, marked in each match
                        BROWSER.driver.find_element(By.ID, "Radio_Anywhere").click()
                        retype(BROWSER.labelled("パターン"), "コナミ")
                        BROWSER.button("検索").click()
                        searched(BROWSER)
                    if tab == "Tab_Notebook":  # an entry with its mark, then one deleted
                        BROWSER.button("パスワードを保存").click()
                        # A second name, or the second save would find the first already there.
                        retype(BROWSER.driver.find_element(By.ID, "Edit_NotebookLabel"), "二つ目")
                        BROWSER.button("パスワードを保存").click()
                        BROWSER.wait(lambda d: len(d.find_elements(
                            By.CSS_SELECTOR, "#Notebook_List [data-action=remove]")) == 2)
                        BROWSER.driver.find_element(
                            By.CSS_SELECTOR, "#Notebook_List [data-action=remove]").click()
                        self.addCleanup(BROWSER.js, "localStorage.clear()")
                    self.assertEqual(axe_violations(BROWSER, tags), [])


# Hiragana and the common kanji: none of it belongs on the English page's controls (katakana
# does, in passwords, and letters of the game stay katakana in both languages).
JAPANESE_WORDS = re.compile("[\u3041-\u309f\u4e00-\u9fff]")


def catalogue_words():
    """The catalogue's record the page was built with, from the core that ships with it: the
    words the page carries and those that come with the reader of photos."""
    built = pathlib.Path(ARGS.page).parent / "web"
    catalogue = json.loads((built / "core_records.json").read_text(encoding="utf-8"))["catalogue"]
    apart = json.loads((built / "reader_words.json").read_text(encoding="utf-8"))
    return {language: {**catalogue[language], **apart[language]} for language in catalogue}


class LanguageTest(unittest.TestCase):
    """The page in 日本語 and English: the reader's language on a first visit, a switch that is
    remembered, a link that carries none, and each language as clean as the other."""

    def browser_in(self, language, width=1024, height=900):
        browser = Browser(width, height, language=language)
        self.addCleanup(browser.close)
        return browser

    def controls_text(self, browser):
        """What the page's controls say: labels, buttons, legends, headings and options, but
        not the passwords some buttons hold."""
        return browser.js("""
            const skip = '.password, .strip, .pad-keys, .load, .candidate, .match, .summary';
            return Array.from(document.querySelectorAll(
                'label, button, legend, summary, h1, h2, option, a, p.note, #Verdict_Text'))
              .filter((e) => !e.closest('[hidden]') && !e.closest(skip) && !e.lang)
              .map((e) => e.textContent).join('\\n');""")

    def test_a_first_visit_speaks_the_readers_language(self):
        words = catalogue_words()
        cases = (("en-US", "en", "Password", "manifest-en.webmanifest"),
                 ("en-GB,ja", "en", "Password", "manifest-en.webmanifest"),
                 ("ja", "ja", "パスワード", "manifest.webmanifest"),
                 ("ja-JP,en", "ja", "パスワード", "manifest.webmanifest"),
                 ("fr", "en", "Password", "manifest-en.webmanifest"))
        with PageServer(ARGS.page) as server:
            for accepted, language, label, manifest in cases:
                with self.subTest(accepted=accepted):
                    browser = Browser(language=accepted)
                    try:
                        browser.open(server.url)
                        self.assertEqual(browser.js("return document.documentElement.lang"),
                                         language)
                        self.assertEqual(browser.driver.title, words[language]["page.title"])
                        self.assertTrue(browser.labelled(label).is_displayed())
                        self.assertEqual(browser.js(
                            "return document.querySelector('link[rel=manifest]')"
                            ".getAttribute('href')"), manifest)
                        named = browser.js("return fetch(arguments[0]).then((r) => r.json())",
                                           manifest)
                        self.assertEqual((named["name"], named["lang"]),
                                         (words[language]["page.title"], language))
                        # The default state's fabrication speaks the same language.
                        self.assertEqual(browser.js(
                            "return document.getElementById('Verdict_Text').textContent"),
                            words[language]["page.verdict.made"])
                        if language == "en":
                            self.assertIsNone(JAPANESE_WORDS.search(self.controls_text(browser)),
                                              self.controls_text(browser))
                    finally:
                        browser.close()

    def test_the_switch_keeps_what_is_typed_and_is_remembered(self):
        browser = self.browser_in("ja")
        with PageServer(ARGS.page) as server:
            browser.open(server.url + "#p=" + MISREAD)
            set_page_state(browser, {**MIDGAME, "ENCRYPTION": 3})  # boxes changed by hand
            browser.js("document.getElementById('Edit_Bullet').value = '77'")
            browser.click(browser.driver.find_element(By.ID, "Tab_PlayOnWords"))
            retype(browser.labelled("パターン"), "コナミ")
            browser.click(browser.driver.find_element(By.ID, "Tab_Analysis"))
            field = browser.labelled("パスワード")
            retype(field, "ちろみをち")  # still being typed: no Enter, no leaving
            before = {"state": page_state(browser), "field": field.get_attribute("value"),
                      "pattern": browser.driver.find_element(By.ID, "Edit_Pattern")
                      .get_attribute("value"), "address": browser.js("return location.hash"),
                      "verdict": browser.js(
                          "return document.getElementById('Verdict_Text').textContent")}
            self.assertIn("あと", before["verdict"])

            browser.click(browser.button("English"))
            self.assertEqual(browser.js("return document.documentElement.lang"), "en")
            self.assertEqual(page_state(browser), before["state"])
            self.assertEqual(browser.labelled("Password").get_attribute("value"), before["field"])
            self.assertEqual(browser.labelled("Pattern").get_attribute("value"),
                             before["pattern"])
            self.assertEqual(browser.js("return location.hash"), before["address"])
            self.assertEqual(browser.js(
                "return document.getElementById('Verdict_Text').textContent"),
                "9 letters to go.")
            # The field was not left: what it holds is still being typed.
            self.assertEqual(browser.js("return document.activeElement.id"), "Edit_Password")
            self.assertEqual(browser.js(
                "return document.querySelector('[data-language=en]').getAttribute('aria-pressed')"),
                "true")

            # Remembered on the device: a reload, even of a Japanese reader's browser, stays.
            browser.open(server.url)
            self.assertEqual(browser.js("return document.documentElement.lang"), "en")
            self.assertTrue(browser.labelled("Password").is_displayed())
            browser.click(browser.button("日本語"))
            browser.open(server.url)
            self.assertEqual(browser.js("return document.documentElement.lang"), "ja")

    def test_a_refused_storage_still_switches(self):
        browser = self.browser_in("ja")
        with PageServer(ARGS.page) as server:
            browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
                Object.defineProperty(window, 'localStorage', {get() {
                  throw new DOMException('refused', 'SecurityError'); }});"""})
            browser.open(server.url)
            browser.click(browser.button("English"))
            self.assertEqual(browser.js("return document.documentElement.lang"), "en")
            self.assertTrue(browser.labelled("Password").is_displayed())

    def test_a_share_link_opens_in_each_readers_language(self):
        made = WWPASS.fabricate(MIDGAME)
        words = catalogue_words()
        with PageServer(ARGS.page) as server:
            for language, accepted in (("ja", "ja"), ("en", "en-US")):
                with self.subTest(language=language):
                    browser = Browser(language=accepted)
                    try:
                        browser.open(server.url + "#p=" + quote(made["password"]))
                        self.assertEqual(page_state(browser), MIDGAME)
                        self.assertEqual(browser.driver.find_element(By.ID, "Edit_Password")
                                         .get_attribute("value"), made["display"])
                        self.assertEqual(browser.js(
                            "return document.getElementById('Verdict_Text').textContent"),
                            words[language]["page.verdict.fits"])
                        link = browser.driver.find_element(By.ID, "Link_Share")
                        # The link names the password alone, whoever shares it.
                        self.assertEqual(link.get_attribute("href"),
                                         server.url + "#p=" + quote(made["password"]))
                        # A reader of English gets the letters' sound, which types them again.
                        romaji = browser.driver.find_element(By.ID, "Password_Romaji")
                        if language == "ja":
                            self.assertFalse(romaji.is_displayed())
                            continue
                        sounds = romaji.text.removeprefix("Reading: ")
                        self.assertRegex(sounds, r"^[a-z']+ [a-z']+ [a-z']+$")
                        retype(browser.labelled("Password"), sounds)
                        browser.click(browser.labelled("Checksum"))  # leaves the field
                        self.assertEqual(browser.labelled("Password").get_attribute("value"),
                                         made["display"])
                        self.assertEqual(romaji.text, "Reading: " + sounds)
                    finally:
                        browser.close()

    def test_a_switch_shows_the_lines_and_marks_of_the_same_text_again(self):
        browser = self.browser_in("ja")
        with PageServer(ARGS.page) as server:
            browser.open(server.url + "#p=" + MISREAD)
            japanese = {"lines": browser.lines(), "classes": browser.classes("Edit_Password"),
                        "repair": browser.lines("Repair_List")}
            browser.click(browser.button("English"))
            self.assertEqual(len(browser.lines()), len(japanese["lines"]))
            self.assertEqual(browser.classes("Edit_Password"), japanese["classes"])
            self.assertEqual(len(browser.lines("Repair_List")), len(japanese["repair"]))
            summary = browser.js("return document.getElementById('Lines_Summary').textContent")
            self.assertEqual(summary, "1 error (details)")
            self.assertEqual(browser.js(
                "return document.getElementById('Verdict_Text').textContent"),
                "One error. Best fix:")
            # A search refused and how its pattern was read, said again in each language.
            browser.driver.find_element(By.ID, "Tab_PlayOnWords").click()
            retype(browser.labelled("Pattern"), "ワ")
            browser.click(browser.driver.find_element(By.ID, "Button_Search"))
            searched(browser)
            self.assertEqual(
                (browser.lines("Search_Lines"), browser.lines("Search_Notes")),
                (["Letter 1 is in an odd place, which takes ア～ミ (not ワ)."],
                 ["Read as the first 1 of 14 letters; the rest may be any letter (？)."]))
            browser.click(browser.button("日本語"))
            searched(browser)
            self.assertEqual(
                (browser.lines("Search_Lines"), browser.lines("Search_Notes")),
                (["1文字目（奇数）に使える文字は「ア～ミ」です（「ワ」は使えません）。"],
                 ["1文字目からの1文字として読み、2文字目以降は「？」（どの文字でもよい）としました。"]))
            browser.driver.find_element(By.ID, "Tab_Analysis").click()
            self.assertEqual(browser.lines(), japanese["lines"])
            self.assertEqual(browser.lines("Repair_List"), japanese["repair"])

    def test_every_key_the_page_names_is_in_the_catalogue(self):
        """A key nobody wrote would show itself in place of a text: each one the page's
        sources name, and each the scripts make from the core's tables, is there in both; and
        what index.html holds under a key is the catalogue's Japanese."""
        web = pathlib.Path(__file__).resolve().parents[2] / "web"
        sources = "".join(path.read_text(encoding="utf-8")
                          for path in [web / "index.html", *sorted((web / "js").glob("*.js"))])
        named = set(re.findall(r"""['"`](page\.[\w.]+)['"`]""", sources))
        self.assertGreater(len(named), 100)
        words = catalogue_words()
        made = {f"page.anatomy.{name}" for name in ("BULLET", "HELD_KEYS", "CHECKSUM_A",
                                                    "CHECKSUM_B")}
        made |= {f"box.{key}" for key in FLAG_KEYS} | {"level.Error", "level.Warning"}
        records = pathlib.Path(ARGS.page).parent / "web" / "core_records.json"
        made |= {f"group.{group['name']}" for group in
                 json.loads(records.read_text(encoding="utf-8"))["flagTable"]}
        for language in ("ja", "en"):
            with self.subTest(language=language):
                self.assertEqual(sorted((named | made) - set(words[language])), [])
        # What index.html shows before its script runs is the catalogue's Japanese, word for
        # word, so that the two cannot drift apart.
        html = (web / "index.html").read_text(encoding="utf-8")
        static = re.findall(r'data-word="([\w.]+)"[^>]*>([^<]*)<', html)
        self.assertGreater(len(static), 30)
        for key, text in static:
            with self.subTest(key=key):
                self.assertEqual(" ".join(text.split()), words["ja"][key])
        for tag in re.findall(r"<[^>]*data-word-[^>]*>", html):
            for attribute, key in re.findall(r'data-word-([\w-]+)="([\w.]+)"', tag):
                with self.subTest(key=key):
                    text = re.search(rf'\s{attribute}="([^"]*)"', tag).group(1)
                    self.assertEqual(text, words["ja"][key])

    def test_the_english_records_equal_wwpass(self):
        """The page's English records hold what `wwpass --lang en` gives, each member and line,
        and the lines are English, the letters of the game as they are."""
        rng = random.Random(27)
        inputs = DifferentialTest.generated_inputs(rng, [REAL, MISREAD])[:120] + [MISREAD, REAL]
        browser = self.browser_in("en-US")
        with PageServer(ARGS.page) as server:
            browser.open(server.url)
            page = browser.js("return arguments[0].map((s) => window.wwPage.analysisOf(s))",
                              inputs)
        native = WWPASS.analyze(inputs, "--lang", "en")
        self.assertGreater(sum(1 for r in native if r["lines"]), 40)
        for text, mine, theirs in zip(inputs, page, native):
            with self.subTest(text=text):
                self.assertEqual(mine, theirs)
                for line in mine["lines"]:
                    self.assertIsNone(JAPANESE_WORDS.search(line), line)
                    self.assertTrue(line.startswith(("Error: ", "Warning: ")), line)

    def test_no_accessibility_violations_and_no_sideways_scroll_in_either_language(self):
        tags = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"]
        with PageServer(ARGS.page) as server:
            for accepted in ("ja", "en-US"):
                browser = self.browser_in(accepted)
                for width, height in ((320, 700), (390, 844), (1280, 900)):
                    browser.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                        "width": width, "height": height, "deviceScaleFactor": 1,
                        "mobile": width < 760})
                    for tab in ("Tab_Analysis", "Tab_PlayOnWords", "Tab_Notebook"):
                        with self.subTest(language=accepted, width=width, tab=tab):
                            browser.open(server.url + "#p=" + MISREAD)
                            browser.driver.find_element(By.ID, tab).click()
                            if tab == "Tab_PlayOnWords":
                                browser.click(browser.driver.find_element(By.ID, "Button_Search"))
                            if tab == "Tab_Notebook":
                                browser.click(browser.driver.find_element(
                                    By.ID, "Button_NotebookSave"))
                            self.assertEqual(browser.js(
                                "return document.documentElement.scrollWidth"
                                " - document.documentElement.clientWidth"), 0)
                            if width != 320:
                                self.assertEqual(axe_violations(browser, tags), [])


class LoadTest(unittest.TestCase):
    """Loading on a slow link, a failed load, installing and opening offline: each case with
    a browser profile of its own and, where it stops it, a server of its own."""

    def test_typing_during_a_slow_load_is_kept_and_analysed(self):
        browser = fresh_browser(390, 844)
        try:
            driver = browser.driver
            driver.execute_cdp_cmd("Network.enable", {})
            driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
                "offline": False, "latency": 400, "downloadThroughput": 16 * 1024,
                "uploadThroughput": 16 * 1024})
            driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 4})
            driver.get(SERVER.url)
            # A core slower than a glance leaves the page drawn without it, to be typed into.
            browser.wait(lambda d: visible(browser, "Edit_Password"))
            field = browser.labelled("パスワード")
            field.send_keys(hiragana(REAL))
            self.assertNotEqual(browser.js("return document.documentElement.dataset.ready"),
                                "true", "the core arrived before the typing: the link is too fast")
            self.assertIn("読み込み中", driver.find_element(By.ID, "Verdict_Text").text)
            browser.wait(lambda d: d.execute_script(
                "return document.documentElement.dataset.ready === 'true'"), timeout=120)
            self.assertEqual(field.get_attribute("value"), display(REAL))
            self.assertIn("使えます", driver.find_element(By.ID, "Verdict_Text").text)
            self.assertEqual(page_state(browser), WWPASS.analyze([REAL])[0]["state"])
        finally:
            browser.close()

    def test_a_failed_load_of_the_core_is_said(self):
        browser = fresh_browser()
        try:
            browser.driver.execute_cdp_cmd("Network.enable", {})
            browser.driver.execute_cdp_cmd("Network.setBlockedURLs", {"urls": ["*wwcore.wasm"]})
            browser.driver.get(SERVER.url)
            browser.wait(lambda d: d.execute_script(
                "return document.documentElement.dataset.ready === 'failed'"))
            self.assertIn("読み込めません",
                          browser.driver.find_element(By.ID, "Verdict_Text").text)
        finally:
            browser.close()

    def test_installable_and_a_shared_link_opens_with_the_server_gone(self):
        made = WWPASS.fabricate(MIDGAME)
        browser = fresh_browser()
        try:
            with PageServer(ARGS.page) as server:
                browser.open(server.url + "#p=" + made["password"])
                browser.driver.execute_async_script(
                    "const done = arguments[arguments.length - 1];"
                    "navigator.serviceWorker.ready.then(() => done(true));")
                manifest = browser.driver.execute_cdp_cmd("Page.getAppManifest", {})
                self.assertEqual(manifest.get("errors"), [])
                self.assertEqual(browser.driver.execute_cdp_cmd(
                    "Page.getInstallabilityErrors", {})["installabilityErrors"], [])
                for name in ("icon-192.png", "icon-512.png", "icon.svg"):
                    status = browser.js("return fetch(arguments[0]).then((r) => r.status)", name)
                    self.assertEqual(status, 200, name)
                url = server.url
            # The server is stopped: the page comes from the worker's cache.
            browser.driver.get(url + "#p=" + made["password"])
            browser.wait(lambda d: d.execute_script(
                "return document.documentElement.dataset.ready === 'true'"))
            self.assertEqual(browser.labelled("パスワード").get_attribute("value"),
                             made["display"])
            self.assertEqual(page_state(browser), MIDGAME)
        finally:
            browser.close()


    def test_a_new_build_replaces_the_kept_copy(self):
        with tempfile.TemporaryDirectory(prefix="wwpage-builds-") as folder:
            page = pathlib.Path(folder) / "page"
            shutil.copytree(ARGS.page, page)
            browser = fresh_browser()
            try:
                with PageServer(page) as server:
                    keys = ("const done = arguments[arguments.length - 1];"
                            "navigator.serviceWorker.ready.then(() => caches.keys()).then(done);")
                    browser.open(server.url)
                    first = browser.driver.execute_async_script(keys)
                    self.assertEqual(len(first), 1)
                    # Another build: another page, hence a worker with another cache name.
                    worker = (page / "sw.js").read_text(encoding="utf-8")
                    (page / "sw.js").write_text(worker.replace(first[0], first[0] + "-next"),
                                                encoding="utf-8")
                    (page / "index.html").write_text(
                        (page / "index.html").read_text(encoding="utf-8") + "<!-- next -->",
                        encoding="utf-8")
                    browser.js("navigator.serviceWorker.getRegistration()"
                               ".then((r) => r.update())")
                    # The new worker waits for the player, who takes the new version.
                    browser.wait(lambda d: offered(browser))
                    browser.click(browser.driver.find_element(By.CSS_SELECTOR,
                                                              "#Update_Offer button"))
                    browser.wait(lambda d: d.execute_script(  # the page reloaded
                        "return document.documentElement.dataset.ready === 'true' &&"
                        " document.getElementById('Update_Offer') === null"))
                    browser.wait(lambda d: d.execute_async_script(keys) == [first[0] + "-next"])
            finally:
                browser.close()


class DifferentialTest(unittest.TestCase):
    """The page's results for a few hundred generated inputs equal wwpass --json."""

    def setUp(self):
        BROWSER.open(SERVER.url)

    @staticmethod
    def generated_inputs(rng, passwords):
        kana = [chr(c) for c in range(0x3041, 0x3097)] + [chr(c) for c in range(0x30A1, 0x30F7)]
        half = [chr(c) for c in range(0xFF66, 0xFFA0)]
        # A NUL too: the page hands the core each text with its length, not up to a NUL.
        other = list("ABCxyz0129?？ 　・ー～\\") + ["😀", "한", "é", "\u00a5", "\u203e", "\0"]
        inputs = ["", "　", "アイウエオ カキクケコ サシスセ", "あいうえお　かきくけこ　さしすせ",
                  "チロミヲチ\0ヲノチイソホチテロ"]
        for _ in range(160):
            pool = rng.choice([kana, kana + half, kana + other, half, kana + half + other])
            inputs.append("".join(rng.choice(pool) for _ in range(rng.randint(1, 40))))
        for password in passwords:
            letters = list(password)
            for _ in range(rng.randint(0, 2)):
                i, j = rng.randrange(14), rng.randrange(14)
                letters[i] = password[j]
            text = "".join(letters)
            inputs.append(rng.choice([text, hiragana(text), " ".join([text[:5], text[5:]])]))
        return inputs

    def test_analysis_and_fabrication_equal_wwpass(self):
        rng = random.Random(14)
        states = []
        for i in range(100):
            state = {key: rng.random() < 0.4 for key in FLAG_KEYS}
            state["BULLET"] = rng.choice([0, 1, 999, 1000, 1001, 1023, 1024, 2025,
                                          rng.randint(0, 1023)])
            state["ENCRYPTION"] = 1 + i % 4
            states.append(state)

        made = []
        for state in states:
            set_page_state(BROWSER, state)
            made.append(BROWSER.js("return window.wwPage.fabricate()"))
        expected = [WWPASS.fabricate(state) for state in states]
        for state, page, native in zip(states, made, expected):
            self.assertEqual(page, native, msg=str(state))

        inputs = self.generated_inputs(rng, [m["password"] for m in expected])
        self.assertGreaterEqual(len(inputs), 250)
        page = BROWSER.js("return arguments[0].map((s) => window.wwPage.analysisOf(s))", inputs)
        native = WWPASS.analyze(inputs)
        self.assertEqual(len(page), len(native))
        for text, mine, theirs in zip(inputs, page, native):
            self.assertEqual(mine, theirs, msg=repr(text))
        self.assertGreater(sum(1 for r in native if r["ok"]), 50)
        self.assertGreater(sum(1 for r in native if not r["ok"]), 50)

        # Through the controls as well: the boxes show what wwpass decodes.
        for text, theirs in list(zip(inputs, native))[-30:]:
            BROWSER.js("window.wwPage.loadPassword(arguments[0])", text)
            if theirs["ok"]:
                self.assertEqual(page_state(BROWSER), theirs["state"], msg=repr(text))
            self.assertEqual(BROWSER.lines(), theirs["lines"], msg=repr(text))

class AnatomyTest(unittest.TestCase):
    """Which letters carry what, held against `wwpass explain`, which reads the bit layout."""

    def setUp(self):
        BROWSER.open(SERVER.url)

    def load(self, password):
        BROWSER.js("window.wwPage.loadPassword(arguments[0])", password)
        return WWPASS.run("explain", "--json", password)[0]

    def strip(self, mark):
        return BROWSER.js("""
            return Array.from(document.querySelectorAll('#Anatomy_Strip button'))
              .filter((b) => b.classList.contains(arguments[0]))
              .map((b) => Number(b.dataset.position));""", mark)

    def test_each_letter_lights_what_the_bit_layout_puts_in_it(self):
        made = WWPASS.fabricate(MIDGAME)
        explained = self.load(made["password"])
        controls = {"BULLET": {"Label_Bullet", "Edit_Bullet"}, "HELD_KEYS": set(),
                    "CHECKSUM_A": {"Label_CheckSum", "Edit_CheckSum"},
                    "CHECKSUM_B": {"Label_CheckSum", "Edit_CheckSum"}}
        for letter in explained["letters"]:
            position = letter["position"]
            with self.subTest(position=position):
                BROWSER.click(BROWSER.driver.find_element(
                    By.CSS_SELECTOR, f"#Anatomy_Strip button[data-position='{position}']"))
                lit = set(BROWSER.js(
                    "return Array.from(document.querySelectorAll('.lit'), (e) => e.id)"))
                expected = set()
                for bit in letter["bits"]:
                    name = bit["carries"]
                    if name is not None:
                        expected |= controls.get(name, {"Label_" + name})
                self.assertEqual(lit, expected)
                detail = BROWSER.lines("Anatomy_Detail")
                self.assertEqual([line.endswith("= 1") for line in detail],
                                 [bit["set"] is True for bit in letter["bits"]])
                self.assertIn(f"暗号化 {MIDGAME['ENCRYPTION']}",
                              BROWSER.driver.find_element(By.ID, "Anatomy_Title").text)

    def test_tapping_a_box_or_the_bullet_field_marks_the_letters_that_carry_it(self):
        explained = self.load(WWPASS.fabricate(MIDGAME)["password"])
        for control, field in (("KEY_MIKEY", "KEY_MIKEY"), ("WEAPON_KONG", "WEAPON_KONG"),
                               ("Edit_Bullet", "BULLET")):
            with self.subTest(field=field):
                BROWSER.click(BROWSER.driver.find_element(By.ID, control))
                self.assertEqual(self.strip("carrier"), explained["fields"][field])
        self.assertEqual(explained["fields"]["BULLET"], [7, 12, 14])

    def test_a_password_that_does_not_fit_marks_the_letters_to_read_again(self):
        password = WWPASS.fabricate(MIDGAME)["password"]
        variants = [chr(c) + password[1:] for c in range(ord("ア"), ord("ン") + 1)]
        broken = [r for r in WWPASS.run("explain", "--json", stdin="\n".join(variants) + "\n")
                  if r["ok"] and r["read_again"]]
        self.assertTrue(broken)
        explained = self.load(broken[0]["password"])
        self.assertIn(1, explained["read_again"])
        self.assertEqual(self.strip("read-again"), explained["read_again"])
        self.assertTrue(visible(BROWSER, "Anatomy_ReadAgain"))
        self.load(password)
        self.assertEqual(self.strip("read-again"), [])
        self.assertFalse(visible(BROWSER, "Anatomy_ReadAgain"))


def verdict(browser):
    """The verdict's text, its level and the state line under it ('' when hidden)."""
    return (browser.driver.find_element(By.ID, "Verdict_Text").text,
            browser.classes("Verdict") - {"verdict"}, note(browser, "Verdict_State"))


def strip_letters(browser):
    return "".join(browser.js("return Array.from(document.querySelectorAll("
                              "'#Anatomy_Strip button'), (b) => b.textContent)"))


def leave_field(browser):
    """Moves the focus away from the password field, as a tap elsewhere does."""
    browser.click(browser.labelled("チェックサム"))


class LiveVerdictTest(FreshPageCase):
    """Every line on the page describes the text in the field, from the first keystroke on."""

    def test_a_misreading_typed_over_an_analysed_password_is_shown_without_enter(self):
        field = self.field()
        retype(field, REAL)
        field.send_keys(Keys.ENTER)
        self.assertEqual(verdict(BROWSER)[:2], ("このパスワードは使えます。", {"ok"}))
        retype(field, MISREAD)
        leave_field(BROWSER)
        expected = WWPASS.analyze([MISREAD])[0]
        self.assertEqual(field.get_attribute("value"), display(MISREAD))
        text, level, _ = verdict(BROWSER)
        self.assertIn("エラー", text)
        self.assertEqual(level, {"error"})
        self.assertEqual(strip_letters(BROWSER), MISREAD)
        self.assertEqual(BROWSER.lines(), expected["lines"])
        self.assertEqual(BROWSER.js("return decodeURIComponent(location.hash)"), "#p=" + MISREAD)
        self.assertTrue(visible(BROWSER, "Repair"))

    def test_typing_on_a_first_visit_replaces_the_fabrication_verdict(self):
        BROWSER.open(SERVER.url.replace("index.html", ""))
        self.assertEqual(verdict(BROWSER)[0], "この状態のパスワードです。")
        field = self.field()
        field.click()
        field.send_keys(REAL[:2])
        self.assertEqual(verdict(BROWSER)[:2], ("あと 12 文字です。", {"pending"}))
        self.assertEqual(note(BROWSER, "Verdict_State"), "")
        field.send_keys(REAL[2:])
        expected = WWPASS.analyze([REAL])[0]
        self.assertEqual(verdict(BROWSER), ("このパスワードは使えます。", {"ok"}, "鍵6 仲間8 弾丸235"))
        self.assertEqual(page_state(BROWSER), expected["state"])
        self.assertEqual(strip_letters(BROWSER), REAL)

    def test_a_letter_its_position_cannot_hold_is_marked_at_once(self):
        cases = [  # (typed, positions marked, words of the verdict)
            ("チア", [2], "2文字目の「ア」はこの位置に来ません（偶数の位置はソ～ン）。"),
            ("ンロミ", [1], "1文字目の「ン」はこの位置に来ません（奇数の位置はア～ミ）。"),
            ("チロミ", [], ""),
        ]
        for typed, marked, words in cases:
            with self.subTest(typed=typed):
                retype(self.field(), typed)
                text, level, _ = verdict(BROWSER)
                self.assertEqual(text, f"あと {14 - len(typed)} 文字です。" + words)
                self.assertEqual(level, {"error"} if marked else {"pending"})
                self.assertEqual(BROWSER.js("""return Array.from(document.querySelectorAll(
                    '#Anatomy_Strip button.misplaced'), (b) => Number(b.dataset.position))"""),
                                 marked)
                self.assertEqual("error" in BROWSER.classes("Edit_Password"), bool(marked))

    def test_a_fitting_password_with_warnings_names_its_first_warning(self):
        state = dict(MIDGAME, BULLET=9999)
        made = WWPASS.fabricate(state)
        self.assertFalse(made["has_error"])
        first = made["lines"][0]
        self.assertTrue(first.startswith("（警告）"), first)
        held = WWPASS.analyze([made["password"]])[0]["state"]["BULLET"]
        set_page_state(BROWSER, dict(state, BULLET=0))
        bullet = BROWSER.labelled("弾丸")
        retype(bullet, "9999")
        leave_field(BROWSER)  # リアルタイム捏造 makes the password of 9999 bullets
        self.assertEqual(self.field().get_attribute("value"), made["display"])
        text, level, line = verdict(BROWSER)
        self.assertEqual(level, {"warning"})
        self.assertIn(first.removeprefix("（警告）"), text)
        self.assertEqual(line, f"鍵2 仲間4 弾丸{held}")  # what the password holds
        self.assertEqual(BROWSER.js("return getComputedStyle(document.getElementById("
                                    "'Verdict')).color"), WARNING_COLOUR)


class LookTest(unittest.TestCase):
    """Looking at what a letter or a box carries changes nothing the player entered."""

    def setUp(self):
        BROWSER.open(SERVER.url)

    def test_a_look_leaves_the_field_the_state_and_the_address_as_they_were(self):
        made = WWPASS.fabricate(MIDGAME)
        BROWSER.js("window.wwPage.loadPassword(arguments[0])", made["password"])
        explained = WWPASS.run("explain", "--json", made["password"])[0]
        self.assertTrue(BROWSER.labelled("リアルタイム捏造").is_selected())
        before = (BROWSER.labelled("パスワード").get_attribute("value"), page_state(BROWSER),
                  BROWSER.js("return location.hash"))
        look = Select(BROWSER.labelled("見る"))
        for caption, name in (("鍵「江戸」", "KEY_GOEMON"), ("弾丸の数", "BULLET"),
                              ("持っている鍵の数", "HELD_KEYS")):
            with self.subTest(look=caption):
                BROWSER.click(BROWSER.labelled("見る"))
                look.select_by_visible_text(caption)
                self.assertEqual(BROWSER.js("""return Array.from(document.querySelectorAll(
                    '#Anatomy_Strip button.carrier'), (b) => Number(b.dataset.position))"""),
                                 explained["fields"][name])
                self.assertEqual((BROWSER.labelled("パスワード").get_attribute("value"),
                                  page_state(BROWSER), BROWSER.js("return location.hash")),
                                 before)
        # The count of held keys says why it can read 0 with keys ticked.
        self.assertIn("仲間の数", note(BROWSER, "Anatomy_Why"))

    def test_the_strip_speaks_a_players_words(self):
        BROWSER.js("window.wwPage.loadPassword(arguments[0])", REAL)
        words = []
        for position in range(1, 15):
            BROWSER.click(BROWSER.driver.find_element(
                By.CSS_SELECTOR, f"#Anatomy_Strip button[data-position='{position}']"))
            words.append(BROWSER.driver.find_element(By.ID, "Anatomy_Title").text)
            words.extend(BROWSER.lines("Anatomy_Detail"))
        for jargon in ("ビット", "基準パスワード", "チェックサム（"):
            self.assertFalse([w for w in words if jargon in w], jargon)

    def test_a_lit_control_off_a_phone_screen_is_named(self):
        BROWSER.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True})
        self.addCleanup(BROWSER.driver.execute_cdp_cmd, "Emulation.clearDeviceMetricsOverride",
                        {})
        BROWSER.open(SERVER.url)
        BROWSER.js("window.wwPage.loadPassword(arguments[0])", REAL)
        bullet_letter = WWPASS.run("explain", "--json", REAL)[0]["fields"]["BULLET"][0]
        BROWSER.click(BROWSER.driver.find_element(
            By.CSS_SELECTOR, f"#Anatomy_Strip button[data-position='{bullet_letter}']"))
        below = BROWSER.js("return document.getElementById('Edit_Bullet')"
                           ".getBoundingClientRect().top >= window.innerHeight")
        self.assertTrue(below, "the bullet field is on the first phone screen: nothing to name")
        self.assertIn("弾丸", note(BROWSER, "Anatomy_Why"))


# The letters of odd and even positions, in the order of the alphabets.
ODD_LETTERS = "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミ"
EVEN_LETTERS = "ソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲン"


class TypingTest(FreshPageCase):
    """Anyone can type a password: with the letter pad, over the page's own password, in
    romaji."""

    def tearDown(self):
        BROWSER.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})
        BROWSER.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_the_letter_pad_enters_the_real_password_on_a_phone(self):
        BROWSER.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True})
        BROWSER.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                       {"enabled": True, "maxTouchPoints": 5})
        BROWSER.open(SERVER.url.replace("index.html", ""))  # the page's own password in the field
        self.field().click()
        self.assertTrue(visible(BROWSER, "LetterPad"), "the pad stands in for the keyboard")
        self.assertEqual(self.field().get_attribute("inputmode"), "none")
        self.assertNotEqual(BROWSER.js("return getComputedStyle(document.querySelector('.common'))"
                                       ".position"), "sticky", "the band with the pad is too tall")
        # A finger that puts the caret after the page's 14 letters: the pad still starts anew.
        BROWSER.js("arguments[0].setSelectionRange(99, 99)", self.field())
        for position, letter in enumerate(REAL, start=1):
            keys = BROWSER.driver.find_elements(By.CSS_SELECTOR, "#LetterPad_Keys button")
            self.assertEqual("".join(k.text for k in keys),
                             ODD_LETTERS if position % 2 else EVEN_LETTERS, position)
            sizes = BROWSER.js("return Array.from(arguments[0], (k) => {"
                               "const r = k.getBoundingClientRect(); return [r.width, r.height];})",
                               keys)
            self.assertTrue(all(w >= 44 and h >= 44 for w, h in sizes), sizes)
            keys[(ODD_LETTERS if position % 2 else EVEN_LETTERS).index(letter)].click()
            self.assertEqual(self.field().get_attribute("value"), REAL[:position])
        self.assertEqual(BROWSER.js("return document.activeElement.id"), "Edit_Password")
        self.assertTrue(all(not k.is_enabled() for k in BROWSER.driver.find_elements(
            By.CSS_SELECTOR, "#LetterPad_Keys button")))
        self.assertEqual(verdict(BROWSER)[:2], ("このパスワードは使えます。", {"ok"}))
        self.assertEqual(page_state(BROWSER), WWPASS.analyze([REAL])[0]["state"])
        BROWSER.button("1文字消す").click()
        self.assertEqual(self.field().get_attribute("value"), REAL[:13])
        self.assertEqual(verdict(BROWSER)[0], "あと 1 文字です。")
        # The system keyboard is one tap away.
        BROWSER.button("キーボード").click()
        self.assertEqual(self.field().get_attribute("inputmode"), "text")
        self.assertFalse(visible(BROWSER, "LetterPad"))

    def test_typing_replaces_the_pages_password_however_the_field_was_entered(self):
        entries = {
            "click": lambda f: f.click(),
            "click, then the caret to the end": lambda f: (f.click(), f.send_keys(Keys.END)),
            "a driver's focus with the caret at the end": lambda f: BROWSER.js(
                "arguments[0].focus(); arguments[0].setSelectionRange(99, 99);", f),
            "Tab": lambda f: (BROWSER.js("document.activeElement.blur()"),
                              ActionChains(BROWSER.driver).send_keys(Keys.TAB).perform()),
        }
        for name, enter in entries.items():
            with self.subTest(entered=name):
                BROWSER.open(SERVER.url.replace("index.html", ""))
                field = self.field()
                self.assertEqual(verdict(BROWSER)[0], "この状態のパスワードです。")
                enter(field)
                self.assertEqual(BROWSER.js("return document.activeElement.id"), "Edit_Password")
                field.send_keys(MISREAD)
                self.assertEqual(field.get_attribute("value"), MISREAD)
                self.assertIn("エラー", verdict(BROWSER)[0])
        BROWSER.button("消去").click()
        self.assertEqual(self.field().get_attribute("value"), "")
        self.assertEqual(verdict(BROWSER)[0], "あと 14 文字です。")
        self.assertEqual(BROWSER.js("return document.activeElement.id"), "Edit_Password")

    def test_romaji_in_the_field_reads_as_the_letters_it_spells(self):
        expected = WWPASS.analyze([REAL])[0]
        for typed in ("chiromiwochiwonochiinhochitero", "TIROMIWO TIWONO TIINHO TITERO",
                      "chi ro mi wo chi wo no chi i n' ho chi te ro"):
            with self.subTest(typed=typed):
                field = self.field()
                retype(field, typed)
                self.assertEqual(field.get_attribute("value"), typed)  # kept while typing
                self.assertEqual(note(BROWSER, "Password_Note"), "")
                self.assertEqual(verdict(BROWSER)[:2], ("このパスワードは使えます。", {"ok"}))
                self.assertEqual(page_state(BROWSER), expected["state"])
                leave_field(BROWSER)
                self.assertEqual(field.get_attribute("value"), display(REAL))


class NarrowScreenTest(unittest.TestCase):
    """At 320 px and on a phone zoomed to 200 %: no sideways scroll, and the band scrolls away."""

    def setUp(self):
        self.addCleanup(BROWSER.driver.execute_cdp_cmd, "Emulation.clearDeviceMetricsOverride", {})

    def test_nothing_widens_the_page_and_the_band_gives_way(self):
        long_text = "abcdefghij" * 10
        for width, height in ((195, 422), (320, 640)):
            BROWSER.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": 2, "mobile": True})
            for tab in ("Tab_Analysis", "Tab_PlayOnWords", "Tab_Notebook"):
                with self.subTest(width=width, tab=tab):
                    BROWSER.open(SERVER.url + "#p=" + MISREAD)  # lines, verdict and repair
                    BROWSER.click(BROWSER.driver.find_element(By.ID, "Button_LetterPad"))
                    if tab == "Tab_Notebook":
                        BROWSER.driver.find_element(By.ID, tab).click()
                        retype(BROWSER.labelled("名前"), long_text)
                        BROWSER.click(BROWSER.button("パスワードを保存"))
                        self.addCleanup(BROWSER.js, "localStorage.clear()")
                    else:
                        BROWSER.driver.find_element(By.ID, tab).click()
                    self.assertEqual(BROWSER.js(
                        "return document.documentElement.scrollWidth - window.innerWidth"), 0)
                    self.assertNotEqual(BROWSER.js("return getComputedStyle("
                                                   "document.querySelector('.common')).position"),
                                        "sticky")
        # A phone held upright keeps the band in view.
        BROWSER.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True})
        BROWSER.open(SERVER.url)
        self.assertEqual(BROWSER.js("return getComputedStyle(document.querySelector('.common'))"
                                    ".position"), "sticky")

    def test_a_note_that_no_longer_holds_goes_away(self):
        BROWSER.open(SERVER.url)
        field = BROWSER.labelled("パスワード")
        retype(field, REAL + "ア")
        self.assertIn("15文字目", note(BROWSER, "Password_Note"))
        leave_field(BROWSER)  # the field is cut to the 14 letters it reads
        self.assertEqual(field.get_attribute("value"), display(REAL))
        self.assertEqual(note(BROWSER, "Password_Note"), "")


class NotebookTest(unittest.TestCase):
    """The password notebook, each case in a browser of its own, so that what it stores is
    its own."""

    def setUp(self):
        self.browser = fresh_browser()
        self.addCleanup(self.browser.close)
        self.browser.open(SERVER.url)

    def save(self, password, label=""):
        b = self.browser
        retype(b.labelled("パスワード"), password)
        b.driver.find_element(By.ID, "Tab_Notebook").click()
        if label:
            retype(b.labelled("名前"), label)
        else:
            b.labelled("名前").clear()
        b.click(b.button("パスワードを保存"))

    def shown(self):
        """Each entry as listed: label, password, summary line and mark."""
        return self.browser.js("""
            return Array.from(document.querySelectorAll('#Notebook_List li'), (item) => [
              item.querySelector('.label').textContent,
              item.querySelector('.password').textContent,
              item.querySelector('.meta').textContent,
              (item.querySelector('.mark') || {textContent: ''}).textContent]);""")

    def reopen(self):
        self.browser.open(SERVER.url)
        self.browser.driver.find_element(By.ID, "Tab_Notebook").click()

    def entry_button(self, index, caption):
        return self.browser.driver.find_elements(
            By.XPATH, f"//ol[@id='Notebook_List']/li[{index + 1}]//button[normalize-space()="
                      f"'{caption}']")[0]

    def test_save_reload_load_rename_delete_and_undo(self):
        b = self.browser
        made = WWPASS.fabricate(MIDGAME)
        self.save(made["password"])
        self.save(MISREAD, "読みかけ")
        entries = self.shown()
        self.assertEqual([e[0] for e in entries][0], "読みかけ")  # newest first
        self.assertEqual(entries[0][1], display(MISREAD))
        self.assertTrue(entries[0][3].startswith("エラー"), entries[0])
        self.assertRegex(entries[1][0], r"^\d{4}-\d\d-\d\d \d\d:\d\d 鍵2 仲間4 弾丸250$")
        self.assertEqual(entries[1][1], made["display"])
        self.assertEqual(entries[1][3], "")

        self.reopen()
        self.assertEqual(self.shown(), entries)

        b.click(b.driver.find_element(By.CSS_SELECTOR, "#Notebook_List li:nth-child(1) .load"))
        self.assertEqual(b.driver.find_element(By.ID, "Tab_Analysis").get_attribute(
            "aria-selected"), "true")
        self.assertEqual(b.labelled("パスワード").get_attribute("value"), display(MISREAD))

        b.driver.find_element(By.ID, "Tab_Notebook").click()
        b.click(self.entry_button(1, "名前を変更"))
        rename = b.driver.find_element(By.CSS_SELECTOR, "#Notebook_List input.rename")
        rename.send_keys(Keys.CONTROL, "a")
        rename.send_keys("江戸の前", Keys.ENTER)
        self.reopen()
        self.assertEqual([e[0] for e in self.shown()], ["読みかけ", "江戸の前"])

        b.click(self.entry_button(0, "削除"))
        self.assertEqual([e[0] for e in self.shown()], ["江戸の前"])
        b.click(b.button("元に戻す"))
        self.assertEqual([e[0] for e in self.shown()], ["読みかけ", "江戸の前"])
        self.reopen()
        self.assertEqual([e[0] for e in self.shown()], ["読みかけ", "江戸の前"])

    def test_export_and_import_round_trip_reporting_bad_lines(self):
        b = self.browser
        made = WWPASS.fabricate(MIDGAME)
        self.save(made["password"], "江戸")
        self.save(MISREAD, "読みかけ")
        folder = tempfile.TemporaryDirectory(prefix="wwnotebook-")
        self.addCleanup(folder.cleanup)
        b.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                 {"behavior": "allow", "downloadPath": folder.name})
        b.click(b.button("テキストに書き出す"))
        written = pathlib.Path(folder.name) / "wwanalyzer-notebook.txt"
        b.wait(lambda d: written.is_file() and written.stat().st_size > 0)
        exported = written.read_text(encoding="utf-8")
        self.assertEqual(exported, b.js("return window.wwPage.notebookExport()"))
        lines = exported.splitlines()
        self.assertTrue(lines[0].startswith("#"))
        self.assertEqual([line.split("\t")[:2] for line in lines[1:]],
                         [[made["password"], "江戸"], [MISREAD, "読みかけ"]])
        before = self.shown()

        b.js("localStorage.clear()")
        self.reopen()
        self.assertEqual(self.shown(), [])
        path = pathlib.Path(folder.name) / "notebook.txt"
        path.write_text("\ufeff" + exported + "ツソアタイ\t二つだけ\n" + "\t名前\t2026-01-01T00:00:00Z\n"
                        + "ツソアタイ\t日付なし\tきのう\n", encoding="utf-8")
        chooser = b.driver.find_element(By.ID, "Notebook_Import")
        chooser.send_keys(str(path))
        b.wait(lambda d: visible(b, "Notebook_Preview"))
        bad = b.lines("Notebook_ImportLines")
        self.assertEqual([line.split(":")[0] for line in bad], ["4行目", "5行目", "6行目"])
        b.click(b.button("2 件を取り込む"))
        b.wait(lambda d: d.find_element(By.ID, "Notebook_Status").text.startswith("2 件"))
        self.assertEqual(self.shown(), before)

        chooser.send_keys(str(path))  # again: nothing doubles
        b.wait(lambda d: visible(b, "Notebook_Preview"))
        self.assertIn("新しいパスワード 0 件、既にあるもの 2 件",
                      b.driver.find_element(By.ID, "Notebook_PreviewSummary").text)
        self.assertFalse(visible(b, "Button_NotebookImportConfirm"))
        b.click(b.button("閉じる"))
        self.assertEqual(self.shown(), before)

    def test_refused_storage_is_said_and_nothing_is_lost(self):
        b = self.browser
        self.save(MISREAD, "読みかけ")
        b.js("Storage.prototype.setItem = function () {"
             "  throw new DOMException('full', 'QuotaExceededError'); };")
        made = WWPASS.fabricate(MIDGAME)
        self.save(made["password"], "江戸")
        self.assertIn("保存できませんでした", note(b, "Notebook_Error"))
        self.assertIn("入力欄に残っています", note(b, "Notebook_Error"))
        self.assertEqual([e[0] for e in self.shown()], ["読みかけ"])
        self.assertEqual(b.labelled("パスワード").get_attribute("value"), made["display"])
        self.assertEqual(b.labelled("名前").get_attribute("value"), "江戸")

        b.click(self.entry_button(0, "削除"))
        self.assertIn("そのままです", note(b, "Notebook_Error"))
        self.assertEqual([e[0] for e in self.shown()], ["読みかけ"])
        self.reopen()
        self.assertEqual([e[0] for e in self.shown()], ["読みかけ"])


def notebook_shown(browser):
    """Each entry of the notebook as listed: its label and its password."""
    return browser.js("""
        return Array.from(document.querySelectorAll('#Notebook_List li'), (item) => [
          item.querySelector('.label').textContent,
          item.querySelector('.password').textContent]);""")


def focused(browser):
    """Where the focus is: the id of the element, else its entry's label and its action."""
    return browser.js("""
        const at = document.activeElement;
        if (at === document.body || at === null) return 'body';
        if (at.id) return at.id;
        const item = at.closest('#Notebook_List li');
        return item ? [item.querySelector('.label, input.rename').textContent ||
                       item.querySelector('input.rename').value, at.dataset.action || 'rename']
                    : at.outerHTML;""")


class NotebookImportTest(unittest.TestCase):
    """Importing a file: refused whole when it is no notebook, read in the encoding it was saved
    in, shown before anything is added, and undone as a deletion is."""

    def setUp(self):
        self.browser = fresh_browser()
        self.addCleanup(self.browser.close)
        self.browser.open(SERVER.url)
        folder = tempfile.TemporaryDirectory(prefix="wwnotebook-import-")
        self.addCleanup(folder.cleanup)
        self.folder = pathlib.Path(folder.name)

    def save(self, password, label):
        b = self.browser
        retype(b.labelled("パスワード"), password)
        b.driver.find_element(By.ID, "Tab_Notebook").click()
        retype(b.labelled("名前"), label)
        b.click(b.button("パスワードを保存"))
        b.wait(lambda d: label in d.find_element(By.ID, "Notebook_Status").text)

    def reopen(self):
        self.browser.open(SERVER.url)
        self.browser.driver.find_element(By.ID, "Tab_Notebook").click()

    def choose(self, name, content):
        path = self.folder / name
        path.write_bytes(content)
        b = self.browser
        b.driver.find_element(By.ID, "Tab_Notebook").click()
        b.driver.find_element(By.ID, "Notebook_Import").send_keys(str(path))
        b.wait(lambda d: visible(b, "Notebook_Preview") or note(b, "Notebook_ImportError") != "")

    def test_random_bytes_are_refused_whole_with_one_message(self):
        b = self.browser
        self.save(REAL, "江戸")
        self.choose("noise.txt", random.Random(25).randbytes(2 * 1024 * 1024))
        refusal = note(b, "Notebook_ImportError")
        self.assertNotEqual(refusal, "")
        self.assertNotIn("\n", refusal)
        self.assertFalse(visible(b, "Notebook_Preview"))
        self.assertEqual(b.lines("Notebook_ImportLines"), [])
        self.assertEqual(notebook_shown(b), [["江戸", display(REAL)]])
        self.assertLess(b.js("return document.documentElement.scrollHeight"), 3000)
        self.reopen()
        self.assertEqual(notebook_shown(b), [["江戸", display(REAL)]])

    def test_shift_jis_file_is_read_shown_first_added_on_request_and_undone(self):
        b = self.browser
        made = WWPASS.fabricate(MIDGAME)
        self.save(REAL, "江戸の前")
        when = "2026-01-02T03:04:05.000Z"
        first_visit = b.js("return window.wwPage.notebookExport()").splitlines()[1]
        lines = [
            "# パスワード帳",
            first_visit,                                      # there already
            f"{made['password']}\t弾丸と鍵\t{when}",          # new
            f"{hiragana(MISREAD)}\t読みかけ  の\t{when}",     # new, folded and collapsed
            f"{REAL}{REAL}\t長すぎる\t{when}",                # 28 letters
            f"{REAL}\t{'名' * 5000}\t{when}",                 # label over the form's limit
            f"{REAL}\t日時がゼロ\t0",                         # no time
        ]
        self.choose("sjis.txt", ("\r\n".join(lines) + "\r\n").encode("cp932"))
        self.assertIn("新しいパスワード 2 件、既にあるもの 1 件、読めない行 3 行",
                      b.driver.find_element(By.ID, "Notebook_PreviewSummary").text)
        self.assertEqual([line.split(":")[0] for line in b.lines("Notebook_ImportLines")],
                         ["5行目", "6行目", "7行目"])
        self.assertEqual(focused(b), "Button_NotebookImportConfirm")
        self.assertEqual(notebook_shown(b), [["江戸の前", display(REAL)]])  # nothing added yet

        b.click(b.button("やめる"))
        self.assertFalse(visible(b, "Notebook_Preview"))
        self.assertEqual(notebook_shown(b), [["江戸の前", display(REAL)]])

        self.choose("sjis.txt", ("\r\n".join(lines) + "\r\n").encode("cp932"))
        b.click(b.button("2 件を取り込む"))
        added = sorted(notebook_shown(b))
        self.assertEqual(added, sorted([["江戸の前", display(REAL)],
                                        ["弾丸と鍵", made["display"]],
                                        ["読みかけ の", display(MISREAD)]]))
        self.assertEqual(focused(b), "Button_NotebookUndo")
        b.click(b.button("元に戻す"))
        self.assertEqual(notebook_shown(b), [["江戸の前", display(REAL)]])
        self.reopen()
        self.assertEqual(notebook_shown(b), [["江戸の前", display(REAL)]])

    def test_the_label_field_holds_what_an_import_accepts(self):
        b = self.browser
        b.driver.find_element(By.ID, "Tab_Notebook").click()
        limit = int(b.labelled("名前").get_attribute("maxlength"))
        when = "2026-01-02T03:04:05Z"
        self.choose("limits.txt", (f"{REAL}\t{'名' * limit}\t{when}\n"
                                   f"{REAL}\t{'名' * (limit + 1)}\t{when}\n").encode())
        self.assertIn("新しいパスワード 1 件、既にあるもの 0 件、読めない行 1 行",
                      b.driver.find_element(By.ID, "Notebook_PreviewSummary").text)
        self.assertEqual([line.split(":")[0] for line in b.lines("Notebook_ImportLines")],
                         ["2行目"])


class NotebookFocusTest(unittest.TestCase):
    """Where the focus goes after each change to the notebook, and which messages stay."""

    def setUp(self):
        self.browser = fresh_browser()
        self.addCleanup(self.browser.close)
        self.browser.open(SERVER.url)
        b = self.browser
        for password, label in ((REAL, "江戸"), (MISREAD, "読みかけ")):
            retype(b.labelled("パスワード"), password)
            b.driver.find_element(By.ID, "Tab_Notebook").click()
            retype(b.labelled("名前"), label)
            b.click(b.button("パスワードを保存"))

    def entry_control(self, label, caption):
        return self.browser.driver.find_element(
            By.XPATH, f"//ol[@id='Notebook_List']/li[.//span[@class='label' and "
                      f"normalize-space()='{label}']]//button[normalize-space()='{caption}']")

    def test_focus_after_rename_delete_and_undo(self):
        b = self.browser
        b.click(self.entry_control("江戸", "名前を変更"))
        rename = b.driver.find_element(By.CSS_SELECTOR, "#Notebook_List input.rename")
        rename.send_keys(Keys.CONTROL, "a")
        rename.send_keys("江戸の前", Keys.ENTER)
        self.assertEqual(focused(b), ["江戸の前", "load"])

        b.click(self.entry_control("読みかけ", "名前を変更"))
        b.driver.find_element(By.CSS_SELECTOR, "#Notebook_List input.rename").send_keys(
            Keys.ESCAPE)
        self.assertEqual(focused(b), ["読みかけ", "load"])

        b.click(self.entry_control("読みかけ", "削除"))
        self.assertEqual(focused(b), "Button_NotebookUndo")
        b.driver.switch_to.active_element.send_keys(Keys.ENTER)
        self.assertEqual([e[0] for e in notebook_shown(b)], ["読みかけ", "江戸の前"])
        self.assertEqual(focused(b), ["読みかけ", "load"])

    def test_a_new_refusal_takes_the_place_of_the_last_message(self):
        b = self.browser
        b.click(self.entry_control("読みかけ", "削除"))
        b.click(b.button("元に戻す"))
        status = b.driver.find_element(By.ID, "Notebook_Status")
        self.assertEqual(status.text, "「読みかけ」を元に戻しました。")
        b.js("Storage.prototype.setItem = function () {"
             "  throw new DOMException('full', 'QuotaExceededError'); };")
        b.click(self.entry_control("江戸", "削除"))
        self.assertIn("保存できませんでした", note(b, "Notebook_Error"))
        self.assertEqual(status.text, "")
        self.assertNotEqual(focused(b), "body")


class NotebookKeepingTest(unittest.TestCase):
    """What keeps a player's notebook: storage the browser is asked to keep, the date of the last
    copy on the tab, and the page's files offline."""

    def test_storage_is_asked_to_be_kept_and_the_last_export_is_shown(self):
        browser = fresh_browser()
        self.addCleanup(browser.close)
        folder = tempfile.TemporaryDirectory(prefix="wwnotebook-keep-")
        self.addCleanup(folder.cleanup)
        browser.open(SERVER.url)
        browser.js("window.persistAsked = 0; navigator.storage.persist = () => {"
                   "  window.persistAsked += 1; return Promise.resolve(false); };")
        browser.driver.find_element(By.ID, "Tab_Notebook").click()
        self.assertFalse(visible(browser, "Notebook_Backup"))  # nothing to keep yet
        browser.click(browser.button("パスワードを保存"))
        browser.wait(lambda d: d.execute_script("return window.persistAsked") == 1)
        self.assertIn("まだテキストに書き出していません", note(browser, "Notebook_Backup"))

        browser.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                       {"behavior": "allow", "downloadPath": folder.name})
        browser.click(browser.button("テキストに書き出す"))
        shown = note(browser, "Notebook_Backup")
        self.assertRegex(shown, r"最後にテキストに書き出したのは \d{4}-\d\d-\d\d \d\d:\d\d です")
        browser.open(SERVER.url)
        browser.driver.find_element(By.ID, "Tab_Notebook").click()
        self.assertEqual(note(browser, "Notebook_Backup"), shown)

    def test_every_file_the_page_links_comes_from_the_cache_offline(self):
        browser = fresh_browser()
        self.addCleanup(browser.close)
        with PageServer(ARGS.page) as server:
            browser.open(server.url)  # the first visit: the worker keeps everything it links
            browser.wait(lambda d: d.execute_script(
                "return navigator.serviceWorker.controller !== null"))
            linked = browser.driver.execute_async_script("""
                const done = arguments[arguments.length - 1];
                const names = new Set();
                const selector = 'link[href]:not([rel=apple-touch-icon]), a[href]';
                for (const element of document.querySelectorAll(selector)) {
                  const url = new URL(element.href);
                  if (url.origin === location.origin && url.pathname !== location.pathname) {
                    names.add(url.pathname.slice(1));
                  }
                }
                done(Array.from(names).sort());""")
            kept = ("const done = arguments[arguments.length - 1];"
                    "caches.keys().then((names) => caches.open(names[0]))"
                    ".then((cache) => Promise.all(arguments[0].map((name) => cache.match(name))))"
                    ".then((found) => done(found.every(Boolean)));")
            # Installed means kept: the worker serves no page before it holds every file.
            self.assertTrue(browser.driver.execute_async_script(kept, linked))
            # The manifest's icons and the apple-touch-icon are the installer's: asked for
            # online when the app is installed or put on a home screen, and kept from then on.
            icons = browser.driver.execute_async_script("""
                const done = arguments[arguments.length - 1];
                const touch = document.querySelector('link[rel=apple-touch-icon]');
                fetch('manifest.webmanifest').then((r) => r.json())
                    .then((manifest) => Promise.all([...manifest.icons.map((icon) => icon.src),
                      new URL(touch.href).pathname.slice(1)].map((src) =>
                        fetch(src).then(() => src))))
                    .then(done);""")
            self.assertIn("icon-maskable-512.png", icons)
            self.assertIn("icon-192.png", icons)
            browser.wait(lambda d: d.execute_async_script(kept, icons))
            linked = sorted(set(linked) | set(icons))
        self.assertTrue({"LICENSE.txt", "copyright.txt", "icon-192.png"} <= set(linked), linked)
        # The server is stopped: each file comes from the worker's cache or not at all.
        for name in linked:
            with self.subTest(name=name):
                size = browser.driver.execute_async_script(
                    "const done = arguments[arguments.length - 1];"
                    "fetch(arguments[0]).then((r) => r.ok ? r.blob() : null)"
                    ".then((b) => done(b && b.size), () => done(null));", name)
                self.assertEqual(size, (pathlib.Path(ARGS.page) / name).stat().st_size)


class DarkSchemeTest(unittest.TestCase):
    """The page in the dark, as a phone set to dark mode shows it."""

    def test_a_dark_page_without_accessibility_violations_in_either_scheme(self):
        browser = fresh_browser()
        self.addCleanup(browser.close)
        tags = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"]
        folder = tempfile.TemporaryDirectory(prefix="wwnotebook-dark-")
        self.addCleanup(folder.cleanup)
        half_good = pathlib.Path(folder.name) / "half.txt"
        half_good.write_text(f"{REAL}\t江戸\t2026-01-01T00:00:00Z\nだめ\n", encoding="utf-8")
        for scheme in ("dark", "light"):
            browser.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                "features": [{"name": "prefers-color-scheme", "value": scheme}]})
            for width, height in ((390, 844), (1280, 900)):
                browser.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                    "width": width, "height": height, "deviceScaleFactor": 1,
                    "mobile": width < 760})
                for tab in ("Tab_Analysis", "Tab_PlayOnWords", "Tab_Notebook"):
                    with self.subTest(scheme=scheme, width=width, tab=tab):
                        browser.driver.get("about:blank")  # a page of its own for each case
                        browser.open(SERVER.url + "#p=" + MISREAD)
                        background = browser.js(
                            "return getComputedStyle(document.documentElement).backgroundColor")
                        channels = [int(c) for c in background[4:-1].split(",")[:3]]
                        self.assertEqual(max(channels) < 64, scheme == "dark", background)
                        browser.click(browser.driver.find_element(By.ID, tab))
                        if tab == "Tab_PlayOnWords":  # a word anywhere, marked in each match
                            browser.driver.find_element(By.ID, "Radio_Anywhere").click()
                            retype(browser.labelled("パターン"), "コナミ")
                            browser.button("検索").click()
                            searched(browser)
                        if tab == "Tab_Notebook":  # an entry, a deletion, a file asked about
                            browser.button("パスワードを保存").click()
                            # A second name: the same one again would only be said to be there.
                            retype(browser.driver.find_element(By.ID, "Edit_NotebookLabel"),
                                   "二つ目")
                            browser.button("パスワードを保存").click()
                            browser.wait(lambda d: len(d.find_elements(
                                By.CSS_SELECTOR, "#Notebook_List [data-action=remove]")) == 2)
                            browser.driver.find_element(
                                By.CSS_SELECTOR, "#Notebook_List [data-action=remove]").click()
                            browser.driver.find_element(By.ID, "Notebook_Import").send_keys(
                                str(half_good))
                            browser.wait(lambda d: visible(browser, "Notebook_Preview"))
                            # Scrolled down to the preview, the sticky band covers part of the
                            # status line, which axe would judge as a target too small: what is
                            # judged here is the page, from its top.
                            browser.js("window.scrollTo(0, 0)")
                        self.assertEqual(axe_violations(browser, tags), [])
                        browser.js("localStorage.clear()")


class HeldCoreHandler(PolicyHandler):
    """Serves the page, but holds the core's module back until `released` is set."""

    released = threading.Event()

    def do_GET(self):  # noqa: N802 - the base class's name
        if self.path.split("?")[0].endswith("/wwcore.wasm"):
            self.released.wait(60)
        super().do_GET()


class BeforeTheCoreTest(unittest.TestCase):
    """The state's controls stand and take input while the core is still on its way, and what
    was done to them then is settled by the link the page opens once the core is there."""

    def test_the_boxes_stand_before_the_core_and_hold_its_table(self):
        first = WWPASS.fabricate(MIDGAME)
        later = dict(MIDGAME, KEY_GOEMON=False, RICE_BALL=False, LASER=True, BULLET=99)
        second = WWPASS.fabricate(later)
        HeldCoreHandler.released.clear()
        browser = fresh_browser(390, 844)
        try:
            with PageServer(ARGS.page, HeldCoreHandler) as server:
                browser.driver.get(server.url + "#p=" + first["password"])
                browser.wait(lambda d: d.execute_script(
                    "return document.querySelectorAll('#StateGroups input').length > 0"))
                browser.wait(lambda d: visible(browser, "StateGroups"))
                self.assertIsNone(browser.js("return document.documentElement.dataset.ready"))
                browser.js("""window.wwErrors = [];
                    window.addEventListener('error', (e) => window.wwErrors.push(e.message));""")
                # What a player might do while the page loads: tick, type a count, leave the
                # field, follow another link.
                browser.click(browser.state_box("鍵", "江戸"))
                retype(browser.labelled("弾丸"), "12")
                browser.labelled("パスワード").click()
                browser.js("location.hash = arguments[0]", "#p=" + second["password"])
                self.assertIsNone(browser.js("return document.documentElement.dataset.ready"))
                HeldCoreHandler.released.set()
                browser.wait(lambda d: d.execute_script(
                    "return document.documentElement.dataset.ready === 'true'"))
                self.assertEqual(browser.js("return window.wwErrors"), [])
                self.assertEqual(browser.labelled("パスワード").get_attribute("value"),
                                 second["display"])
                self.assertEqual(page_state(browser), later)
                # The groups built with the page are the core's, in its order and words.
                shown = browser.js("""return Array.from(
                    document.querySelectorAll('#StateGroups fieldset, #ShipGroups fieldset'),
                    (group) => [group.querySelector('legend').textContent,
                                Array.from(group.querySelectorAll('input'),
                                           (box) => [box.id, box.labels[0].textContent])]);""")
                table = browser.js("return JSON.parse(window.wwPage.core.flagTable())")
                self.assertEqual(dict(shown), {
                    group["caption"]: [[flag["key"], flag["caption"]] for flag in group["flags"]]
                    for group in table})
                self.assertEqual(len(shown), len(table))
        finally:
            HeldCoreHandler.released.set()
            browser.close()


# What a player could put where the page shows text: none of it may run or fetch anything.
HOSTILE_TEXTS = [
    "<img src=x onerror=window.ran.push('img')>",
    "javascript:window.ran.push('link')",
    "\"><svg onload=window.ran.push('svg')><a href=\"javascript:window.ran.push('a')\">",
]

# Installed before any of the page's scripts: what the policy refused, and what hostile text ran.
WATCH_POLICY = """
window.policyViolations = [];
window.ran = [];
document.addEventListener('securitypolicyviolation', (event) => window.policyViolations.push(
    `${event.effectiveDirective} ${event.blockedURI} ${event.sourceFile}:${event.lineNumber}`));
"""


def recording_policy_handler():
    """A handler class of serve_web.py's headers that notes each path asked for."""
    class Recording(PolicyHandler):
        requested = []

        def do_GET(self):  # noqa: N802 - the base class's name
            self.requested.append(self.path.split("?")[0].split("#")[0])
            super().do_GET()

    return Recording


class ContentPolicyTest(unittest.TestCase):
    """The page under its own policy, served with the headers the README asks of a host: nothing
    it does is refused, and text a player or a link brings in runs nothing and fetches nothing."""

    def setUp(self):
        self.browser = Browser(console=True)
        self.addCleanup(self.browser.close)
        self.handler = recording_policy_handler()
        self.server = PageServer(ARGS.page, self.handler)
        self.server.__enter__()
        self.addCleanup(self.server.__exit__, None, None, None)
        self.browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                            {"source": WATCH_POLICY})
        folder = tempfile.TemporaryDirectory(prefix="wwpage-policy-")
        self.addCleanup(folder.cleanup)
        self.folder = pathlib.Path(folder.name)
        self.browser.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                            {"behavior": "allow", "downloadPath": folder.name})

    def assert_nothing_refused_or_run(self):
        b = self.browser
        self.assertEqual(b.js("return window.policyViolations"), [])
        self.assertEqual(b.js("return window.ran"), [])
        policy_lines = [m for m in b.console_messages()
                        if "Content Security Policy" in m or "Content-Security-Policy" in m]
        self.assertEqual(policy_lines, [])
        self.assertEqual(b.js("""return Array.from(document.querySelectorAll(
            '[onerror], [onload], img, a[href^="javascript:" i]'), (e) => e.outerHTML)"""), [])
        self.assertNotIn("/x", self.handler.requested)

    def test_the_page_is_served_under_its_policy_and_the_headers(self):
        b = self.browser
        b.open(self.server.url)
        headers = b.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "fetch('index.html', {cache: 'no-store'}).then((r) => done("
            "  Object.fromEntries(r.headers.entries())));")
        self.assertEqual(headers["x-content-type-options"], "nosniff")
        self.assertEqual(headers["referrer-policy"], "no-referrer")
        header_policy = headers["content-security-policy"]
        meta_policy = b.js("return document.querySelector("
                           "'meta[http-equiv=Content-Security-Policy]').content")
        self.assertEqual(header_policy, meta_policy + "; frame-ancestors 'none'")
        for directive in ("script-src 'self' 'wasm-unsafe-eval' 'sha256-", "object-src 'none'",
                          "base-uri 'none'"):
            self.assertIn(directive, meta_policy)
        self.assertNotIn("unsafe-inline", meta_policy)
        # An inline script the build did not put in is refused, and the refusal is seen.
        b.js("const s = document.createElement('script');"
             "s.textContent = 'window.ran.push(\"inline\")'; document.body.append(s);")
        b.wait(lambda d: d.execute_script("return window.policyViolations.length") > 0)
        self.assertEqual({v.split()[0] for v in b.js("return window.policyViolations")},
                         {"script-src-elem"})
        self.assertEqual(b.js("return window.ran"), [])

    def test_every_tab_and_action_runs_under_the_policy(self):
        b = self.browser
        b.open(self.server.url)
        b.wait(lambda d: d.execute_script("return navigator.serviceWorker.controller !== null"))
        field = b.labelled("パスワード")
        retype(field, MISREAD)
        b.click(b.driver.find_element(By.ID, "Button_Analysis"))
        b.click(b.wait(lambda d: d.find_elements(By.CSS_SELECTOR, "#Repair_List button"))[0])
        b.click(b.wait(lambda d: d.find_elements(By.CSS_SELECTOR, "#Anatomy_Strip button"))[0])
        b.click(b.state_box("鍵", "江戸"))
        b.click(b.driver.find_element(By.ID, "Button_Fabrication"))
        b.driver.execute_cdp_cmd("Browser.grantPermissions", {
            "origin": self.server.url.rsplit("/", 1)[0],
            "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        b.click(b.button("リンクをコピー"))
        b.wait(lambda d: d.find_element(By.ID, "Share_Status").text != "")
        b.click(b.driver.find_element(By.ID, "Tab_PlayOnWords"))
        retype(b.labelled("パターン"), "？" * 14)  # the field starts empty
        b.click(b.button("検索"))
        b.wait(lambda d: d.find_element(By.ID, "Search_Count").text != "")
        b.click(b.button("次へ"))
        b.click(b.driver.find_element(By.ID, "Tab_Notebook"))
        b.click(b.button("パスワードを保存"))
        b.click(b.button("テキストに書き出す"))
        b.click(b.driver.find_element(By.CSS_SELECTOR, "#Notebook_List [data-action=remove]"))
        b.click(b.button("元に戻す"))
        b.open(self.server.url + "#p=" + REAL)  # a share link, as the worker serves it
        self.assertEqual(field_value(b), display(REAL))
        self.assert_nothing_refused_or_run()

    def test_hostile_text_in_a_link_a_label_or_an_imported_file_runs_nothing(self):
        b = self.browser
        b.open(self.server.url)
        for text in HOSTILE_TEXTS:
            for link in ("#p=" + quote(text), "#" + quote(text), "#p=" + REAL + quote(text)):
                with self.subTest(link=link):
                    b.driver.get("about:blank")
                    b.open(self.server.url + link)
                    self.assert_nothing_refused_or_run()
        b.driver.get("about:blank")
        b.open(self.server.url)
        retype(b.labelled("パスワード"), REAL)
        b.click(b.driver.find_element(By.ID, "Tab_Notebook"))
        limit = int(b.labelled("名前").get_attribute("maxlength") or 1000)
        for text in HOSTILE_TEXTS:
            retype(b.labelled("名前"), text[:limit])
            b.click(b.button("パスワードを保存"))
        when = "2026-01-02T03:04:05.000Z"
        made = WWPASS.fabricate(MIDGAME)["password"]
        lines = [f"{made}\t{HOSTILE_TEXTS[0][:limit]}\t{when}",
                 *(f"{text}\t{text}\t{when}" for text in HOSTILE_TEXTS)]  # unreadable lines
        path = self.folder / "hostile.txt"
        path.write_text("\n".join(lines) + "\n", encoding="utf-8")
        b.driver.find_element(By.ID, "Notebook_Import").send_keys(str(path))
        b.wait(lambda d: visible(b, "Notebook_Preview") or note(b, "Notebook_ImportError") != "")
        self.assertEqual(note(b, "Notebook_ImportError"), "")
        self.assertEqual(len(b.lines("Notebook_ImportLines")), len(HOSTILE_TEXTS))
        self.assert_nothing_refused_or_run()
        b.click(b.driver.find_element(By.ID, "Button_NotebookImportConfirm"))
        b.open(self.server.url)
        b.click(b.driver.find_element(By.ID, "Tab_Notebook"))
        labels = [label for label, _ in notebook_shown(b)]
        for text in HOSTILE_TEXTS:
            self.assertIn(text[:limit], labels)
        self.assert_nothing_refused_or_run()


def field_value(browser):
    return browser.labelled("パスワード").get_attribute("value")


def with_policy_for_its_scripts(html):
    """The page with its policy's script hashes made for the scripts it now holds, as the build
    makes them."""
    hashes = " ".join(
        "'sha256-" + base64.b64encode(hashlib.sha256(body.encode("utf-8")).digest()).decode() + "'"
        for body in re.findall(r"<script>(.*?)</script>", html, re.S))
    return re.sub(r"script-src [^;]*", lambda _: f"script-src 'self' 'wasm-unsafe-eval' {hashes}",
                  html, count=1)


def renamed_exports(wasm, rename):
    """The WebAssembly module with each export's name replaced by rename(name), a name of the
    same length."""
    data = bytearray(wasm)

    def number(at):  # an unsigned LEB128 number and where it ends
        value = shift = 0
        while True:
            byte = data[at]
            at += 1
            value |= (byte & 0x7F) << shift
            shift += 7
            if byte < 0x80:
                return value, at

    at = 8
    while at < len(data):
        section = data[at]
        size, body = number(at + 1)
        if section == 7:  # the exports
            count, item = number(body)
            for _ in range(count):
                length, name = number(item)
                data[name:name + length] = rename(bytes(data[name:name + length]))
                _, item = number(name + length + 1)  # past the kind, the index
        at = body + size
    return bytes(data)


def next_build(page, version):
    """Puts another build in the folder `page` in place of the one there: its core's exports
    under other names (the loader emscripten writes names them by one letter: each letter's case
    is swapped) and its page calling those, another version in the footer, and so another worker
    with another cache."""
    (page / "wwcore.wasm").write_bytes(
        renamed_exports((page / "wwcore.wasm").read_bytes(), bytes.swapcase))
    html = (page / "index.html").read_text(encoding="utf-8")
    html = re.sub(r"(\.asm\.)([A-Za-z_$][\w$]*)",
                  lambda m: m.group(1) + m.group(2).swapcase(), html)
    html = re.sub(r'(<footer class="about">wwanalyzer )[^ ]+', lambda m: m.group(1) + version,
                  html, count=1)
    (page / "index.html").write_text(with_policy_for_its_scripts(html), encoding="utf-8")
    worker = (page / "sw.js").read_text(encoding="utf-8")
    name = re.search(r"wwanalyzer-[0-9a-f]+", worker).group(0)
    (page / "sw.js").write_text(worker.replace(name, name + "-next"), encoding="utf-8")


def offered(browser):
    """Whether the page offers a new version."""
    return browser.js("return document.getElementById('Update_Offer') !== null") and visible(
        browser, "Update_Offer")


CORE_EXPORTS = ("const done = arguments[arguments.length - 1];"
                "window.wwCoreModule.then((module) => done(WebAssembly.Module.exports(module)"
                ".map((e) => e.name).sort()));")


class NewVersionTest(unittest.TestCase):
    """A new build put on the host while a page is open: the open page goes on with its own
    core, offers the new version, and takes page and core together; a build whose worker cannot
    install changes nothing."""

    def setUp(self):
        folder = tempfile.TemporaryDirectory(prefix="wwpage-versions-")
        self.addCleanup(folder.cleanup)
        self.page = pathlib.Path(folder.name) / "page"
        shutil.copytree(ARGS.page, self.page)
        self.browser = fresh_browser()
        self.addCleanup(self.browser.close)
        self.server = PageServer(self.page, PolicyHandler)
        self.server.__enter__()
        self.addCleanup(self.server.__exit__, None, None, None)
        b = self.browser
        b.open(self.server.url)
        b.wait(lambda d: d.execute_script("return navigator.serviceWorker.controller !== null"))
        self.old_exports = b.driver.execute_async_script(CORE_EXPORTS)
        self.old_version = self.version()

    def version(self):
        return self.browser.js(
            "return document.querySelector('footer.about').textContent.split(' ')[1]")

    def analyses(self, password, verdict_part):
        b = self.browser
        retype(b.labelled("パスワード"), password)
        b.wait(lambda d: verdict_part in d.find_element(By.ID, "Verdict_Text").text)
        self.assertEqual(page_state(b), WWPASS.analyze([password])[0]["state"])

    def look_for_a_new_version(self):
        """What the page does when the player comes back to its tab."""
        self.browser.js("document.dispatchEvent(new Event('visibilitychange'))")

    def test_the_open_page_keeps_its_core_offers_the_new_one_and_takes_both_together(self):
        b = self.browser
        self.assertTrue(self.old_exports)
        next_build(self.page, "9.9.9")
        self.look_for_a_new_version()
        b.wait(lambda d: offered(b))
        # The open page goes on with the core it started with.
        self.analyses(MISREAD, "エラー")
        self.analyses(REAL, "使えます")
        self.assertEqual(b.driver.execute_async_script(CORE_EXPORTS), self.old_exports)
        # A reload of its own still gives the old page and core together, and the offer again.
        b.open(self.server.url)
        self.assertEqual(self.version(), self.old_version)
        self.assertEqual(b.driver.execute_async_script(CORE_EXPORTS), self.old_exports)
        self.analyses(REAL, "使えます")
        b.wait(lambda d: offered(b))

        b.click(b.driver.find_element(By.CSS_SELECTOR, "#Update_Offer button"))
        b.wait(lambda d: d.execute_script(
            "return document.documentElement.dataset.ready === 'true' &&"
            " document.querySelector('footer.about').textContent.split(' ')[1] === '9.9.9'"))
        new_exports = b.driver.execute_async_script(CORE_EXPORTS)
        self.assertEqual(new_exports, sorted(n.swapcase() for n in self.old_exports))
        self.analyses(MISREAD, "エラー")
        self.assertFalse(b.js("return document.getElementById('Update_Offer') !== null"))
        kept = b.driver.execute_async_script(
            "const done = arguments[arguments.length - 1]; caches.keys().then(done);")
        self.assertEqual(len(kept), 1)
        self.assertTrue(kept[0].endswith("-next"), kept)

    def test_a_worker_that_fails_to_install_leaves_the_old_version_working(self):
        b = self.browser
        next_build(self.page, "9.9.9")
        (self.page / "copyright.txt").unlink()  # one of the files the new worker must keep
        outcome = b.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            navigator.serviceWorker.getRegistration().then((registration) => {
              registration.addEventListener('updatefound', () => {
                const worker = registration.installing;
                worker.addEventListener('statechange', () => {
                  if (worker.state === 'redundant' || worker.state === 'installed') {
                    done(worker.state);
                  }
                });
              });
              registration.update();
            });""")
        self.assertEqual(outcome, "redundant")
        self.assertFalse(offered(b))
        self.analyses(MISREAD, "エラー")
        self.server.__exit__(None, None, None)  # and with the server gone too
        b.open(self.server.url)
        self.assertEqual(self.version(), self.old_version)
        self.assertEqual(b.driver.execute_async_script(CORE_EXPORTS), self.old_exports)
        self.analyses(REAL, "使えます")

    def test_a_notebook_stored_before_versions_reads_and_is_kept_with_its_version(self):
        b = self.browser
        stored = (pathlib.Path(__file__).parent / "notebook_before_versions.json").read_text(
            encoding="utf-8")
        b.js("localStorage.setItem('wwanalyzer.notebook', arguments[0])", stored)
        b.open(self.server.url)
        b.click(b.driver.find_element(By.ID, "Tab_Notebook"))
        before = json.loads(stored)
        shown = notebook_shown(b)
        self.assertEqual(sorted(label for label, _ in shown),
                         sorted(entry["label"] for entry in before))
        self.assertIn(display(REAL), [password for _, password in shown])
        b.click(b.button("パスワードを保存"))
        kept = json.loads(b.js("return localStorage.getItem('wwanalyzer.notebook')"))
        self.assertEqual(kept["version"], 1)
        self.assertEqual(kept["entries"][:len(before)], before)
        self.assertEqual(len(kept["entries"]), len(before) + 1)

    def test_a_notebook_of_a_newer_version_is_never_written_over(self):
        b = self.browser
        newer = json.dumps({"version": 2, "pages": [{"password": REAL}]})
        b.js("localStorage.setItem('wwanalyzer.notebook', arguments[0])", newer)
        b.open(self.server.url)
        b.click(b.driver.find_element(By.ID, "Tab_Notebook"))
        b.click(b.button("パスワードを保存"))
        self.assertNotEqual(note(b, "Notebook_Error"), "")
        self.assertEqual(b.js("return localStorage.getItem('wwanalyzer.notebook')"), newer)


def main():
    global ARGS, SERVER, BROWSER, WWPASS
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--wwpass", required=True)
    parser.add_argument("--axe", required=True, help="axe.min.js of the pinned axe-core")
    ARGS, rest = parser.parse_known_args()
    WWPASS = WwPass(ARGS.wwpass)
    with PageServer(ARGS.page) as server:
        SERVER = server
        BROWSER = Browser()
        try:
            program = unittest.main(argv=[sys.argv[0], *rest], exit=False, verbosity=2)
        finally:
            BROWSER.close()
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
