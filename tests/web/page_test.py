"""The web page in headless Chromium, held against the native wwpass.

usage: /usr/bin/python3 page_test.py --page build/web/page --wwpass build/release/src/cli/wwpass
"""

import argparse
import pathlib
import random
import sys
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select

from page_harness import Browser, PageServer, WwPass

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


class PageTest(unittest.TestCase):
    def setUp(self):
        BROWSER.open(SERVER.url)

    def field(self):
        return BROWSER.labelled("パスワード")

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
        expected = WWPASS.run("repair", "--json", misread)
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
        BROWSER.button("検索").click()
        args = ["コナミ？？？？？？？？？？？", "RICE_BALL", "MANTLE=0", "--bullet", "5"]
        count = WWPASS.run("search", "--count", "--json", *args)[0]["count"]
        self.assertGreater(count, 20)
        self.assertEqual(BROWSER.driver.find_element(By.ID, "Search_Count").text, f"{count:,} 件")
        listed = WWPASS.run("search", "--json", "--limit", "40", *args)

        def shown():
            return [b.find_element(By.CLASS_NAME, "password").text for b in
                    BROWSER.driver.find_elements(By.CSS_SELECTOR, "#Search_List button")]
        self.assertEqual(shown(), [m["display"] for m in listed[:20]])
        BROWSER.button("次へ").click()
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


class DifferentialTest(unittest.TestCase):
    """The page's results for a few hundred generated inputs equal wwpass --json."""

    def setUp(self):
        BROWSER.open(SERVER.url)

    @staticmethod
    def generated_inputs(rng, passwords):
        kana = [chr(c) for c in range(0x3041, 0x3097)] + [chr(c) for c in range(0x30A1, 0x30F7)]
        half = [chr(c) for c in range(0xFF66, 0xFFA0)]
        other = list("ABCxyz0129?？ 　・ー～\\") + ["😀", "한", "é", "\u00a5", "\u203e"]
        inputs = ["", "　", "アイウエオ カキクケコ サシスセ", "あいうえお　かきくけこ　さしすせ"]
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


def main():
    global ARGS, SERVER, BROWSER, WWPASS
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--wwpass", required=True)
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
