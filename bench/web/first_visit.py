"""What a first visit costs: the bytes sent to a new browser profile until the page's service
worker is ready, gzip-compressed as a static host sends them, file by file.

usage: /usr/bin/python3 bench/web/first_visit.py --page build/web/page
           [--start 656ed94 | --start-page FOLDER]

The same count as page_ratios.py's first visit, without its timed rounds: this page, and a
starting page for comparison (the page of an earlier commit built here from git into a temporary
folder and removed afterwards, or a page folder built already). Target: under 160 KB.
"""

import argparse
import collections
import pathlib
import shutil
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from page_ratios import (SHARED_STATE, TARGET_FIRST_VISIT_BYTES, WORKER_READY,  # noqa: E402
                         build_start_page, first_visit_bytes, verdict)
from page_figures import GzipHandler  # noqa: E402
from page_harness import Browser, PageServer  # noqa: E402


class CountingHandler(GzipHandler):
    """The gzip server, keeping what each path was sent: the length of each body it sends (the
    requests come at once, so the total's growth around one of them says nothing)."""

    by_path = collections.Counter()

    def send_header(self, keyword, value):
        if keyword == "Content-Length" and self.command == "GET":
            CountingHandler.by_path[self.path.split("?")[0]] += int(value)
        super().send_header(keyword, value)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True, type=pathlib.Path)
    group = parser.add_mutually_exclusive_group()
    group.add_argument("--start")
    group.add_argument("--start-page", type=pathlib.Path)
    parser.add_argument("--build-nice", type=int, default=10)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="wwpage-first-visit-") as temporary:
        work = pathlib.Path(temporary)
        pages = {"page": args.page.resolve()}
        if args.start_page is not None:
            pages["start"] = args.start_page.resolve()
        elif args.start is not None:
            pages["start"] = build_start_page(args.start, work, args.build_nice)
        served = work / "served"
        served.mkdir()
        for name, folder in pages.items():
            shutil.copytree(folder, served / name)
        with PageServer(served, CountingHandler) as server:
            root = server.url.removesuffix("index.html")
            browser = Browser(390, 844)
            try:
                browser.open(f"{root}page/index.html")
                password, _ = browser.js(SHARED_STATE)
                browser.driver.execute_async_script(WORKER_READY)
            finally:
                browser.close()
            for name, folder in pages.items():
                CountingHandler.by_path.clear()
                sent = first_visit_bytes(f"{root}{name}/index.html", password)
                print(f"{name} ({folder}): {sent} bytes until the service worker is ready "
                      f"(target under {TARGET_FIRST_VISIT_BYTES}: "
                      f"{verdict(sent < TARGET_FIRST_VISIT_BYTES)})")
                for path, count in CountingHandler.by_path.most_common():
                    print(f"  {count:>7}  {path.removeprefix('/' + name + '/')}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
