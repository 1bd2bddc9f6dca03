"""Figures of the page's reader of photos in headless Chromium.

usage: /usr/bin/python3 bench/web/reader_figures.py --page build/web/page
           --samples build/release/tools/reader/ww_screen_samples [--count 8] [--rounds 3]
           [--levels screenshot,photo4,photo3,photo2.2] [--nice -10]

- size: the reader's files as a static host sends them compressed (gzip -9, brotli -q 11 when
  the brotli program is there), each and together; the page fetches them only when a player
  asks to read a photo.
- time per picture at 4x CPU throttling (Emulation.setCPUThrottlingRate), by level of the
  screens ww_screen_samples draws: the photo decoded, brought to 1400 pixels and read, median,
  90th percentile and slowest. DevTools throttles a page's main thread but not its workers, so
  this is the reader's engine (the same code the worker runs) called on the page's own thread;
  the worker's own clock, unthrottled, is given beside it.
- the main thread during a read through the page (the worker, 4x throttling of the main
  thread): the longest task the browser reports (PerformanceObserver 'longtask', 50 ms and
  more) and the longest gap between two turns of a message loop, which sees shorter blocks too.
- the first photo of a visit, from the button's tap to the reading shown, the reader's files
  fetched and compiled on the way (4x throttling of the main thread).
"""

import argparse
import base64
import gzip
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "web"))
from page_harness import Browser, PageServer, process_tree  # noqa: E402

READER_FILES = ("wwreader.wasm", "wwreader-worker.js", "wwreader-ui.js")

# Installed before the page's scripts: the long tasks, and a message loop that notes the
# longest wait between two of its turns while `window.wwWatch` is on.
WATCH_MAIN_THREAD = """
window.wwLongTasks = [];
new PerformanceObserver((list) => {
  for (const entry of list.getEntries()) window.wwLongTasks.push(entry.duration);
}).observe({type: 'longtask', buffered: true});
window.wwWatch = {on: false, gap: 0, last: 0};
const channel = new MessageChannel();
channel.port1.onmessage = () => {
  const now = performance.now();
  if (window.wwWatch.on) {
    window.wwWatch.gap = Math.max(window.wwWatch.gap, now - window.wwWatch.last);
    window.wwWatch.last = now;
    channel.port2.postMessage(0);
  }
};
window.wwStartWatch = () => {
  window.wwLongTasks = [];
  Object.assign(window.wwWatch, {on: true, gap: 0, last: performance.now()});
  channel.port2.postMessage(0);
};
"""

# The engine of the reader loaded into the page itself (as a page opened from the disk does).
LOAD_ENGINE = """
const done = arguments[arguments.length - 1];
const script = document.createElement('script');
script.src = 'wwreader-worker.js';
script.onload = () => done(true);
document.head.append(script);
"""

READ_IN_PAGE = """
const done = arguments[arguments.length - 1];
const bytes = Uint8Array.from(atob(arguments[0]), (c) => c.charCodeAt(0));
const file = new File([bytes], 'screen.png', {type: 'image/png'});
const began = performance.now();
window.wwReaderEngine.handle({id: 1, type: 'read', file}).then(({reply}) => done({
  ok: reply.ok, found: reply.ok && reply.reading.found, ms: performance.now() - began,
  read: reply.readMs, decode: reply.decodeMs,
  first: reply.ok && reply.reading.candidates.length > 0 ?
    reply.reading.candidates[0].password : null}));
"""


def compressed(data):
    row = {"raw": len(data), "gzip": len(gzip.compress(data, 9))}
    if shutil.which("brotli"):
        row["brotli"] = len(subprocess.run(["brotli", "-c", "-q", "11"], input=data,
                                           capture_output=True, check=True).stdout)
    return row


def size_lines(page):
    rows = {name: compressed((page / name).read_bytes()) for name in READER_FILES}
    total = {key: sum(row[key] for row in rows.values()) for key in next(iter(rows.values()))}
    lines = []
    for name, row in [*rows.items(), ("total", total)]:
        lines.append(f"size {name}: {row['raw']} bytes, gzip {row['gzip']}" +
                     (f", brotli {row['brotli']}" if "brotli" in row else ""))
    return lines


def screens(samples, folder, level, count):
    out = pathlib.Path(folder) / level
    subprocess.run([samples, str(out), "--level", level, "--count", str(count), "--seed", "21"],
                   check=True, capture_output=True)
    rows = (out / "truth.tsv").read_text(encoding="utf-8").splitlines()
    header = rows[0].split("\t")
    return [(out / row["file"], row["password"])
            for row in (dict(zip(header, line.split("\t"))) for line in rows[1:])]


def spread(values):
    ordered = sorted(values)
    ninetieth = ordered[min(len(ordered) - 1, int(0.9 * len(ordered)))]
    return (f"median {statistics.median(ordered):.0f} ms, 90th {ninetieth:.0f}, "
            f"slowest {ordered[-1]:.0f} ({len(ordered)} readings)")


def choose(browser, path):
    """A photo through the button and the file chooser, as a player gives one."""
    driver = browser.driver
    driver.execute_cdp_cmd("Page.setInterceptFileChooserDialog", {"enabled": True})
    browser.js("window.wwReaderUi && (window.wwReaderUi.times = null);"
               "document.getElementById('Button_ReadPhoto').click();")
    document = driver.execute_cdp_cmd("DOM.getDocument", {})
    node = driver.execute_cdp_cmd("DOM.querySelector", {
        "nodeId": document["root"]["nodeId"], "selector": "#Photo_File"})
    driver.execute_cdp_cmd("DOM.setFileInputFiles", {"nodeId": node["nodeId"],
                                                     "files": [str(path)]})


def wait_shown(browser):
    """Until the panel shows all of the reading (it draws the candidates a task later)."""
    browser.wait(lambda d: d.execute_script(
        "return !!(window.wwReaderUi && window.wwReaderUi.times) &&"
        " document.getElementById('Reader').dataset.settled === 'true'"), timeout=120)


def engine_times(url, levels, rounds):
    """Per level, the milliseconds of each reading by the engine on the page's thread at 4x."""
    browser = Browser(1024, 900)
    try:
        browser.open(url)
        browser.driver.execute_async_script(LOAD_ENGINE)
        browser.driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 4})
        result = {}
        for level, shots in levels.items():
            times, right, found = [], 0, 0
            for _ in range(rounds):
                for path, password in shots:
                    data = base64.b64encode(path.read_bytes()).decode()
                    reading = browser.driver.execute_async_script(READ_IN_PAGE, data)
                    times.append(reading["ms"])
                    found += bool(reading["found"])
                    right += reading["first"] == password
            result[level] = (times, found / len(times), right / len(times))
        return result
    finally:
        browser.close()


def page_figures(url, levels):
    """Reads every screen through the page (the worker): the worker's own times, the main
    thread's longest task and longest gap, and the first photo of a visit."""
    browser = Browser(1024, 900)
    try:
        browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                       {"source": WATCH_MAIN_THREAD})
        browser.open(url)
        browser.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "navigator.serviceWorker.ready.then(() => done(true));")
        browser.driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 4})
        first_path = next(iter(levels.values()))[0][0]
        browser.js("window.wwStartWatch(); window.wwTapAt = performance.now();")
        choose(browser, first_path)
        wait_shown(browser)
        first = browser.js("return performance.now() - window.wwTapAt")
        worker, longest_task, longest_gap = {}, 0.0, 0.0
        for level, shots in levels.items():
            worker[level] = []
            for path, _ in shots:
                browser.js("window.wwStartWatch()")
                choose(browser, path)
                wait_shown(browser)
                times = browser.js("window.wwWatch.on = false; return window.wwReaderUi.times")
                worker[level].append(times["decodeMs"] + times["readMs"])
                longest_task = max([longest_task, *browser.js("return window.wwLongTasks")])
                longest_gap = max(longest_gap, browser.js("return window.wwWatch.gap"))
        return first, worker, longest_task, longest_gap
    finally:
        browser.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True, type=pathlib.Path)
    parser.add_argument("--samples", required=True, help="the reader's lab's ww_screen_samples")
    parser.add_argument("--count", type=int, default=8, help="screens per level")
    parser.add_argument("--rounds", type=int, default=3, help="readings of each screen at 4x")
    parser.add_argument("--levels", default="screenshot,photo4,photo3,photo2.2")
    parser.add_argument("--nice", type=int)
    args = parser.parse_args()
    if args.nice is not None:
        os.setpriority(os.PRIO_PROCESS, 0, args.nice)
    for line in size_lines(args.page):
        print(line)
    with tempfile.TemporaryDirectory(prefix="wwreader-figures-") as folder:
        levels = {level: screens(args.samples, folder, level, args.count)
                  for level in args.levels.split(",")}
        with PageServer(args.page) as server:
            if args.nice is not None:
                for pid in process_tree(os.getpid()):
                    try:
                        os.setpriority(os.PRIO_PROCESS, pid, args.nice)
                    except OSError:
                        pass
            started = time.monotonic()
            for level, (times, found, right) in engine_times(server.url, levels,
                                                             args.rounds).items():
                print(f"read at 4x CPU, {level}: {spread(times)}; letters found in "
                      f"{100 * found:.0f} %, true password first in {100 * right:.0f} %")
            first, worker, longest_task, longest_gap = page_figures(server.url, levels)
            for level, times in worker.items():
                print(f"read in the worker (unthrottled), {level}: {spread(times)}")
            print(f"first photo of a visit, tap to reading shown (reader fetched and "
                  f"compiled, main thread at 4x): {first:.0f} ms")
            print(f"main thread during the readings (4x): longest task "
                  f"{longest_task:.0f} ms (0: none of 50 ms or more), longest gap between "
                  f"two turns of a message loop {longest_gap:.0f} ms")
            print(f"({time.monotonic() - started:.0f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
