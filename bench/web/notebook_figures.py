"""Opening the password notebook with many entries, in headless Chromium, unthrottled.

usage: /usr/bin/python3 bench/web/notebook_figures.py --page build/web/page [--entries 500]
           [--runs 15]

The entries are imported as a player would import an exported file, into a browser profile
of this run's own; the figure is the median time from the tap on the tab to the list laid out
(every entry analysed by the core for its summary and mark), each the first opening after a
fresh load of the page, over --runs loads.
"""

import argparse
import pathlib
import statistics
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "web"))
from page_harness import Browser, PageServer  # noqa: E402

BASE = "ツソアタイツアヤアタエツツソ"
DIGITS = "アイウエオカキクケコ"


def password(i):
    """A different password for each i below 1000, fitting or not, as a notebook holds both."""
    letters = list(BASE)
    for place, position in enumerate((0, 2, 4)):
        letters[position] = DIGITS[i // 10 ** place % 10]
    return "".join(letters)


def export_text(entries):
    lines = ["# notebook for the figure"]
    for i in range(entries):
        lines.append(f"{password(i)}\tセーブ {i + 1}\t"
                     f"2026-01-01T00:{i // 60 % 60:02d}:{i % 60:02d}Z")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--entries", type=int, default=500)
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()
    with PageServer(args.page) as server:
        browser = Browser(390, 844)
        try:
            browser.open(server.url)
            browser.js("window.wwPage.notebookImport(arguments[0])", export_text(args.entries))
            times = []
            for _ in range(args.runs):
                browser.open(server.url)  # a fresh page reads the notebook from storage
                times.append(browser.js("""
                    const start = performance.now();
                    document.getElementById('Tab_Notebook').click();
                    const list = document.getElementById('Notebook_List');
                    void list.getBoundingClientRect().height;  // laid out, not only built
                    if (list.children.length !== arguments[0]) throw new Error('not all listed');
                    return performance.now() - start;""", args.entries))
        finally:
            browser.close()
    print(f"opening the notebook with {args.entries} entries: median "
          f"{statistics.median(times):.1f} ms (min {min(times):.1f}, max {max(times):.1f}, "
          f"{args.runs} fresh loads)")


if __name__ == "__main__":
    main()
