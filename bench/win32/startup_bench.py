"""The window's start-up under Wine against an empty Win32 window built the same way: the time
from the start of the process to its window shown on the display, over several runs of each,
in one prefix and on one display of the bench's own. The target: wwanalyzer.exe's median at
most 1.5 times the empty window's.

usage: startup_bench.py WINE_PREFIX_SCRIPT WWANALYZER_EXE EMPTY_WINDOW_EXE [RUNS]"""

import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "win32"))
from x_wine_session import XWineSession, wait_for  # noqa: E402

TARGET_RATIO = 1.5


def time_to_window(session, program, caption):
    session.program = program
    start = time.monotonic()
    process = session.start_program()
    # Polled as often as a search allows: the bench's resolution is one search (a few ms).
    while not (found := session.windows_named("^" + caption)):
        if time.monotonic() - start > 30:
            raise AssertionError("no window " + caption)
    shown = time.monotonic() - start
    window = found[0]
    process.kill()
    process.wait()
    wait_for(lambda: not session.windows_named("^" + caption), "the window's end")
    return shown, window


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    prefix_script, analyzer, empty = sys.argv[1:4]
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 10
    with XWineSession(prefix_script, analyzer) as session:
        analyzer_copy = session.program
        empty_copy = os.path.join(session.app, os.path.basename(empty))
        with open(empty, "rb") as source, open(empty_copy, "wb") as target:
            target.write(source.read())
        # One start of each first: the prefix's desktop and the files' first reads.
        time_to_window(session, analyzer_copy, "コナミ")
        time_to_window(session, empty_copy, "empty window")
        times = {"wwanalyzer.exe": [], "empty window": []}
        for _ in range(runs):
            times["wwanalyzer.exe"].append(time_to_window(session, analyzer_copy, "コナミ")[0])
            times["empty window"].append(time_to_window(session, empty_copy, "empty window")[0])
    medians = {name: statistics.median(values) for name, values in times.items()}
    for name, values in times.items():
        print(f"{name:15} median {medians[name] * 1000:7.1f} ms  "
              f"min {min(values) * 1000:7.1f}  max {max(values) * 1000:7.1f}  ({runs} runs)")
    ratio = medians["wwanalyzer.exe"] / medians["empty window"]
    print(f"ratio {ratio:.2f} (target at most {TARGET_RATIO})")
    return 0 if ratio <= TARGET_RATIO else 1


if __name__ == "__main__":
    sys.exit(main())
