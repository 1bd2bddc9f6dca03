"""Serves the built page on 127.0.0.1 and drives it in headless Chromium.

Each harness owns its server port (chosen by the system), its browser profile folder and its
chromedriver; nothing else on the machine changes what it sees. Runs under Debian's
/usr/bin/python3, the interpreter python3-selenium is installed for.
"""

import functools
import http.server
import json
import os
import pathlib
import shutil
import subprocess
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
    }

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        pass


class PageServer:
    """The page folder over HTTP on a free port of 127.0.0.1, as a static host serves it."""

    def __init__(self, folder, handler_class=None):
        handler = functools.partial(handler_class or _QuietHandler, directory=str(folder))
        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)

    @property
    def url(self):
        host, port = self._server.server_address[:2]
        return f"http://{host}:{port}/index.html"

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._server.shutdown()
        self._server.server_close()
        self._thread.join()


def process_tree(root_pid):
    """The process and all its descendants, as /proc shows them now."""
    children = {}
    for entry in pathlib.Path("/proc").iterdir():
        if entry.name.isdigit():
            try:
                ppid = int((entry / "stat").read_text().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                continue
            children.setdefault(ppid, []).append(int(entry.name))
    tree, pending = [], [root_pid]
    while pending:
        pid = pending.pop()
        tree.append(pid)
        pending.extend(children.get(pid, []))
    return tree


def _running(pid):
    try:
        state = (pathlib.Path("/proc") / str(pid) / "stat").read_text().rsplit(")", 1)[1].split()[0]
    except (OSError, IndexError):
        return False
    return state != "Z"


class Browser:
    """Headless Chromium with a profile folder of its own, at the given window size, whose
    reader prefers `language` (the page's Japanese unless a case asks for another)."""

    def __init__(self, width=1024, height=900, console=False, language="ja"):
        """`console`: keep the page's console messages for console_messages()."""
        self._profile = tempfile.mkdtemp(prefix="wwpage-profile-")
        options = webdriver.ChromeOptions()
        if console:
            options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        options.binary_location = CHROMIUM
        options.add_experimental_option("prefs", {"intl.accept_languages": language})
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                         "--disable-dev-shm-usage", "--no-first-run",
                         f"--user-data-dir={self._profile}", f"--lang={language}",
                         f"--window-size={width},{height}"):
            options.add_argument(argument)
        try:
            self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        except Exception:
            shutil.rmtree(self._profile, ignore_errors=True)
            raise

    def close(self):
        """Quits the browser and waits until its processes have ended, so that none of them is
        still at work when the next browser starts (or a measurement begins)."""
        processes = process_tree(self.driver.service.process.pid)
        try:
            self.driver.quit()
        finally:
            deadline = time.monotonic() + 10
            while any(map(_running, processes)) and time.monotonic() < deadline:
                time.sleep(0.02)
            shutil.rmtree(self._profile, ignore_errors=True)

    def console_messages(self):
        """The console messages since the last call (a browser made with console=True)."""
        return [entry["message"] for entry in self.driver.get_log("browser")]

    def open(self, url):
        """Loads the page and waits until the core has started and the first result shows."""
        self.driver.get(url)
        self.wait(lambda d: d.execute_script(
            "return document.documentElement.dataset.ready === 'true'"))

    # A busy machine (a test run of many browsers at once) can take tens of seconds to start a
    # page's core; the wait ends as soon as the condition holds, so only a failure waits longer.
    def wait(self, condition, timeout=60):
        return WebDriverWait(self.driver, timeout).until(condition)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def click(self, element):
        """Clicks an element after scrolling it to the middle, clear of the sticky top band."""
        self.js("arguments[0].scrollIntoView({block: 'center'})", element)
        element.click()

    # Controls are found by their visible captions, as a player or a screen reader finds them.

    def labelled(self, caption, within=None):
        """The control whose <label> shows `caption` (inside the element `within`)."""
        scope = within if within is not None else self.driver
        label = scope.find_element(By.XPATH, f".//label[normalize-space()='{caption}']")
        return self.driver.find_element(By.ID, label.get_attribute("for"))

    def button(self, caption):
        return self.driver.find_element(
            By.XPATH, f"//button[normalize-space()='{caption}' and not(ancestor::*[@hidden])]")

    def group(self, caption, sheet="TabSheet_Analysis"):
        return self.driver.find_element(
            By.XPATH, f"//*[@id='{sheet}']//fieldset[legend[normalize-space()='{caption}']]")

    def state_box(self, group_caption, caption):
        return self.labelled(caption, self.group(group_caption))

    def lines(self, list_id="ComboBox_Warning"):
        """The lines of a list, whether it is folded under its summary or open."""
        return self.js("return Array.from(document.querySelectorAll(arguments[0]),"
                       " (item) => item.textContent)", f"#{list_id} li")

    def classes(self, element_id):
        return set(self.driver.find_element(By.ID, element_id)
                   .get_attribute("class").split())


# wwpass takes its language from the locale: the tests name it, so that a machine set to English
# does not change what the Japanese cases read.
WWPASS_ENVIRONMENT = {**os.environ, "LC_ALL": "C.UTF-8"}


class WwPass:
    """The native command line the page must agree with."""

    def __init__(self, path):
        self.path = path

    def run(self, *args, stdin=None):
        result = subprocess.run([self.path, *args], input=stdin, capture_output=True,
                                text=True, encoding="utf-8", check=False,
                                env=WWPASS_ENVIRONMENT)
        if result.returncode not in (0, 1):
            raise RuntimeError(f"wwpass {' '.join(args)} failed: {result.stderr}")
        return [json.loads(line) for line in result.stdout.splitlines() if line]

    def analyze(self, inputs, *options):
        """One record per input, as the page's analysis gives it: wwpass skips blank lines of
        its standard input, so those are given as arguments; no record of the page's has a
        line of standard input. `options` go before the subcommand (--lang en)."""
        records = self.run(*options, "analyze", "--json",
                           stdin="".join(text + "\n" for text in inputs))
        by_line = {record["line"]: {**record, "line": None} for record in records}
        return [by_line.get(number) or self.run(*options, "analyze", "--json", "--", text)[0]
                for number, text in enumerate(inputs, start=1)]

    def fabricate(self, state):
        args = ["fabricate", "--json", "--encryption", str(state["ENCRYPTION"]),
                "--bullet", str(state["BULLET"])]
        args += [f"{key}={int(value)}" for key, value in state.items()
                 if key not in ("BULLET", "ENCRYPTION")]
        return self.run(*args)[0]
