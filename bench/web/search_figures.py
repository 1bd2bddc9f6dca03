"""How long the page's 語呂合わせ takes, and how long it holds the page, in headless Chromium.

usage: /usr/bin/python3 bench/web/search_figures.py --page build/web/page
           [--runs 5] [--words ア ナナ ...] [--nice -10]

For each word, searched anywhere on a page whose search has already run once (so that its
worker is there, as for every search but a visit's first), by the page's own clock:

- time to result: from the click on 検索 to the count and the first page of matches shown;
- longest main-thread task while it ran (PerformanceObserver 'longtask', which reports tasks of
  over 50 ms; "-" for none);

and once: the first search of a visit (its worker fetched and started),
and the language switch over a shown search of ナナ (from the click on English to the page
shown again, with its longest task). Printed: the median of --runs fresh pages for each.
Targets: the worst word of 1 to 5 letters at most 200 ms, no main-thread task over 50 ms during
any search, the language switch at most 20 ms.

A page whose search runs on its main thread (an earlier build) is timed alike: its click
returns with the answer shown, and its task is the whole search.
"""

import argparse
import os
import pathlib
import statistics
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "web"))
from page_harness import Browser, PageServer, process_tree  # noqa: E402

# The words the figures name, and words whose placements overlap the most (a letter repeated,
# or a pair), which the count's inclusion and exclusion over placements finds hardest.
WORDS = ["ア", "ナナ", "ナナナ", "ヘホヘホ", "コナミ", "ナナナナ", "ナナナナナ", "ナ？ナ", "ヘホヘホヘ"]

# Starts the page's longest-task record; runs `act` (a script's text) and answers when the
# search list is no longer busy: {ms, longest}.
TIMED = """
const done = arguments[arguments.length - 1];
const act = new Function(arguments[0]);
window.wwLongest = 0;
if (!window.wwObserving) {
  window.wwObserving = true;
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      window.wwLongest = Math.max(window.wwLongest, entry.duration);
    }
  }).observe({type: 'longtask'});
}
const list = document.getElementById('Search_List');
const began = performance.now();
const finish = () => {
  // A task that ended the search is reported after it: one frame later.
  requestAnimationFrame(() => setTimeout(() => done({ms: shownAt - began,
    longest: window.wwLongest}), 0));
};
let shownAt = 0;
const observer = new MutationObserver(() => {
  if (list.getAttribute('aria-busy') !== 'true') {
    shownAt = performance.now();
    observer.disconnect();
    finish();
  }
});
observer.observe(list, {attributes: true, attributeFilter: ['aria-busy']});
act();
if (list.getAttribute('aria-busy') !== 'true') {
  // Answered on the page's own thread, within the click.
  shownAt = performance.now();
  observer.disconnect();
  finish();
}
"""


def search_script(word, anywhere=True):
    place = "Radio_Anywhere" if anywhere else "Radio_AtPosition"
    return (f"document.getElementById('{place}').checked = true;"
            f"document.getElementById('Edit_Pattern').value = {word!r};"
            "document.getElementById('Button_Search').click();")


def timed(browser, script):
    browser.driver.set_script_timeout(120)
    return browser.driver.execute_async_script(TIMED, script)


def fresh_page(browser, url):
    browser.open(url)
    browser.js("document.getElementById('Tab_PlayOnWords').click()")


def one_run(browser, url, words):
    """The figures of one fresh page: {name: {ms, longest}}."""
    fresh_page(browser, url)
    # At its position, so that no word's count is kept from it.
    figures = {"first search (ア at 1)": timed(browser, search_script("ア", anywhere=False))}
    for word in words:
        figures[word] = timed(browser, search_script(word))
    timed(browser, search_script("ナナ"))
    language = browser.js("return document.documentElement.lang")
    other = "English" if language == "ja" else "日本語"
    figures["language switch over ナナ"] = timed(browser, (
        "[...document.querySelectorAll('button')].find((b) => b.textContent.trim() === "
        f"{other!r}).click();"))
    return figures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True, type=pathlib.Path)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--words", nargs="+", default=WORDS)
    parser.add_argument("--nice", type=int, help="niceness of the measuring")
    args = parser.parse_args()
    if args.nice is not None:
        os.setpriority(os.PRIO_PROCESS, 0, args.nice)
    runs = []
    with PageServer(args.page) as server:
        browser = Browser()
        try:
            if args.nice is not None:
                for pid in process_tree(browser.driver.service.process.pid):
                    os.setpriority(os.PRIO_PROCESS, pid, args.nice)
            for _ in range(args.runs):
                runs.append(one_run(browser, server.url, args.words))
        finally:
            browser.close()
    print(f"{'':28} {'time to result':>15} {'longest task':>13}   (medians of {args.runs} pages)")
    for name in runs[0]:
        ms = statistics.median(run[name]["ms"] for run in runs)
        longest = statistics.median(run[name]["longest"] for run in runs)
        shown = f"{longest:10.0f} ms" if longest > 0 else f"{'-':>13}"
        print(f"{name:28} {ms:12.1f} ms {shown}")
    worst = max(statistics.median(run[w]["ms"] for run in runs) for w in args.words
                if len(w) <= 5)
    longest = max(run[name]["longest"] for run in runs for name in run)
    print(f"worst word of 1-5 letters: {worst:.1f} ms (target 200 ms); longest main-thread task "
          f"in any search: {longest:.0f} ms (target: none over 50 ms)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
