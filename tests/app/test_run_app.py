#!/usr/bin/env python3
# scripts/run-app.sh started as a newcomer starts it, on a terminal (a pseudo-terminal) of a
# machine without a display, and ended each way a person ends it: Ctrl+C in that terminal (the
# terminal's interrupt character, a SIGINT to its foreground process group), the application's own
# end (it ends as its Exit does on SIGTERM) and SIGTERM to the script; isolated and with --demo.
# Each end: status 0, the application's session saved and its display alive until it had ended
# (no "X11 connection broke"), nothing the script started still running, nothing of the
# script's left in the temporary folder, the virtual display's lock gone.
#
#   test_run_app.py <source folder> <build folder>
#
# Runs inside scripts/netns-run.sh (the demo's target takes the target's address), as CTest runs it.

import os
import pty
import re
import select
import shutil
import signal
import sqlite3
import sys
import tempfile
import time

ROOT, BUILD = sys.argv[1], sys.argv[2]
SCRIPT = os.path.join(ROOT, "scripts", "run-app.sh")
APPLICATION = os.path.realpath(os.path.join(BUILD, "bin", "tarvex"))
PATIENCE = 120  # seconds for anything to happen on a busy machine
FIRST_SCREEN = "Initializing platform-specific implementation"
EXIT_SAVE = "Exit requested, saving the session first"

failures = []


def fail(case, text):
    failures.append(f"{case}: {text}")
    print(f"FAILED {case}: {text}", flush=True)


class Run:
    """The script on a pseudo-terminal of its own, its output read as it comes."""

    def __init__(self, case, arguments):
        self.case = case
        self.work = tempfile.mkdtemp(prefix="tarvex-run-app-test-")
        self.home = os.path.join(self.work, "home")
        self.tmp = os.path.join(self.work, "tmp")
        runtime = os.path.join(self.work, "runtime")
        for folder in (self.home, self.tmp, runtime):
            os.mkdir(folder, 0o700)
        # Every process the script starts inherits this mark, also one it leaves behind.
        self.mark = f"run-app-test-{os.getpid()}-{case}"
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_DATA_HOME",
                                                                   "XDG_CONFIG_HOME", "QT_QPA_PLATFORM")}
        env.update(HOME=self.home, TMPDIR=self.tmp, XDG_RUNTIME_DIR=runtime, TARVEX_NO_BUILD="1",
                   TARVEX_BUILD_DIR=BUILD, TARVEX_RUN_APP_TEST_MARK=self.mark)
        self.output = b""
        self.pid, self.terminal = pty.fork()
        if self.pid == 0:
            os.execve("/bin/bash", ["bash", SCRIPT, *arguments], env)
        self.status = None

    def text(self):
        return self.output.decode("utf-8", "replace")

    def read(self, seconds):
        ready, _, _ = select.select([self.terminal], [], [], seconds)
        if ready:
            try:
                self.output += os.read(self.terminal, 65536)
            except OSError:  # the terminal's other side has closed
                time.sleep(seconds)

    def wait_until(self, condition, seconds=PATIENCE):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if condition():
                return True
            if self.ended():
                return condition()
            self.read(0.1)
        return condition()

    def ended(self):
        if self.status is None:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                self.status = os.waitstatus_to_exitcode(status)
        return self.status is not None

    def app_log(self):
        try:
            with open(os.path.join(self.home, "Documents", "app.log"), encoding="utf-8", errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def stored_shots(self):
        path = os.path.join(self.home, ".local", "share", "Tarvex", "Tarvex", "tarvex.db")
        if not os.path.exists(path):
            return -1
        try:
            db = sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=1)
            try:
                return db.execute("SELECT COUNT(*) FROM shots").fetchone()[0]
            finally:
                db.close()
        except sqlite3.Error:
            return -1

    def marked_processes(self):
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/environ", "rb") as f:
                    environ = f.read().split(b"\0")
            except OSError:
                continue
            if f"TARVEX_RUN_APP_TEST_MARK={self.mark}".encode() in environ:
                try:
                    name = os.readlink(f"/proc/{entry}/exe")
                except OSError:
                    name = "?"
                found.append(f"{entry} {name}")
        return found

    def application_pid(self):
        for line in self.marked_processes():
            pid, name = line.split(" ", 1)
            if name == APPLICATION:
                return int(pid)
        return None

    def stop(self):
        """What is left after a failure: ended, so the next case starts clean."""
        for line in self.marked_processes():
            try:
                os.kill(int(line.split(" ", 1)[0]), signal.SIGKILL)
            except OSError:
                pass
        if not self.ended():
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        os.close(self.terminal)
        shutil.rmtree(self.work, ignore_errors=True)


def run_case(mode, end):
    case = f"{mode or 'isolated'} ended by {end}"
    print(f"--- {case}", flush=True)
    run = Run(case.replace(" ", "-"), [mode] if mode else [])
    try:
        if not run.wait_until(lambda: FIRST_SCREEN in run.app_log()):
            return fail(case, f"the application did not reach its first screen:\n{run.text()}\n{run.app_log()}")
        if mode == "--demo" and not run.wait_until(lambda: run.stored_shots() >= 1):
            return fail(case, f"no shot of the simulated target was stored:\n{run.text()}")
        display = re.search(r"the virtual display :(\d+)\.", run.text())
        if not display:
            return fail(case, f"the script named no virtual display:\n{run.text()}")
        number = display.group(1)
        servers = [line.split(" ", 1)[0] for line in run.marked_processes() if line.endswith("/Xvfb")]
        if len(servers) != 1:
            return fail(case, f"not one display server among {run.marked_processes()}")

        if end == "Ctrl+C":
            os.write(run.terminal, b"\x03")
        elif end == "SIGTERM":
            os.kill(run.pid, signal.SIGTERM)
        else:  # the application's own end
            pid = run.application_pid()
            if pid is None:
                return fail(case, f"no application among {run.marked_processes()}")
            os.kill(pid, signal.SIGTERM)
        if not run.wait_until(run.ended):
            return fail(case, f"the script did not end:\n{run.text()}")
        run.read(0)

        if run.status != 0:
            fail(case, f"status {run.status}, not 0:\n{run.text()}")
        if "X11 connection broke" in run.text():
            fail(case, f"the display ended before the application:\n{run.text()}")
        log = run.app_log()
        if mode == "--demo":
            # The running practice saved as the Exit saves it.
            saving = log.rfind(EXIT_SAVE)
            if saving < 0 or "SAVE_STATE_SUCCESS" not in log[saving:]:
                fail(case, f"the session was not saved on the way out:\n{log[-3000:]}")
        left = run.marked_processes()
        if left:
            fail(case, f"still running: {left}")
        # The application's own private folder (reused at every start) and the demo target's log,
        # which the script names, stay; nothing else.
        kept = {f"tarvex-{os.getuid()}", "tarvex-demo-target.log"}
        left = sorted(set(os.listdir(run.tmp)) - kept)
        if left:
            fail(case, f"left in the temporary folder: {left}")
        # The server's lock, unless another server took the same number since (tests run side by side).
        try:
            with open(f"/tmp/.X{number}-lock") as f:
                holder = f.read().strip()
        except OSError:
            holder = ""
        if holder == servers[0]:
            fail(case, f"the virtual display's lock /tmp/.X{number}-lock is left")
    finally:
        run.stop()


def main():
    if os.environ.get("TARVEX_IN_NETNS") != "1":
        print("runs only inside scripts/netns-run.sh")
        return 1
    for mode in ("", "--demo"):
        for end in ("Ctrl+C", "the application's end", "SIGTERM"):
            run_case(mode, end)
    passed = 6 - len({f.split(":", 1)[0] for f in failures})
    print(f"{passed} passed, {6 - passed} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
