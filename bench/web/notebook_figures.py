"""A large password notebook in headless Chromium, unthrottled: opening its tab, and confirming
the import that filled it.

usage: /usr/bin/python3 bench/web/notebook_figures.py --page build/web/page [--entries 30000]
           [--runs 15] [--imports 5] [--plain]

The entries are imported as a player would import an exported file, into a browser profile of
this run's own. Opening: the median time from the tap on the tab to the list laid out (what the
tab draws first, each entry with what the core says of its password), each the first opening
after a fresh load of the page, over --runs loads; and the same when another tab of the page has
just changed the notebook, so that this one reads and checks it afresh as the tab opens (the
storage event and the tap in one task). Confirming: the median time from the tap on
the preview's import button to the list laid out with the entries added, over --imports imports
into an empty notebook. With --plain the file is a plain list of passwords, one a line, each of
which the page names by its state.
"""

import argparse
import pathlib
import statistics
import sys
import tempfile

from selenium.webdriver.common.by import By

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "web"))
from page_harness import Browser, PageServer  # noqa: E402

BASE = "ツソアタイツアヤアタエツツソ"
DIGITS = "アイウエオカキクケコ"
POSITIONS = (0, 2, 4, 6, 8)


def password(i):
    """A different password for each i below 100,000, fitting or not, as a notebook holds
    both."""
    letters = list(BASE)
    for place, position in enumerate(POSITIONS):
        letters[position] = DIGITS[i // 10 ** place % 10]
    return "".join(letters)


def plain_list(entries):
    return "".join(password(i) + "\n" for i in range(entries))


def export_text(entries):
    lines = ["# notebook for the figure"]
    for i in range(entries):
        lines.append(f"{password(i)}\tセーブ {i + 1}\t"
                     f"2026-01-01T{i // 3600 % 24:02d}:{i // 60 % 60:02d}:{i % 60:02d}Z")
    return "\n".join(lines) + "\n"


# The list laid out, not only built; every entry is listed, drawn or counted in the list's
# aria-setsize, which tells a screen reader the entries not drawn yet.
LAID_OUT = """
    const list = document.getElementById('Notebook_List');
    void list.getBoundingClientRect().height;
    const first = list.firstElementChild;
    const listed = first && first.hasAttribute('aria-setsize') ?
        Number(first.getAttribute('aria-setsize')) : list.children.length;
    if (listed !== arguments[0]) throw new Error(`${listed} listed, not ${arguments[0]}`);
"""


CHANGED_ELSEWHERE = """
    window.dispatchEvent(new StorageEvent('storage', {key: 'wwanalyzer.notebook'}));"""


def opening_times(browser, url, entries, runs, changed_elsewhere=False):
    times = []
    for _ in range(runs):
        browser.open(url)  # a fresh page reads the notebook from storage
        times.append(browser.js("""
            const start = performance.now();""" + (CHANGED_ELSEWHERE if changed_elsewhere else "") +
                                """
            document.getElementById('Tab_Notebook').click();""" + LAID_OUT + """
            return performance.now() - start;""", entries))
    return times


def confirming_times(browser, url, file, entries, imports):
    times = []
    for _ in range(imports):
        browser.js("localStorage.clear()")
        browser.open(url)
        browser.driver.find_element(By.ID, "Tab_Notebook").click()
        browser.driver.find_element(By.ID, "Notebook_Import").send_keys(str(file))
        browser.wait(lambda d: d.execute_script(
            "return !document.getElementById('Notebook_Preview').hidden"), timeout=120)
        times.append(browser.js("""
            const start = performance.now();
            document.getElementById('Button_NotebookImportConfirm').click();""" + LAID_OUT + """
            return performance.now() - start;""", entries))
    return times


def summary(times):
    return (f"median {statistics.median(times):.1f} ms (min {min(times):.1f}, "
            f"max {max(times):.1f})")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--entries", type=int, default=30000)
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--imports", type=int, default=5)
    parser.add_argument("--plain", action="store_true", help="import a plain list of passwords")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="wwnotebook-figures-") as folder, \
            PageServer(args.page) as server:
        file = pathlib.Path(folder) / "notebook.txt"
        file.write_text((plain_list if args.plain else export_text)(args.entries),
                        encoding="utf-8")
        browser = Browser(390, 844)
        try:
            confirming = confirming_times(browser, server.url, file, args.entries, args.imports)
            opening = opening_times(browser, server.url, args.entries, args.runs)
            afresh = opening_times(browser, server.url, args.entries, args.runs, True)
        finally:
            browser.close()
    kind = "passwords alone" if args.plain else "entries"
    print(f"confirming an import of {args.entries} {kind}: {summary(confirming)}, "
          f"{args.imports} imports")
    print(f"opening the notebook with {args.entries} {kind}: {summary(opening)}, "
          f"{args.runs} fresh loads")
    print(f"opening it just after another tab changed it: {summary(afresh)}, "
          f"{args.runs} fresh loads")


if __name__ == "__main__":
    main()
