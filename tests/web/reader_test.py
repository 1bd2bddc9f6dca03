"""The reader of photos on the page, in headless Chromium: screens drawn by the reader's lab
(ww_screen_samples) into the test's own folder, read through the page's button, a drop or a
paste, and what the page then shows held against the truth of each screen and the native
wwpass's analysis of it.

usage: /usr/bin/python3 reader_test.py --page build/web/page --wwpass .../src/cli/wwpass
           --samples .../tools/reader/ww_screen_samples --axe .../axe.min.js
"""

import argparse
import base64
import json
import pathlib
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

from PIL import Image, ImageChops, ImageFilter
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from page_harness import Browser, PageServer, WwPass

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
from serve_web import PolicyHandler  # noqa: E402

ARGS = None
SERVER = None
BROWSER = None
WWPASS = None
SAMPLES = None  # the folder of the drawn screens, made once for all cases

TEMPLATES_KEY = "wwanalyzer.reader.templates"
READER_FILES = ("wwreader-ui.js", "wwreader-worker.js", "wwreader.wasm")
READER_NOTICES = "copyright-reader.txt"
AXE_TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"]
# Hiragana and the common kanji: none of it belongs in the English page's words.
JAPANESE_WORDS = re.compile("[\u3041-\u309f\u4e00-\u9fff]")


def display(password):
    return f"{password[:5]}\u3000{password[5:10]}\u3000{password[10:]}"


def words():
    """The page's words in both languages: those it ships with and the reader's, which come
    with the reader."""
    built = pathlib.Path(ARGS.page).parent / "web"
    catalogue = json.loads((built / "core_records.json").read_text(encoding="utf-8"))["catalogue"]
    apart = json.loads((built / "reader_words.json").read_text(encoding="utf-8"))
    return {language: {**catalogue[language], **apart[language]} for language in catalogue}


def fill(text, **values):
    return re.sub(r"\{(\w+)\}", lambda m: str(values.get(m.group(1), m.group(0))), text)


class Screens:
    """Screens drawn by ww_screen_samples at one level, with what each shows."""

    def __init__(self, folder, level, count, seed):
        self.folder = pathlib.Path(folder) / level
        subprocess.run([ARGS.samples, str(self.folder), "--level", level, "--count", str(count),
                        "--seed", str(seed)], check=True, capture_output=True)
        self.screens = []
        lines = (self.folder / "truth.tsv").read_text(encoding="utf-8").splitlines()
        header = lines[0].split("\t")
        for line in lines[1:]:
            row = dict(zip(header, line.split("\t")))
            cells = [[float(v) for v in quad.split(",")] for quad in row[header[-1]].split(" ")]
            self.screens.append({"path": self.folder / row["file"], "password": row["password"],
                                 "cells": cells})

    def __iter__(self):
        return iter(self.screens)


def letters_box(screen, margin):
    """The box around a screen's 14 letters, `margin` pixels wider each side."""
    xs = [v for cell in screen["cells"] for v in cell[0::2]]
    ys = [v for cell in screen["cells"] for v in cell[1::2]]
    return min(xs) - margin, min(ys) - margin, max(xs) + margin, max(ys) + margin


# The picture the page reads a photo at: this many pixels on its long side at most.
READ_SIDE = 1400


def far_away(screen, path):
    """The screen as a small part of a large photo (a TV across the room), its letters too
    small to be told apart in the whole picture the page reads, though clear in the photo's
    own pixels. Returns the path and the box of the letters on the picture the page shows."""
    shot = Image.open(screen["path"]).convert("RGB")
    width, height = 4 * READ_SIDE, 3 * READ_SIDE
    photo = Image.new("RGB", (width, height), (20, 20, 24))
    left, top = (width - shot.width) // 2, (height - shot.height) // 2
    photo.paste(shot, (left, top))
    photo.save(path)
    scale = READ_SIDE / width
    x0, y0, x1, y1 = letters_box(screen, 0)
    return path, ((left + x0) * scale, (top + y0) * scale, (left + x1) * scale,
                  (top + y1) * scale)


def blurred(screen, radius, folder):
    """The screen out of focus by `radius` pixels, with noise: a ladder of these goes from
    letters read sure to letters not found, with unsure readings between."""
    picture = Image.open(screen["path"]).convert("L").filter(ImageFilter.GaussianBlur(radius))
    rng = random.Random(radius)
    count = picture.width * picture.height
    noise = Image.frombytes("L", picture.size, bytes(rng.randrange(81) for _ in range(count)))
    picture = ImageChops.subtract(ImageChops.add(picture, noise), Image.new("L", picture.size, 40))
    path = pathlib.Path(folder) / f"{screen['path'].stem}-blur{radius}.png"
    picture.save(path)
    return {**screen, "path": path}


def png_chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def claimed_png(path, width, height):
    """A small PNG file whose header claims a picture of `width` x `height` (a decompression
    bomb's claim), its pixels cut short."""
    header = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) +
                     png_chunk(b"IDAT", zlib.compress(b"\0" * 4096)))
    return path


def status(browser):
    return browser.js("const s = document.getElementById('Reader_Status');"
                      " return s && !s.closest('[hidden]') ? s.textContent : null;")


def field_value(browser):
    return browser.driver.find_element(By.ID, "Edit_Password").get_attribute("value")


def verdict(browser):
    return browser.driver.find_element(By.ID, "Verdict_Text").text


def shown_cells(browser):
    """The letters over the strip's cells and the positions marked unsure."""
    return browser.js("""
        const cells = Array.from(document.querySelectorAll('#Reader_Strip .reader-cell'));
        return [cells.map((c) => c.querySelector('.letter').textContent).join(''),
                cells.filter((c) => c.classList.contains('unsure'))
                    .map((c) => Number(c.dataset.position))];""")


def requested_reader_files(handler):
    return sorted({name for name in handler.requested if name.lstrip("/") in READER_FILES})


def recording_handler():
    """A handler with the headers a host sends (serve_web.py) that notes each path asked for."""
    class Recording(PolicyHandler):
        requested = []

        def do_GET(self):  # noqa: N802 - the base class's name
            self.requested.append(self.path.split("?")[0].split("#")[0])
            super().do_GET()

    return Recording


def axe_violations(browser):
    browser.js(pathlib.Path(ARGS.axe).read_text(encoding="utf-8"))
    return browser.driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "axe.run(document, {runOnly: {type: 'tag', values: arguments[0]}})"
        ".then((r) => done(r.violations.map((v) => [v.id, v.nodes.map("
        "(n) => n.target.join(' '))])), (e) => done([['error', String(e)]]));", AXE_TAGS)


def wait_for_reading(browser):
    """What the panel says once the photo handed over is read (or refused)."""
    reading = words()["ja"]["page.reader.reading"], words()["en"]["page.reader.reading"]
    browser.wait(lambda d: status(browser) not in (None, *reading) and d.execute_script(
        "return document.getElementById('Reader').dataset.settled === 'true'"), timeout=60)
    return status(browser)


def choose(browser, path):
    """Takes a photo with the button, as a player does: the reader starts loading at the tap,
    and the file comes from the chooser."""
    driver = browser.driver
    driver.execute_cdp_cmd("Page.setInterceptFileChooserDialog", {"enabled": True})
    browser.click(driver.find_element(By.ID, "Button_ReadPhoto"))
    document = driver.execute_cdp_cmd("DOM.getDocument", {})
    node = driver.execute_cdp_cmd("DOM.querySelector", {
        "nodeId": document["root"]["nodeId"], "selector": "#Photo_File"})
    driver.execute_cdp_cmd("DOM.setFileInputFiles", {"nodeId": node["nodeId"],
                                                     "files": [str(path)]})
    return wait_for_reading(browser)


def hand_over(browser, path, how):
    """Drops the file onto the page (`how` 'drop') or pastes it ('paste'), as from a file
    manager or the clipboard."""
    browser.js("""
        const bytes = Uint8Array.from(atob(arguments[0]), (c) => c.charCodeAt(0));
        const transfer = new DataTransfer();
        transfer.items.add(new File([bytes], arguments[1], {type: 'image/png'}));
        if (arguments[2] === 'drop') {
          document.body.dispatchEvent(new DragEvent('dragover', {dataTransfer: transfer,
            bubbles: true, cancelable: true}));
          document.body.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer,
            bubbles: true, cancelable: true}));
        } else {
          document.body.dispatchEvent(new ClipboardEvent('paste', {clipboardData: transfer,
            bubbles: true, cancelable: true}));
        }""", base64.b64encode(pathlib.Path(path).read_bytes()).decode(), pathlib.Path(path).name,
               how)
    return wait_for_reading(browser)


class ReaderCase(unittest.TestCase):
    """Each case on a freshly opened page of the shared browser, with no learnt letters."""

    def setUp(self):
        self.b = BROWSER
        self.b.open(SERVER.url)
        self.b.js("localStorage.removeItem(arguments[0])", TEMPLATES_KEY)
        self.b.open(SERVER.url)
        self.words = words()["ja"]

    def choose(self, path):
        return choose(self.b, path)

    def first_read_as(self, screens, sure):
        """The first of `screens` that the page reads sure (or unsure): a reader's skill moves
        with its training, the flow under test does not."""
        for screen in screens:
            shown = self.choose(screen["path"])
            if self.b.js("return document.getElementById('Reader_Strip').hidden") is False:
                marked = bool(shown_cells(self.b)[1])
                if sure == (shown == self.words["page.reader.sure"]) and sure != marked:
                    return screen
        self.fail(f"no screen of this level was read {'sure' if sure else 'unsure'}")

    def click(self, element_id):
        self.b.click(self.b.driver.find_element(By.ID, element_id))


class ReadingTest(ReaderCase):
    def test_a_sure_screenshot_goes_into_the_field_as_if_typed(self):
        screen = self.first_read_as(SAMPLES["screenshot"], sure=True)
        expected = WWPASS.analyze([screen["password"]])[0]
        self.assertTrue(expected["ok"])
        self.assertEqual(field_value(self.b), display(screen["password"]))
        self.assertEqual(shown_cells(self.b), [screen["password"], []])
        # The field's own verdict and state, as typing the letters gives them.
        self.assertFalse([f for f in expected["findings"] if f["level"] == "Error"])
        self.assertTrue(verdict(self.b).startswith(self.words["page.verdict.fits"]),
                        verdict(self.b))
        self.assertEqual(self.b.labelled("チェックサム").get_attribute("value"),
                         expected["checksum_text"])
        boxes = self.b.js("""return Object.fromEntries(Array.from(
            document.querySelectorAll('#TabSheet_Analysis input[type=checkbox]'),
            (box) => [box.id, box.checked]).filter(([id]) => id !== 'CheckBox_RT_Fabrication'));""")
        self.assertEqual(boxes, {key: value for key, value in expected["state"].items()
                                 if key not in ("BULLET", "ENCRYPTION")})
        # Typing goes on from what was read, as from what was typed: a letter is put right in
        # place rather than the whole text replaced.
        field = self.b.driver.find_element(By.ID, "Edit_Password")
        field.click()
        field.send_keys(Keys.END, Keys.BACK_SPACE)
        self.assertEqual(field_value(self.b), display(screen["password"])[:-1])
        to_go = self.words.get("page.reading.missing.one", self.words["page.reading.missing"])
        self.assertEqual(verdict(self.b), fill(to_go, count=1))
        # The candidates say how sure each is, the first as sure.
        first = self.b.driver.find_element(By.CSS_SELECTOR, "#Reader_CandidateList li .meta").text
        self.assertTrue(first.startswith("確か（"), first)

    def test_an_unsure_letter_is_picked_from_the_pad_of_its_position(self):
        hard = (blurred(screen, radius, SAMPLES.folder) for screen in SAMPLES["screenshot"]
                for radius in (1.0, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0))
        screen = self.first_read_as(hard, sure=False)
        # Read again on a fresh page: an unsure reading leaves the field as it was.
        self.b.open(SERVER.url)
        before = field_value(self.b)
        self.choose(screen["path"])
        self.assertEqual(field_value(self.b), before)
        shown, unsure = shown_cells(self.b)
        self.assertTrue(unsure)
        # Every letter that is not the screen's, and every unsure one, is picked on the pad of
        # its position, which holds that position's 32 letters.
        alphabets = self.b.js("return window.wwPage.core.alphabets()")
        alphabets = json.loads(alphabets)
        to_pick = sorted({i + 1 for i, (a, b) in enumerate(zip(shown, screen["password"]))
                          if a != b} | set(unsure))
        for position in to_pick:
            self.b.click(self.b.driver.find_element(
                By.CSS_SELECTOR, f"#Reader_Strip [data-position='{position}']"))
            alphabet = alphabets["odd" if position % 2 else "even"]
            self.assertEqual(self.b.driver.find_element(By.ID, "Reader_PadPosition").text,
                             fill(self.words["page.pad.position"], position=position,
                                  range=alphabet["range"]))
            keys = self.b.driver.find_elements(By.CSS_SELECTOR, "#Reader_Pad .pad-keys button")
            self.assertEqual([key.text for key in keys], alphabet["letters"])
            letter = screen["password"][position - 1]
            self.b.click(next(key for key in keys if key.text == letter))
            self.assertTrue(self.b.js("return document.getElementById('Reader_Pad').hidden"))
            # The focus is back on the cell, which now shows the letter picked.
            self.assertEqual(self.b.js("return document.activeElement.dataset.position"),
                             str(position))
        self.assertEqual(shown_cells(self.b), [screen["password"], []])
        self.assertEqual(status(self.b), self.words["page.reader.checked"])
        self.assertEqual(self.b.driver.find_element(By.ID, "Reader_Verdict").text,
                         fill(self.words["page.reader.draft"],
                              verdict=self.words["page.verdict.fits"]))
        self.assertEqual(field_value(self.b), before)  # still nothing in the field
        self.click("Reader_Enter")
        self.assertEqual(field_value(self.b), display(screen["password"]))
        self.assertTrue(verdict(self.b).startswith(self.words["page.verdict.fits"]),
                        verdict(self.b))

    def test_what_the_player_typed_is_replaced_only_when_asked(self):
        screen = self.first_read_as(SAMPLES["screenshot"], sure=True)
        field = self.b.driver.find_element(By.ID, "Edit_Password")
        field.click()
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys("ちろみを")
        self.b.click(self.b.driver.find_element(By.ID, "Tab_Analysis"))  # leaves the field
        typed = field_value(self.b)
        hand_over(self.b, screen["path"], "drop")
        self.assertFalse(self.b.js("return document.getElementById('Reader_Ask').hidden"))
        self.assertEqual(field_value(self.b), typed)
        self.click("Reader_Keep")
        self.assertEqual(field_value(self.b), typed)
        self.assertEqual(status(self.b), self.words["page.reader.kept"])
        # Asked again, the player lets the reading in; a reading in the field is no typing, and
        # the next one goes in unasked.
        self.click("Reader_Enter")
        self.click("Reader_Replace")
        self.assertEqual(field_value(self.b), display(screen["password"]))
        self.b.js("document.getElementById('Edit_Password').value = arguments[0];"
                  "document.getElementById('Edit_Password').dispatchEvent(new Event('input'));",
                  display(screen["password"]))
        hand_over(self.b, screen["path"], "paste")
        self.assertFalse(self.b.js("return document.getElementById('Reader_Ask').hidden"),
                         "the player's own typing, even of the same letters, is asked about")
        self.click("Reader_Replace")
        hand_over(self.b, screen["path"], "paste")
        self.assertTrue(self.b.js("return document.getElementById('Reader_Ask').hidden"))
        self.assertEqual(status(self.b), self.words["page.reader.sure"])

    def test_corners_dragged_over_the_letters_read_what_was_not_found(self):
        screen = SAMPLES["screenshot"].screens[0]
        path, (x0, y0, x1, y1) = far_away(screen, SAMPLES.folder / "far.png")
        self.assertEqual(self.choose(path), self.words["page.reader.not_found"])
        before = field_value(self.b)
        b = self.b
        self.assertFalse(b.js("return document.getElementById('Reader_Frame').hidden"))
        handles = b.driver.find_elements(By.CSS_SELECTOR, "#Reader_Frame .corner")
        self.assertEqual([h.get_attribute("aria-label") for h in handles],
                         [self.words[f"page.reader.corner.{name}"] for name in
                          ("top_left", "top_right", "bottom_right", "bottom_left")])
        size = b.js("const c = document.querySelector('#Reader_Frame canvas');"
                    " return [c.width, c.height];")
        self.assertEqual(size, [READ_SIDE, READ_SIDE * 3 // 4])

        def corner_at(index):
            return b.js("""
                const h = document.querySelectorAll('#Reader_Frame .corner')[arguments[0]];
                return [parseFloat(h.style.left), parseFloat(h.style.top)];""", index)
        # A corner moves by the arrow keys, a 200th of the long side a step.
        left, top = corner_at(0)
        handles[0].send_keys(Keys.ARROW_DOWN, Keys.ARROW_DOWN, Keys.ARROW_RIGHT)
        step = max(size) / 200
        moved = corner_at(0)
        self.assertAlmostEqual(moved[0], left + 100 * step / size[0], places=3)
        self.assertAlmostEqual(moved[1], top + 200 * step / size[1], places=3)
        # And each is dragged by a pointer to a corner of the letters, a little outside them.
        x0, y0, x1, y1 = x0 - 2, y0 - 2, x1 + 2, y1 + 2
        for index, (x, y) in enumerate(((x0, y0), (x1, y0), (x1, y1), (x0, y1))):
            b.js("arguments[0].scrollIntoView({block: 'center'})", handles[index])
            box = b.js("const r = arguments[0].getBoundingClientRect();"
                       " return [r.left, r.top, r.width, r.height];",
                       b.driver.find_element(By.CSS_SELECTOR, "#Reader_Frame canvas"))
            here = b.js("const r = arguments[0].getBoundingClientRect();"
                        " return [r.left + r.width / 2, r.top + r.height / 2];", handles[index])
            actions = ActionBuilder(b.driver)
            actions.pointer_action.move_to_location(int(here[0]), int(here[1]))
            actions.pointer_action.pointer_down()
            actions.pointer_action.move_to_location(int(box[0] + x * box[2] / size[0]),
                                                    int(box[1] + y * box[3] / size[1]))
            actions.pointer_action.pointer_up()
            actions.perform()
            shown = corner_at(index)
            self.assertAlmostEqual(shown[0], 100 * x / size[0], delta=100 * 1.5 / box[2])
            self.assertAlmostEqual(shown[1], 100 * y / size[1], delta=100 * 1.5 / box[3])
        self.assertEqual(field_value(self.b), before)
        # Read inside the frame from the photo's own pixels, the letters are clear.
        self.click("Reader_ReadFrame")
        wait_for_reading(self.b)
        self.assertEqual(shown_cells(b)[0], screen["password"])
        self.assertTrue(b.js("return document.getElementById('Reader_Frame').hidden"))

    def test_a_picture_without_a_password_says_so_and_changes_nothing(self):
        picture = Image.new("RGB", (900, 600))
        for y in range(600):
            for x in range(0, 900, 3):
                shade = (x * 255 // 900 + y // 3) % 256
                picture.putpixel((x, y), (shade, 255 - shade, 128))
        path = SAMPLES.folder / "no-password.png"
        picture.save(path)
        before = (field_value(self.b), verdict(self.b))
        self.assertEqual(self.choose(path), self.words["page.reader.not_found"])
        self.assertEqual((field_value(self.b), verdict(self.b)), before)
        self.assertTrue(self.b.js("return document.getElementById('Reader_Strip').hidden"))

    def test_a_huge_or_broken_file_is_refused_with_what_is_wrong(self):
        folder = SAMPLES.folder
        (folder / "broken.jpg").write_bytes(bytes(random.Random(2).randrange(256)
                                                  for _ in range(5000)))
        (folder / "cut.png").write_bytes(
            SAMPLES["screenshot"].screens[0]["path"].read_bytes()[:300])
        with open(folder / "big.png", "wb") as big:
            big.truncate(51 * 2 ** 20)
        cases = (
            (folder / "broken.jpg", fill(self.words["page.reader.unreadable"])),
            (folder / "cut.png", fill(self.words["page.reader.unreadable"])),
            (claimed_png(folder / "bomb.png", 40000, 40000),
             fill(self.words["page.reader.too_many_pixels"], man=160000, man_limit=10000)),
            (folder / "big.png", fill(self.words["page.reader.too_big"], size="51.0", limit=50)),
        )
        before = (field_value(self.b), verdict(self.b))
        for path, said in cases:
            with self.subTest(file=path.name):
                self.assertEqual(self.choose(path), said)
                self.assertEqual((field_value(self.b), verdict(self.b)), before)
        # A good picture after them reads as ever.
        self.choose(SAMPLES["screenshot"].screens[0]["path"])
        self.assertFalse(self.b.js("return document.getElementById('Reader_Strip').hidden"))


class LearningTest(ReaderCase):
    def learnt_line(self):
        return self.b.js("const l = document.getElementById('Reader_Learnt');"
                         " return l.hidden ? null : l.textContent;")

    def test_a_confirmed_reading_is_learnt_kept_checked_and_forgotten(self):
        b = self.b
        screen = self.first_read_as(SAMPLES["screenshot"], sure=True)
        self.assertIsNone(b.js("return localStorage.getItem(arguments[0])", TEMPLATES_KEY))
        self.click("Reader_Confirm")
        b.wait(lambda d: d.execute_script("return localStorage.getItem(arguments[0])",
                                          TEMPLATES_KEY) is not None)
        learnt = int(re.search(r"\d+", status(b)).group(0))
        self.assertEqual(learnt, len(set(screen["password"])))
        self.assertTrue(b.js("return document.getElementById('Reader_Confirm').hidden"))
        # Kept on the device: the next visit names them, and reads with them.
        b.open(SERVER.url)
        b.click(b.driver.find_element(By.ID, "Tab_Notebook"))
        self.assertTrue(b.driver.find_element(By.ID, "Photo_Learnt").is_displayed())
        self.choose(screen["path"])
        b.wait(lambda d: self.learnt_line() is not None)
        self.assertEqual(b.driver.find_element(By.ID, "Reader_LearntText").text,
                         fill(self.words["page.reader.learnt_count"], count=learnt))
        # A damaged store is let go, and the photo is read without it.
        b.js("localStorage.setItem(arguments[0], 'V1dxx' + localStorage.getItem(arguments[0]))",
             TEMPLATES_KEY)
        b.open(SERVER.url)
        self.choose(screen["path"])
        self.assertEqual(field_value(b), display(screen["password"]))
        self.assertIsNone(b.js("return localStorage.getItem(arguments[0])", TEMPLATES_KEY))
        self.assertEqual(b.driver.find_element(By.ID, "Reader_LearntText").text,
                         self.words["page.reader.store_refused"])
        # Learnt again, and forgotten from the notebook's line.
        self.click("Reader_Confirm")
        b.wait(lambda d: d.execute_script("return localStorage.getItem(arguments[0])",
                                          TEMPLATES_KEY) is not None)
        b.click(b.driver.find_element(By.ID, "Tab_Notebook"))
        b.click(b.driver.find_element(By.ID, "Button_ForgetLetters"))
        self.assertIsNone(b.js("return localStorage.getItem(arguments[0])", TEMPLATES_KEY))
        self.assertEqual(b.driver.find_element(By.ID, "Photo_LearntText").text,
                         self.words["page.photo.forgotten"])


class FirstVisitTest(unittest.TestCase):
    def test_the_reader_is_fetched_only_when_asked_and_kept_for_offline_use(self):
        handler = recording_handler()
        browser = Browser()
        self.addCleanup(browser.close)
        b = browser
        with PageServer(ARGS.page, handler) as server:
            b.open(server.url)
            b.wait(lambda d: d.execute_script("return navigator.serviceWorker.controller !== null"))
            cached = ("const done = arguments[arguments.length - 1];"
                      "caches.keys().then((names) => caches.open(names[0]))"
                      ".then((cache) => Promise.all(arguments[0].map((n) => cache.match(n))))"
                      ".then((found) => done(found.map(Boolean)));")
            self.assertEqual(requested_reader_files(handler), [])
            self.assertEqual(b.driver.execute_async_script(cached, list(READER_FILES)),
                             [False] * 3)
            # The fonts' notices come with the reader, not with the first visit.
            self.assertNotIn("/" + READER_NOTICES, handler.requested)
            self.assertEqual(b.driver.execute_async_script(cached, [READER_NOTICES]), [False])
            self.assertNotIn("wwreader", pathlib.Path(ARGS.page, "index.html")
                             .read_text(encoding="utf-8").split("<script>")[0])
            # Asked for, the reader comes, and the service worker keeps it.
            screen = SAMPLES["screenshot"].screens[0]
            choose(b, screen["path"])
            self.assertEqual(requested_reader_files(handler),
                             sorted("/" + name for name in READER_FILES))
            b.wait(lambda d: d.execute_async_script(cached, list(READER_FILES)) == [True] * 3)
            b.wait(lambda d: d.execute_async_script(cached, [READER_NOTICES]) == [True])
            url = server.url
        # With the server gone, a photo reads as before, and the notices its panel links open.
        b.open(url)
        choose(b, screen["path"])
        self.assertFalse(b.js("return document.getElementById('Reader_Strip').hidden"))
        link = b.js("return document.getElementById('Reader_Notices').getAttribute('href')")
        self.assertEqual(link, READER_NOTICES)
        size = b.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "fetch(arguments[0]).then((r) => r.ok ? r.blob() : null)"
            ".then((blob) => done(blob && blob.size), () => done(null));", link)
        self.assertEqual(size, pathlib.Path(ARGS.page, READER_NOTICES).stat().st_size)

    def test_a_reader_of_another_build_is_refused_and_a_page_from_the_disk_reads_too(self):
        with tempfile.TemporaryDirectory(prefix="wwreader-builds-") as folder:
            page = pathlib.Path(folder) / "page"
            shutil.copytree(ARGS.page, page)
            screen = SAMPLES["screenshot"].screens[0]
            browser = Browser()
            self.addCleanup(browser.close)
            # A page opened from the disk has no worker: the reader runs in the page itself.
            browser.open((page / "index.html").resolve().as_uri())
            choose(browser, screen["path"])
            self.assertFalse(browser.js("return document.getElementById('Reader_Strip').hidden"))
            # The reader's files of another build, put on the host while this page was open
            # (or left in a cache), are not taken.
            ui = (page / "wwreader-ui.js").read_text(encoding="utf-8")
            token = re.search(r'"([0-9a-f]{16})"', ui).group(1)
            (page / "wwreader-ui.js").write_text(ui.replace(token, "0" * 16), encoding="utf-8")
            with PageServer(page, PolicyHandler) as server:
                browser.open(server.url)
                before = field_value(browser)
                browser.driver.execute_cdp_cmd("Page.setInterceptFileChooserDialog",
                                               {"enabled": True})
                browser.click(browser.driver.find_element(By.ID, "Button_ReadPhoto"))
                browser.wait(lambda d: d.find_element(By.ID, "Password_Note").text ==
                             words()["ja"]["page.photo.other_build"])
                self.assertEqual(field_value(browser), before)


    def test_a_reader_that_did_not_load_is_said_and_tried_again(self):
        class Refusing(PolicyHandler):
            """Serves the page, but not the reader's module until `serve` is set."""
            serve = False

            def do_GET(self):  # noqa: N802 - the base class's name
                if self.path.split("?")[0].endswith("/wwreader.wasm") and not Refusing.serve:
                    self.send_error(404)
                    return
                super().do_GET()

        browser = Browser()
        self.addCleanup(browser.close)
        screen = SAMPLES["screenshot"].screens[0]
        with PageServer(ARGS.page, Refusing) as server:
            browser.open(server.url)
            before = field_value(browser)
            self.assertEqual(choose(browser, screen["path"]), words()["ja"]["page.photo.failed"])
            self.assertEqual(field_value(browser), before)
            Refusing.serve = True  # the connection is back
            choose(browser, screen["path"])
            self.assertFalse(browser.js("return document.getElementById('Reader_Strip').hidden"))


class LookTest(ReaderCase):
    """The panel in each of its states, both colour schemes and a phone's and a desktop's
    width: axe-core finds nothing, nothing widens the page; the English page speaks English."""

    def states(self):
        """Puts the panel in each state in turn, yielding its name."""
        screen = SAMPLES["screenshot"].screens[0]
        self.choose(screen["path"])
        yield "read"
        self.b.click(self.b.driver.find_element(By.CSS_SELECTOR,
                                                "#Reader_Strip [data-position='2']"))
        yield "pad"
        self.click("Reader_Adjust")
        yield "frame"
        self.assertEqual(self.choose(far_away(screen, SAMPLES.folder / "look.png")[0]),
                         self.words["page.reader.not_found"])
        yield "not found"
        self.choose(claimed_png(SAMPLES.folder / "look-bomb.png", 30000, 30000))
        yield "refused"

    def test_no_accessibility_violations_in_any_state(self):
        b = self.b
        for scheme in ("dark", "light"):
            b.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                "features": [{"name": "prefers-color-scheme", "value": scheme}]})
            for width, height in ((390, 844), (1280, 900)):
                b.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                    "width": width, "height": height, "deviceScaleFactor": 1,
                    "mobile": width < 760})
                b.open(SERVER.url)
                for state in self.states():
                    with self.subTest(scheme=scheme, width=width, state=state):
                        self.assertEqual(axe_violations(b), [])
                        self.assertEqual(b.js("return document.documentElement.scrollWidth -"
                                              " document.documentElement.clientWidth"), 0)
        b.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        b.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})

    def test_the_english_page_reads_in_english_and_a_switch_rewords_it(self):
        browser = Browser(language="en-US")
        self.addCleanup(browser.close)
        self.b, english = browser, words()["en"]
        browser.open(SERVER.url)
        self.words = english
        self.assertEqual(browser.driver.find_element(By.ID, "Button_ReadPhoto").text,
                         english["page.photo"])
        screen = SAMPLES["screenshot"].screens[0]
        choose(browser, screen["path"])
        panel = browser.js("return document.getElementById('Reader').innerText")
        self.assertIsNone(JAPANESE_WORDS.search(panel), panel)
        shown = status(browser)
        browser.click(browser.button("日本語"))
        japanese = words()["ja"]
        key = next(k for k, v in english.items() if v == shown)
        self.assertEqual(status(browser), japanese[key])
        self.assertEqual(browser.driver.find_element(By.ID, "Reader_Title").text,
                         japanese["page.reader.title"])


class TSamples(dict):
    """The screens of each level, and the folder the cases write their own pictures in."""

    folder = None


def main():
    global ARGS, SERVER, BROWSER, WWPASS, SAMPLES
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--wwpass", required=True)
    parser.add_argument("--samples", required=True, help="the reader's lab's ww_screen_samples")
    parser.add_argument("--axe", required=True, help="axe.min.js of the pinned axe-core")
    ARGS, rest = parser.parse_known_args()
    WWPASS = WwPass(ARGS.wwpass)
    with tempfile.TemporaryDirectory(prefix="wwreader-test-") as folder:
        SAMPLES = TSamples()
        SAMPLES.folder = pathlib.Path(folder)
        SAMPLES["screenshot"] = Screens(folder, "screenshot", 6, 11)
        with PageServer(ARGS.page, PolicyHandler) as server:
            SERVER = server
            BROWSER = Browser()
            try:
                program = unittest.main(argv=[sys.argv[0], *rest], exit=False, verbosity=2)
            finally:
                BROWSER.close()
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
