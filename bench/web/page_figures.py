"""Figures of the web edition in headless Chromium, medians of several runs.

usage: /usr/bin/python3 bench/web/page_figures.py --page build/web/page
           [--runs 15] [--screenshots FOLDER] [--nice -10]

On a machine busy with other work, --nice gives this script's server and the browser it starts
that priority (root only for negative values), which approximates a machine of its own.

- share link: from the start of navigation (performance.now() = 0) to the analysed state shown
  by a password in the address, on fresh loads with the browser cache off and on (the service
  worker bypassed), and served by the service worker;
- throttled (4x CPU and the developer tools' "3G" link: 562.5 ms latency, 1.44 Mbit/s down,
  675 kbit/s up; files sent gzip-compressed), each load in a browser profile of its own: on a first visit, when the password field is on the screen and
  takes typing, and when a shared link's state shows; on a repeat visit served by the service
  worker, when a shared link's state shows;
- size: the page's files as a static host sends them compressed (gzip -9, brotli if present);
- one analysis: what a keystroke would cost, the core call alone and the whole ↓解析 path;
- the count of all 14-letter patterns; a repair with two edits.
"""

import argparse
import email.utils
import gzip
import os
import pathlib
import shutil
import statistics
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "web"))
from page_harness import Browser, PageServer, _QuietHandler, process_tree  # noqa: E402

SHARED = "アイウエオカキクケコサシスセ"  # replaced by a fabricated password at run time

# A 3G link as Chromium's developer tools throttle to it ("3G", once "Fast 3G"): latency in ms,
# throughput in bytes per second.
SLOW_LINK = {"offline": False, "latency": 562.5, "downloadThroughput": 1.6e6 / 8 * 0.9,
             "uploadThroughput": 750e3 / 8 * 0.9}


class GzipHandler(_QuietHandler):
    """Sends files gzip-compressed to a browser that asks for it, as a static host does."""

    compressed = {}
    sent = 0  # bytes of bodies sent, over all requests

    def do_GET(self):  # noqa: N802 - the base class's name
        path = pathlib.Path(self.translate_path(self.path))
        if path.is_dir():
            path = path / "index.html"
        if "gzip" not in self.headers.get("Accept-Encoding", "") or not path.is_file():
            if path.is_file():
                GzipHandler.sent += path.stat().st_size
            super().do_GET()
            return
        modified = email.utils.formatdate(path.stat().st_mtime, usegmt=True)
        if self.headers.get("If-Modified-Since") == modified:
            self.send_response(304)
            self.end_headers()
            return
        body = self.compressed.get(path)
        if body is None:
            body = self.compressed[path] = gzip.compress(path.read_bytes(), 9)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(str(path)))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Last-Modified", modified)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
        GzipHandler.sent += len(body)

# Notes, by the page's own clock, when the password field is first laid out on the screen and
# enabled, so that a tap or a key reaches it.
FIELD_SHOWN = """
(() => {
  const look = () => {
    const field = document.getElementById('Edit_Password');
    if (field && !field.disabled && field.getBoundingClientRect().height > 0) {
      window.wwFieldShownAt = performance.now();
    } else {
      requestAnimationFrame(look);
    }
  };
  requestAnimationFrame(look);
})();
"""


def renice_tree(root_pid, niceness):
    """Gives a process and all its descendants the niceness."""
    for pid in process_tree(root_pid):
        try:
            os.setpriority(os.PRIO_PROCESS, pid, niceness)
        except OSError:
            pass


def compressed_sizes(folder):
    rows = []
    # wwcore-wasm.js and wwreader-wasm.js are read only by a page opened from the disk; a host
    # never sends them.
    for path in sorted(p for p in pathlib.Path(folder).iterdir()
                       if p.is_file() and p.name not in ("wwcore-wasm.js", "wwreader-wasm.js")):
        data = path.read_bytes()
        row = {"file": path.name, "raw": len(data), "gzip": len(gzip.compress(data, 9))}
        if shutil.which("brotli"):
            row["brotli"] = len(subprocess.run(["brotli", "-c", "-q", "11"], input=data,
                                               capture_output=True, check=True).stdout)
        rows.append(row)
    return rows


def time_in_page(browser, expression, runs, batch=1):
    """Median milliseconds of one `expression` (JavaScript) by the page's own clock, over `runs`
    samples of `batch` evaluations each (the clock counts in steps of 0.1 ms)."""
    return browser.js(f"""
        const times = [];
        for (let i = 0; i < {runs}; ++i) {{
          const start = performance.now();
          for (let j = 0; j < {batch}; ++j) {{
            {expression};
          }}
          times.push((performance.now() - start) / {batch});
        }}
        times.sort((a, b) => a - b);
        return times[Math.floor(times.length / 2)];""")


def throttle(browser):
    browser.driver.execute_cdp_cmd("Network.enable", {})
    browser.driver.execute_cdp_cmd("Network.emulateNetworkConditions", SLOW_LINK)
    browser.driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 4})


def throttled_figures(url, password, runs):
    """Medians of first visits (each in a profile of its own) and of repeat visits."""
    field, first, repeat, sent = [], [], [], []
    for _ in range(runs):
        browser = Browser(390, 844)
        try:
            browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                           {"source": FIELD_SHOWN})
            throttle(browser)
            GzipHandler.sent = 0
            browser.open(url + "#p=" + password)
            field.append(browser.js("return window.wwFieldShownAt"))
            first.append(browser.js("return window.wwPage.shownAt"))
            browser.driver.execute_async_script(
                "const done = arguments[arguments.length - 1];"
                "navigator.serviceWorker.ready.then(() => done(true));")
            sent.append(GzipHandler.sent)
            browser.driver.get("about:blank")
            browser.open(url + "#p=" + password)
            assert browser.js("return navigator.serviceWorker.controller !== null")
            repeat.append(browser.js("return window.wwPage.shownAt"))
        finally:
            browser.close()

    def line(values):
        return (f"median {statistics.median(values):.0f} ms (min {min(values):.0f}, "
                f"max {max(values):.0f}, {runs} loads)")
    print(f"throttled first visit, password field shown and taking typing: {line(field)}")
    print(f"throttled first visit, share link to state shown: {line(first)}")
    print(f"throttled repeat visit (service worker), share link to state shown: {line(repeat)}")
    print(f"first visit, bytes sent by the server until the service worker is ready: "
          f"median {statistics.median(sent)} (gzip where the browser asks for it)")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--screenshots")
    parser.add_argument("--nice", type=int)
    args = parser.parse_args()
    if args.nice is not None:
        os.setpriority(os.PRIO_PROCESS, 0, args.nice)

    everything = compressed_sizes(args.page)
    # The reader's files are sent only when a player asks to read a photo; reader_figures.py
    # gives their sizes.
    sizes = [r for r in everything if not r["file"].startswith("wwreader")]
    for row in sizes:
        print(f"size {row['file']}: {row['raw']} bytes, gzip {row['gzip']}" +
              (f", brotli {row['brotli']}" if "brotli" in row else ""))
    print(f"size total: {sum(r['raw'] for r in sizes)} bytes, "
          f"gzip {sum(r['gzip'] for r in sizes)}" +
          (f", brotli {sum(r['brotli'] for r in sizes)}" if "brotli" in sizes[0] else ""))
    critical = [r for r in sizes if r["file"] in ("index.html", "wwcore.wasm")]
    print(f"size before a shared link shows (index.html, wwcore.wasm): gzip "
          f"{sum(r['gzip'] for r in critical)}")

    with PageServer(args.page, GzipHandler) as server:
        browser = Browser(1024, 900)
        try:
            browser.open(server.url)
            if args.nice is not None:
                renice_tree(browser.driver.service.process.pid, args.nice)
            password = browser.js("""
                document.getElementById('ComboBox_Encryption').value = '2';
                for (const key of ['KEY_GOEMON', 'PARTY_KONAMIMAN', 'PARTY_KONAMILADY',
                                   'PARTY_GOEMON', 'WEAPON_GOEMON', 'RICE_BALL']) {
                  document.getElementById(key).checked = true;
                }
                return window.wwPage.fabricate().password;""")

            browser.driver.execute_cdp_cmd("Network.enable", {})
            browser.driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
            for cache in ("off", "on", "worker"):
                if cache == "worker":
                    browser.driver.execute_cdp_cmd("Network.setBypassServiceWorker",
                                                   {"bypass": False})
                    browser.driver.execute_async_script(
                        "const done = arguments[arguments.length - 1];"
                        "navigator.serviceWorker.ready.then(() => done(true));")
                browser.driver.execute_cdp_cmd("Network.setCacheDisabled",
                                               {"cacheDisabled": cache == "off"})
                shown = []
                for _ in range(args.runs):
                    browser.driver.get("about:blank")
                    browser.open(server.url + "#p=" + password)
                    shown.append(browser.js("return window.wwPage.shownAt"))
                    assert browser.js("return document.getElementById('KEY_GOEMON').checked")
                print(f"share link to state shown, {'served by the service worker' if cache == 'worker' else 'browser cache ' + cache}: median "
                      f"{statistics.median(shown):.1f} ms (min {min(shown):.1f}, "
                      f"max {max(shown):.1f}, {args.runs} loads)")

            runs = 21
            typed = password[:9]
            print("one analysis, core call (fold, analyse, JSON) of a full password: "
                  f"{time_in_page(browser, f'window.wwPage.analysisOf({password!r})', runs, 50):.3f} ms")
            print("one analysis, core call of a half-typed password: "
                  f"{time_in_page(browser, f'window.wwPage.analysisOf({typed!r})', runs, 50):.3f} ms")
            print("one analysis through the page (fold, analyse, boxes, lines, colours): "
                  f"{time_in_page(browser, f'window.wwPage.loadPassword({password!r})', runs, 20):.3f}"
                  " ms")
            print("one analysis through the page of a half-typed password, repair included: "
                  f"{time_in_page(browser, f'window.wwPage.loadPassword({typed!r})', runs, 5):.3f}"
                  " ms")
            count = time_in_page(
                browser, "window.wwPage.core.searchCount('？？？？？？？？？？？？？？', '{}')", 5)
            print(f"count of 14 free letters: {count:.1f} ms")
            misread = password[:3] + password[4] + password[3] + password[5:12] + "ア" + password[13]
            repair = time_in_page(browser, f"window.wwPage.core.repair({misread!r}, 2, 10)", 21)
            print(f"repair with two edits ({misread}): {repair:.1f} ms")
        finally:
            browser.close()

        throttled_figures(server.url, password, max(3, args.runs // 3))

        if args.screenshots:
            folder = pathlib.Path(args.screenshots)
            folder.mkdir(parents=True, exist_ok=True)
            for name, width in (("phone", 390), ("desktop", 1280)):
                shot = Browser(width, 900)
                try:
                    shot.open(server.url + "#p=" + misread)
                    height = shot.js("return document.documentElement.scrollHeight")
                    shot.driver.set_window_size(width, height + 140)
                    shot.driver.save_screenshot(str(folder / f"page-{name}.png"))
                    shot.js("document.getElementById('Tab_PlayOnWords').click();"
                            "document.querySelector('details.filters').open = true;"
                            "window.wwPage.runSearch();")
                    height = shot.js("return document.documentElement.scrollHeight")
                    shot.driver.set_window_size(width, height + 140)
                    shot.driver.save_screenshot(str(folder / f"search-{name}.png"))
                finally:
                    shot.close()
            print(f"screenshots in {folder}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
