"""Where a shared link's time goes on the page: the median of each step of its loading.

usage: /usr/bin/python3 bench/web/share_link_profile.py --page build/web/page [--loads 20] [--floor]

Loads the page with a shared link (#p=…) again and again in one browser, the cache off and the
service worker bypassed, as bench/web/page_ratios.py times it, and prints for each mark the page
sets on its way (performance.mark, names starting with "ww-") and for the browser's own
milestones the median milliseconds from the start of navigation, with the median gap from the
step before. With --floor, the floor page of page_ratios.py (the field and the same core) is
loaded in turn with the page and profiled alike, so that each step can be held against the
fastest the core allows. A figure to find what to change, not a target: page_ratios.py holds
those.
"""

import argparse
import pathlib
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "web"))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from page_figures import GzipHandler  # noqa: E402
from page_harness import Browser, PageServer  # noqa: E402
from page_ratios import SHARED_STATE, write_floor  # noqa: E402

# The steps of one load, each as milliseconds from the start of navigation.
STEPS = """
  const navigation = performance.getEntriesByType('navigation')[0];
  const wasm = performance.getEntriesByType('resource')
      .find((entry) => entry.name.endsWith('wwcore.wasm'));
  const steps = {
    'html received': navigation.responseEnd,
    'wasm asked': wasm ? wasm.requestStart : null,
    'wasm first byte': wasm ? wasm.responseStart : null,
    'wasm received': wasm ? wasm.responseEnd : null,
    'dom interactive': navigation.domInteractive,
    'dom content loaded': navigation.domContentLoadedEventEnd,
  };
  for (const paint of performance.getEntriesByType('paint')) {
    steps[paint.name] = paint.startTime;
  }
  for (const mark of performance.getEntriesByType('mark')) {
    if (mark.name.startsWith('ww-')) {
      steps[mark.name] = mark.startTime;
    }
  }
  steps['shown'] = window.wwPage.shownAt;
  return steps;
"""


def print_profile(title, loads):
    names = sorted({name for steps in loads for name, at in steps.items() if at is not None},
                   key=lambda name: statistics.median(
                       steps[name] for steps in loads if steps.get(name) is not None))
    print(title)
    previous = None
    for name in names:
        at = statistics.median(steps[name] for steps in loads if steps.get(name) is not None)
        gap = "" if previous is None else "  +{:.1f}".format(statistics.median(
            steps[name] - steps[previous] for steps in loads
            if steps.get(name) is not None and steps.get(previous) is not None))
        print(f"  {name:28} {at:7.1f}{gap}")
        previous = name


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True, type=pathlib.Path)
    parser.add_argument("--loads", type=int, default=20)
    parser.add_argument("--floor", action="store_true",
                        help="profile the floor page too, loaded in turn with the page")
    args = parser.parse_args()
    page = args.page.resolve()
    loader = page.parent / "web" / "wwcore.js"
    if not (page / "index.html").is_file():
        sys.exit(f"{page / 'index.html'} is missing: build the page first")
    if args.floor and not loader.is_file():
        sys.exit(f"{loader} is missing: build the page first")

    with tempfile.TemporaryDirectory() as work:
        served = pathlib.Path(work)
        shutil.copytree(page, served / "page")
        pages = {"page": "page/index.html"}
        if args.floor:
            write_floor(page, loader, served / "floor")
            pages["floor"] = "floor/index.html"
        with PageServer(served, GzipHandler) as server:
            root = server.url.removesuffix("index.html")
            browser = Browser(390, 844)
            try:
                browser.open(root + pages["page"])
                password, _ = browser.js(SHARED_STATE)
                driver = browser.driver
                driver.execute_cdp_cmd("Network.enable", {})
                driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
                driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
                loads = {name: [] for name in pages}
                for load in range(args.loads + 2):
                    for name, path in pages.items():
                        driver.get("about:blank")
                        browser.open(root + path + "#p=" + password)
                        if load >= 2:  # the first two warm the browser up
                            loads[name].append(browser.js(STEPS))
            finally:
                browser.close()

    for name in pages:
        print_profile(f"{name}: #p={password}, {args.loads} loads, cache off, service worker "
                      f"bypassed (median ms from navigation; gap to the step before)", loads[name])
    return 0


if __name__ == "__main__":
    sys.exit(main())
