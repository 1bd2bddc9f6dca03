"""wwanalyzer.exe end to end under Wine, on a display and in a prefix of the run's own, with
real X input: the caption with the version, the start-up fabrication, real-time fabrication
and its option, a typed and a pasted password analysed, the second copy refused by the mutex,
the page strip that keeps its page, and the bytes of the settings file and of error.txt after
the program has ended. The analysis reads the password the field's exit has taken in, so a
password analysed by a click on "↓解析" straight from the field also shows that the field's
exit runs before the button's click.

usage: window_e2e_test.py WINE_PREFIX_SCRIPT WWANALYZER_EXE EXPECTED_CAPTION"""

import signal
import sys
import unittest

from x_wine_session import XWineSession, wait_for

LAID_OUT_CAPTION = "コナミワイワイワールド ルゼム アナライザ"
REFUSAL_CAPTION = "エラーコード：002　　二重起動"
REFUSAL_TEXT = "二重起動は、禁止しております。"

# Points in the window's client area, at the middle of each control (the page "解析／捏造"
# starts at 21, 120 in Wine's tab control).
PAGE = (21, 120)
EXIT = (52, 26)
PASSWORD = (300, 66)
ANALYSIS = (PAGE[0] + 301, PAGE[1] + 20)
REAL_TIME = (PAGE[0] + 478, PAGE[1] + 21)
KEY_GOEMON = (PAGE[0] + 62, PAGE[1] + 128)
KEY_SIMON = (KEY_GOEMON[0], KEY_GOEMON[1] + 24)

CLIPBOARD_MARK = "(nothing copied)"

# The tab strip, and the tab "語呂合わせ" on it.
TAB_STRIP = (16, 97, 705, 26)
OTHER_TAB = (150, 107)


def settings_rows(data):
    """The settings file's rows as (section, key, value), after checking its line ends."""
    assert data.endswith(b"\r\n"), "the settings file ends its last line with CR LF"
    assert b"\n" not in data.replace(b"\r\n", b""), "every line ends with CR LF"
    rows, section = [], None
    for line in data.decode("cp932").split("\r\n")[:-1]:
        if line.startswith("["):
            section = line.strip("[]")
        elif line:
            key, _, value = line.partition("=")
            rows.append((section, key, value))
    return rows


class WindowUnderWine(unittest.TestCase):
    prefix_script = program = expected_caption = None

    def setUp(self):
        self.session = XWineSession(self.prefix_script, self.program)
        self.session.__enter__()
        self.addCleanup(self.session.close)

    # ---- the program's window, as a user drives it ----
    def start(self):
        process = self.session.start_program()
        self.addCleanup(lambda: process.poll() is None and process.kill())
        window = wait_for(lambda: self.session.windows_named("^" + LAID_OUT_CAPTION), "the window")[0]
        self.session.x("xdotool", "windowfocus", "--sync", window)
        return process, window

    def click(self, window, point):
        self.session.x("xdotool", "mousemove", "--window", window, str(point[0]), str(point[1]),
                       "click", "1")

    def keys(self, *keys):
        self.session.x("xdotool", "key", "--clearmodifiers", *keys)

    def password_shown(self, window):
        """The password field's text, copied by the user: the copy comes after every input sent
        before it, so it also waits for that input to be handled."""
        self.session.x("sh", "-c", f"printf %s '{CLIPBOARD_MARK}' | xclip -selection clipboard >/dev/null 2>&1")
        self.click(window, PASSWORD)
        self.keys("End", "shift+Home", "ctrl+c")
        return wait_for(
            lambda: (lambda text: text if text != CLIPBOARD_MARK else None)(
                self.session.x("xclip", "-o", "-selection", "clipboard", check=False)),
            "the password field's text on the clipboard")

    def end_with_exit_button(self, process, window):
        self.click(window, EXIT)
        self.assertEqual(wait_for(lambda: process.poll() is not None and (process.returncode,),
                                  "the program's end")[0], 0)

    def tab_strip_pixels(self, window):
        geometry = dict(line.split("=") for line in
                        self.session.x("xdotool", "getwindowgeometry", "--shell", window).split())
        left, top = int(geometry["X"]) + TAB_STRIP[0], int(geometry["Y"]) + TAB_STRIP[1]
        return self.session.x_bytes("import", "-window", "root", "-crop",
                                    f"{TAB_STRIP[2]}x{TAB_STRIP[3]}+{left}+{top}", "rgb:-")

    # ---- cases ----
    def test_page_strip_keeps_its_page(self):
        process, window = self.start()
        # Once the password field has been clicked and copied from, the window has been drawn.
        self.password_shown(window)
        before = wait_for(lambda: (lambda a, b: a if a == b else None)(
            self.tab_strip_pixels(window), self.tab_strip_pixels(window)), "a still strip")
        # A click on the other tab, then the keys that change pages on a focused strip.
        self.click(window, OTHER_TAB)
        self.keys("Right")
        self.keys("ctrl+Tab")
        self.keys("ctrl+shift+Tab")
        # With the focus back in the password field the strip looks as it did.
        self.password_shown(window)
        wait_for(lambda: self.tab_strip_pixels(window) == before, "the strip as it was")
        self.end_with_exit_button(process, window)

    def test_caption_fabrication_analysis_and_settings(self):
        process, window = self.start()
        self.assertEqual(self.session.window_name(window), self.expected_caption)

        first = self.password_shown(window)
        self.assertRegex(first, r"^\S{5}　\S{5}　\S{4}$", "the start-up fabrication's password")

        # Real-time fabrication is on by default: a box's click makes a new password.
        self.click(window, KEY_GOEMON)
        ticked = wait_for(lambda: (lambda p: p if p != first else None)(self.password_shown(window)),
                          "the real-time fabrication")
        # Without it a click changes the state alone.
        self.click(window, REAL_TIME)
        self.click(window, KEY_SIMON)
        self.assertEqual(self.password_shown(window), ticked)

        # The first password typed back and analysed puts its state (both keys unticked) into
        # the boxes, and the field keeps it.
        self.click(window, PASSWORD)
        self.keys("End", "shift+Home", "BackSpace")
        self.session.x("xdotool", "type", "--delay", "20", first)
        self.click(window, ANALYSIS)
        self.assertEqual(self.password_shown(window), first)
        self.end_with_exit_button(process, window)

        rows = settings_rows(self.session.file_bytes("wwanalyzer.ini"))
        values = {(section, key): value for section, key, value in rows}
        self.assertEqual(values[("OPTION", "RT_FABRICATION")], "0")
        self.assertEqual(values[("ANALYSIS", "KEY_GOEMON")], "0")
        self.assertEqual(values[("ANALYSIS", "KEY_SIMON")], "0")
        self.assertIn(("POSITION", "FORM_X"), values)
        self.assertIn(("POSITION", "FORM_Y"), values)
        self.assertIsNone(self.session.file_bytes("error.txt"), "no error was logged")

        # The next start reads them back: the option stays off, so a box's click makes nothing.
        process, window = self.start()
        second = self.password_shown(window)
        self.click(window, KEY_SIMON)
        self.assertEqual(self.password_shown(window), second)
        # A password pasted and analysed.
        self.session.x("sh", "-c", f"printf %s '{ticked}' | xclip -selection clipboard >/dev/null 2>&1")
        self.click(window, PASSWORD)
        self.keys("End", "shift+Home", "ctrl+v")
        self.click(window, ANALYSIS)
        self.assertEqual(self.password_shown(window), ticked)
        self.end_with_exit_button(process, window)
        values = {(s, k): v for s, k, v in settings_rows(self.session.file_bytes("wwanalyzer.ini"))}
        self.assertEqual(values[("ANALYSIS", "KEY_GOEMON")], "1", "the pasted password's key")
        self.assertEqual(values[("ANALYSIS", "KEY_SIMON")], "0", "the box ticked before it")

    def test_second_copy_is_refused_and_logged(self):
        first, window = self.start()
        second = self.session.start_program()
        self.addCleanup(lambda: second.poll() is None and second.kill())
        box = wait_for(lambda: self.session.windows_named("^" + REFUSAL_CAPTION + "$"),
                       "the refusal's box")[0]
        self.assertIsNone(self.session.file_bytes("error.txt"), "logged only once the box closes")
        self.session.x("xdotool", "windowfocus", "--sync", box)
        self.keys("Return")
        self.assertEqual(wait_for(lambda: second.poll() is not None and (second.returncode,),
                                  "the second copy's end")[0], 0)
        log = self.session.file_bytes("error.txt")
        self.assertTrue(log.endswith(b"\r\n"))
        self.assertNotIn(b"\n", log.replace(b"\r\n", b""))
        self.assertIn(REFUSAL_TEXT.encode("cp932"), log)
        self.assertIn(REFUSAL_CAPTION.encode("cp932"), log)
        # The first copy is still there and ends as usual.
        self.end_with_exit_button(first, window)


if __name__ == "__main__":
    # A run that is stopped still removes its prefix, display and folders.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    (WindowUnderWine.prefix_script, WindowUnderWine.program,
     WindowUnderWine.expected_caption) = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
