"""How fast the page shows a shared link, as ratios measured side by side in one browser run.

usage: /usr/bin/python3 bench/web/page_ratios.py --page build/web/page
           [--loader build/web/web/wwcore.js] [--start 5d96435 | --start-page FOLDER]
           [--rounds 40] [--nice -10] [--build-nice 10]

Absolute browser times on a shared machine move twofold from day to day; a ratio of two pages
loaded in turn by one browser does not. Three pages are served from one folder and loaded in
turn, round after round (the order rotating, so that none always comes first), with a shared
link (#p=…), the browser cache off and the service worker bypassed:

- this page (--page);
- the starting page: the page of an earlier commit (--start), built here from git into a
  temporary folder (git archive, cmake --preset web) and removed afterwards; or a page folder
  built already (--start-page);
- the floor: a page generated here that holds only the password field and analyses the link
  with the same core (this page's wwcore.wasm and the loader emscripten wrote for it, --loader),
  loaded the fastest way the page could be: the core's download preloaded from the head and
  compiled as it arrives.

Each load is timed by the page's own clock, from the start of navigation to the analysed state
shown (window.wwPage.shownAt). Printed: the medians, and the median of the ratios of each round.
Also the bytes a first visit costs (sent gzip-compressed until the service worker is ready) and
one keystroke in the password field (the page's own input handling and the layout after it),
timed once the page's service worker is ready.
Targets: this page at most 1.0x the starting page and within 1.2x the floor; a first visit under
160 KB; a keystroke under 2 ms.

On a machine busy with other work, --nice gives the measuring (this script's server and the
browser it starts) that priority (root only for negative values), so that the pages are timed
rather than the other work; the starting page's build runs at --build-nice.
"""

import argparse
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "web"))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from page_figures import GzipHandler, renice_tree  # noqa: E402
from page_harness import Browser, PageServer  # noqa: E402

REPOSITORY = pathlib.Path(__file__).resolve().parents[2]
START_COMMIT = "5d96435"  # the page before the live verdict, the letter pad and romaji
TARGET_START_RATIO = 1.0
TARGET_FLOOR_RATIO = 1.2
TARGET_FIRST_VISIT_BYTES = 160_000
TARGET_KEYSTROKE_MS = 2.0

# The floor: the password field and a line of the verdict, nothing else; the same core, called
# as the page's one door into it calls it (texts in memory of their own, the answer copied out).
FLOOR_PAGE = """<!DOCTYPE html>
<html lang="ja">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>floor</title>
<link rel="preload" href="wwcore.wasm" as="fetch" type="application/wasm" crossorigin>
</head>
<body>
<label for="Edit_Password">パスワード</label>
<input id="Edit_Password" type="text" autocomplete="off">
<p id="Verdict_Text"></p>
<script>
window.wwCoreModule = WebAssembly.compileStreaming(fetch('wwcore.wasm'));
</script>
<script>
@LOADER@</script>
<script>
'use strict';
(async () => {
  const core = await createWwCore({
    instantiateWasm(imports, receive) {
      window.wwCoreModule.then((compiled) => WebAssembly.instantiate(compiled, imports)
          .then((instance) => receive(instance, compiled)));
      return {};
    },
  });
  const call = (name, text) => {
    const size = core.lengthBytesUTF8(text);
    const at = core._malloc(size + 1);
    try {
      core.stringToUTF8(text, at, size + 1);
      return JSON.parse(core.UTF8ToString(core['_ww_' + name](at, size)));
    } finally {
      core._free(at);
    }
  };
  const match = /^#p=(.*)$/s.exec(location.hash);
  const record = call('analyze', match ? decodeURIComponent(match[1]) : '');
  document.getElementById('Edit_Password').value = call('fold', record.password).display;
  document.getElementById('Verdict_Text').textContent =
      record.ok ? 'このパスワードは使えます。' : record.lines.join(' ');
  window.wwPage = {shownAt: performance.now()};
  document.documentElement.dataset.ready = 'true';
})();
</script>
</body>
</html>
"""

# A state with something in every kind of group, fabricated by the page's core: its password, the
# shared link of every load, and the password as the field shows it.
SHARED_STATE = """
  const core = window.wwPage.core;
  const state = JSON.parse(core.defaultState());
  for (const key of ['KEY_GOEMON', 'PARTY_KONAMIMAN', 'PARTY_KONAMILADY', 'PARTY_GOEMON',
                     'WEAPON_GOEMON', 'RICE_BALL']) {
    state[key] = true;
  }
  state.ENCRYPTION = 2;
  state.BULLET = 235;
  const password = JSON.parse(core.fabricate(JSON.stringify(state))).password;
  return [password, JSON.parse(core.fold(password)).display];
"""

# Resolves once the page's service worker is ready: its first install fetches and stores every
# file of the page beside the page's own work, once per browser, and a keystroke timed meanwhile
# would time that install on a machine of two cores.
WORKER_READY = ("const done = arguments[arguments.length - 1];"
                "navigator.serviceWorker.ready.then(() => done(true));")

# The median milliseconds of one keystroke in the password field: each letter of the password
# typed in turn (an input event as a keyboard sends it), with the layout it leaves forced, so
# that what the page does on typing is counted whole.
KEYSTROKE = """
  const [password, passes] = arguments;
  const field = document.getElementById('Edit_Password');
  const letters = Array.from(password);
  const times = [];
  for (let pass = 0; pass < passes; ++pass) {
    field.focus();
    for (let i = 1; i <= letters.length; ++i) {
      const start = performance.now();
      field.value = letters.slice(0, i).join('');
      field.dispatchEvent(new InputEvent('input', {bubbles: true, inputType: 'insertText',
                                                   data: letters[i - 1]}));
      void document.body.offsetHeight;
      times.push(performance.now() - start);
    }
    field.blur();
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)];
"""


def log(text):
    print(text, flush=True)


def build_start_page(commit, work, niceness):
    """Builds the page of `commit` from git in `work` and returns its page folder."""
    source = work / "source"
    source.mkdir()
    archive = subprocess.run(["git", "-C", str(REPOSITORY), "archive", "--format=tar", commit],
                             capture_output=True, check=False)
    if archive.returncode != 0:
        sys.exit(f"git archive {commit} failed: {archive.stderr.decode(errors='replace')}")
    subprocess.run(["tar", "-x", "-C", str(source)], input=archive.stdout, check=True)
    build_log = work / "build.log"
    environment = {**os.environ, "NODE_PATH": "/usr/share/nodejs"}
    started = time.monotonic()
    with open(build_log, "wb") as out:
        for command in (["cmake", "--preset", "web"],
                        ["cmake", "--build", "--preset", "web", "-j2", "--target", "web_page"]):
            done = subprocess.run(["nice", "-n", str(niceness), *command], cwd=source,
                                  stdout=out, stderr=subprocess.STDOUT, env=environment,
                                  check=False)
            if done.returncode != 0:
                sys.stderr.write(build_log.read_text(errors="replace")[-4000:])
                sys.exit(f"building the page of {commit} failed: {' '.join(command)}")
    log(f"built the page of {commit} in {time.monotonic() - started:.0f} s")
    return source / "build" / "web" / "page"


def write_floor(page, loader, folder):
    loader_text = pathlib.Path(loader).read_text(encoding="utf-8")
    if "</script" in loader_text:
        sys.exit(f"{loader} holds </script and cannot be put inside the floor page")
    folder.mkdir()
    shutil.copyfile(page / "wwcore.wasm", folder / "wwcore.wasm")
    (folder / "index.html").write_text(FLOOR_PAGE.replace("@LOADER@", loader_text),
                                       encoding="utf-8")


def shown_at(browser, url, display):
    """When the page at `url` showed the link's state, after checking that its field shows it."""
    browser.driver.get("about:blank")
    browser.open(url)
    shown = browser.js("return document.getElementById('Edit_Password').value")
    if shown != display:
        sys.exit(f"{url} shows {shown!r} in its field, not the link's {display!r}")
    return browser.js("return window.wwPage.shownAt")


def share_link_times(browser, urls, password, display, rounds):
    """The times of each page, round after round, after two rounds not counted."""
    names = list(urls)
    times = {name: [] for name in names}
    for round_number in range(rounds + 2):
        order = names[round_number % len(names):] + names[:round_number % len(names)]
        shown = {name: shown_at(browser, urls[name] + "#p=" + password, display)
                 for name in order}
        if round_number < 2:
            continue
        for name in names:
            times[name].append(shown[name])
    return times


def first_visit_bytes(url, password):
    """Bytes the server sends a browser with a new profile until its service worker is ready."""
    browser = Browser(390, 844)
    try:
        GzipHandler.sent = 0
        browser.open(url + "#p=" + password)
        browser.driver.execute_async_script(WORKER_READY)
        return GzipHandler.sent
    finally:
        browser.close()


def verdict(met):
    return "met" if met else "MISSED"


def ratio_line(label, ratios, target):
    quartiles = statistics.quantiles(ratios, n=4)
    median = statistics.median(ratios)
    return (f"{label}: {median:.3f}x (quartiles {quartiles[0]:.3f}-{quartiles[2]:.3f}; "
            f"target at most {target}x: {verdict(median <= target)})")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True, type=pathlib.Path)
    parser.add_argument("--loader", type=pathlib.Path,
                        help="the loader emscripten wrote for the page's wwcore.wasm "
                             "(default: web/wwcore.js beside the page in the build folder)")
    group = parser.add_mutually_exclusive_group()
    group.add_argument("--start", default=START_COMMIT)
    group.add_argument("--start-page", type=pathlib.Path)
    parser.add_argument("--rounds", type=int, default=40)
    parser.add_argument("--nice", type=int, help="niceness of the measuring")
    parser.add_argument("--build-nice", type=int, default=10,
                        help="niceness of the starting page's build")
    args = parser.parse_args()
    page = args.page.resolve()
    loader = (args.loader or page.parent / "web" / "wwcore.js").resolve()
    for needed in (page / "index.html", page / "wwcore.wasm", loader):
        if not needed.is_file():
            sys.exit(f"{needed} is missing: build the page first (cmake --build --preset web)")

    with tempfile.TemporaryDirectory(prefix="wwpage-ratios-") as temporary:
        work = pathlib.Path(temporary)
        start_name = args.start if args.start_page is None else str(args.start_page)
        start_page = (args.start_page.resolve() if args.start_page is not None
                      else build_start_page(args.start, work, args.build_nice))
        served = work / "served"
        served.mkdir()
        shutil.copytree(page, served / "page")
        shutil.copytree(start_page, served / "start")
        write_floor(page, loader, served / "floor")

        if args.nice is not None:
            try:
                os.setpriority(os.PRIO_PROCESS, 0, args.nice)
            except PermissionError:
                sys.exit(f"--nice {args.nice}: only root may raise a priority")
        with PageServer(served, GzipHandler) as server:
            root = server.url.removesuffix("index.html")
            urls = {name: f"{root}{name}/index.html" for name in ("page", "start", "floor")}
            browser = Browser(390, 844)
            try:
                if args.nice is not None:
                    renice_tree(browser.driver.service.process.pid, args.nice)
                browser.open(urls["page"])
                password, display = browser.js(SHARED_STATE)
                browser.driver.execute_async_script(WORKER_READY)
                keystroke = browser.js(KEYSTROKE, password, 5)
                browser.open(urls["start"])
                browser.driver.execute_async_script(WORKER_READY)
                start_keystroke = browser.js(KEYSTROKE, password, 5)
                driver = browser.driver
                driver.execute_cdp_cmd("Network.enable", {})
                driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
                driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
                times = share_link_times(browser, urls, password, display, args.rounds)
            finally:
                browser.close()
            sent = {name: first_visit_bytes(urls[name], password) for name in ("page", "start")}

    log(f"share link #p={password}, browser cache off, service worker bypassed, "
        f"{args.rounds} rounds of alternating loads:")
    for name, label in (("page", f"this page ({page})"), ("start", f"starting page ({start_name})"),
                        ("floor", "floor page (the field and the same core)")):
        values = times[name]
        log(f"  {label}: median {statistics.median(values):.1f} ms "
            f"(min {min(values):.1f}, max {max(values):.1f})")
    log(ratio_line("  this page / starting page",
                   [p / s for p, s in zip(times["page"], times["start"])], TARGET_START_RATIO))
    log(ratio_line("  this page / floor page",
                   [p / f for p, f in zip(times["page"], times["floor"])], TARGET_FLOOR_RATIO))
    log(f"first visit, bytes sent until the service worker is ready (gzip): this page "
        f"{sent['page']}, starting page {sent['start']} (target under "
        f"{TARGET_FIRST_VISIT_BYTES}: {verdict(sent['page'] < TARGET_FIRST_VISIT_BYTES)})")
    log(f"one keystroke in the password field, input handling and layout: this page "
        f"{keystroke:.3f} ms, starting page {start_keystroke:.3f} ms (target under "
        f"{TARGET_KEYSTROKE_MS} ms: {verdict(keystroke < TARGET_KEYSTROKE_MS)})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
