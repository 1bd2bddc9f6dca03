"""One Wine prefix, one Xvfb display and one program folder, owned by one test run.

The prefix is made by tests/windows/wine_prefix.sh (its wineserver started on /dev/null
streams), the display number is the one Xvfb itself found free (-displayfd), and everything is
removed when the run ends, whether it passed or not."""

import os
import shutil
import subprocess
import tempfile
import time

WAIT_LIMIT = 30.0  # seconds a condition may take before the run fails; never a pause


def wait_for(condition, what, limit=WAIT_LIMIT):
    """Polls until condition() gives a true value and returns it; fails after `limit`."""
    deadline = time.monotonic() + limit
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.05)


class XWineSession:
    def __init__(self, prefix_script, program):
        self.root = tempfile.mkdtemp(prefix="ww-win32-e2e.")
        self.prefix = os.path.join(self.root, "prefix")
        self.app = os.path.join(self.root, "app")
        self.prefix_script = prefix_script
        self.xvfb = None
        os.makedirs(self.app)
        self.program = os.path.join(self.app, os.path.basename(program))
        shutil.copy2(program, self.program)

    def __enter__(self):
        try:
            self._start_display()
            subprocess.run([self.prefix_script, "start", self.prefix], check=True,
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            # The boot ran without a display, and its desktop process would keep the prefix
            # without one: the server starts again, and the first program brings up a desktop
            # on this run's display.
            for args in (["wineserver", "-k"], ["wineserver", "-w"], ["wineserver", "-p"]):
                subprocess.run(args, env=self.env(), stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _start_display(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()
        if not number:
            raise AssertionError("Xvfb found no display to open")
        self.display = ":" + number

    def env(self):
        env = dict(os.environ)
        env.update(DISPLAY=self.display, WINEPREFIX=self.prefix, WINEDEBUG="-all",
                   HOME=self.prefix + ".home")
        env.pop("WAYLAND_DISPLAY", None)
        return env

    def start_program(self):
        return subprocess.Popen(["wine", self.program], cwd=self.app, env=self.env(),
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)

    def x(self, *args, check=True):
        result = subprocess.run(list(args), env=self.env(), capture_output=True, check=False)
        if check and result.returncode != 0:
            raise AssertionError(f"{args[0]} failed: {result.stderr.decode(errors='replace')}")
        return result.stdout.decode("utf-8", errors="replace")

    def x_bytes(self, *args):
        result = subprocess.run(list(args), env=self.env(), capture_output=True, check=False)
        if result.returncode != 0:
            raise AssertionError(f"{args[0]} failed: {result.stderr.decode(errors='replace')}")
        return result.stdout

    def windows_named(self, pattern):
        out = self.x("xdotool", "search", "--onlyvisible", "--name", pattern, check=False)
        return [line for line in out.split() if line]

    def window_name(self, window):
        return self.x("xdotool", "getwindowname", window).rstrip("\n")

    def file_bytes(self, name):
        path = os.path.join(self.app, name)
        if not os.path.exists(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def close(self):
        if os.path.isdir(self.prefix):
            subprocess.run([self.prefix_script, "stop", self.prefix], stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        if self.xvfb is not None:
            self.xvfb.terminate()
            self.xvfb.wait()
            self.xvfb = None
        shutil.rmtree(self.root, ignore_errors=True)
