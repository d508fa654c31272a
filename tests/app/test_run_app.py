#!/usr/bin/env python3
# scripts/run-app.sh started as a newcomer starts it, on a terminal (a pseudo-terminal) of a
# machine without a display, and ended each way a person ends it: Ctrl+C in that terminal (the
# terminal's interrupt character, a SIGINT to its foreground process group), the application's own
# end (it ends as its Exit does on SIGTERM) and SIGTERM to the script; isolated and with --demo.
# Each end: status 0, the application's session saved and its display alive until it had ended
# (no "X11 connection broke"), nothing the script started still running, nothing of the
# script's or the application's left in the temporary folder (the application's runtime folder is
# the script's own), the virtual display's lock gone; a missing audio device or session bus said
# once, not at every shot.
# Ctrl+C pressed again, at each moment of the end that a second one can meet (at once with the
# first, as soon as the application's process is there, while its exit saves, once its event loop
# has ended, once it has ended), each case run more than once: one clean end all the same. Each
# second Ctrl+C waits for the state it is meant to meet, read from the processes themselves.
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
        for folder in (self.home, self.tmp):
            os.mkdir(folder, 0o700)
        # A user who accepted the safety guidelines before: the demo's practice opens at once.
        settings = os.path.join(self.home, ".local", "share", "Tarvex", "Tarvex")
        os.makedirs(settings, 0o700)
        with open(os.path.join(settings, "settings.ini"), "w", encoding="utf-8") as f:
            f.write("[General]\nsafety_guidelines_accepted=true\n")
        # Every process the script starts inherits this mark, also one it leaves behind.
        self.mark = f"run-app-test-{os.getpid()}-{case}"
        # A terminal of a machine without a desktop session: no display, no runtime folder.
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_DATA_HOME",
                                                                   "XDG_CONFIG_HOME", "QT_QPA_PLATFORM",
                                                                   "XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS")}
        env.update(HOME=self.home, TMPDIR=self.tmp, TARVEX_NO_BUILD="1",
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

    def signals(self, pid, field):
        """The signals the process `pid` has in its /proc status field (SigCgt, SigIgn); None once it is gone."""
        try:
            with open(f"/proc/{pid}/status") as f:
                for line in f:
                    if line.startswith(field + ":"):
                        mask = int(line.split()[1], 16)
                        return {number for number in range(1, 65) if mask >> (number - 1) & 1}
        except OSError:
            pass
        return None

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


def application_gone(run, pid):
    return pid not in {int(line.split(" ", 1)[0]) for line in run.marked_processes()}


# The moments of the end a second Ctrl+C can meet, each as what the test waits for before sending it.
SECOND_CTRL_C = {
    "at once": lambda run, pid: True,
    "while the exit saves": lambda run, pid: EXIT_SAVE in run.app_log() or application_gone(run, pid),
    # The application ignores SIGINT once its event loop has returned.
    "once its event loop has ended": lambda run, pid: (
        signal.SIGINT in (run.signals(pid, "SigIgn") or {signal.SIGINT}) or application_gone(run, pid)),
    "once it has ended": application_gone,
}


def run_case(mode, end, repeat=None):
    case = f"{mode or 'isolated'} ended by {end}" + (f" (run {repeat})" if repeat else "")
    print(f"--- {case}", flush=True)
    run = Run(case.replace(" ", "-").replace("(", "").replace(")", ""), [mode] if mode else [])
    try:
        if end == "Ctrl+C as soon as the application runs":
            # Before the application has its handler (it may not even have its libraries yet): the
            # script holds the signal until it has.
            if not run.wait_until(lambda: run.application_pid() is not None):
                return fail(case, f"the application never ran:\n{run.text()}")
            os.write(run.terminal, b"\x03")
        elif not run.wait_until(lambda: FIRST_SCREEN in run.app_log()):
            return fail(case, f"the application did not reach its first screen:\n{run.text()}\n{run.app_log()}")
        # Several shots in one case, each announced: a speech error said per shot would show.
        shots = 3 if end == "Ctrl+C" else 1
        if mode == "--demo" and not run.wait_until(lambda: run.stored_shots() >= shots):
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
        elif end.startswith("Ctrl+C twice, the second "):
            pid = run.application_pid()
            if pid is None:
                return fail(case, f"no application among {run.marked_processes()}")
            os.write(run.terminal, b"\x03")
            second = SECOND_CTRL_C[end[len("Ctrl+C twice, the second "):]]
            if not run.wait_until(lambda: second(run, pid)):
                return fail(case, f"the moment for the second Ctrl+C never came:\n{run.text()}")
            os.write(run.terminal, b"\x03")
        elif end == "SIGTERM":
            os.kill(run.pid, signal.SIGTERM)
        elif end == "the application's end":
            pid = run.application_pid()
            if pid is None:
                return fail(case, f"no application among {run.marked_processes()}")
            os.kill(pid, signal.SIGTERM)
        if not run.wait_until(run.ended):
            return fail(case, f"the script did not end:\n{run.text()}")
        run.read(0)

        if run.status != 0:
            fail(case, f"status {run.status}, not 0:\n{run.text()}")
        text = run.text()
        if "X11 connection broke" in text:
            fail(case, f"the display ended before the application:\n{text}")
        if "XDG_RUNTIME_DIR" in text:
            fail(case, f"the application had no runtime folder:\n{text}")
        # Said once: the speech errors (there is no audio device here), the missing session bus.
        said = [line for line in text.splitlines() if "TTS Error: " in line or "Wakelock error" in line]
        if len(said) != len(set(said)):
            fail(case, f"said more than once: {said}")
        log = run.app_log()
        if "SIGINT received" not in log and "Ctrl+C" in end:
            fail(case, f"the application never had the Ctrl+C:\n{log[-3000:]}")
        if mode == "--demo":
            # The running practice saved as the Exit saves it.
            saving = log.rfind(EXIT_SAVE)
            if saving < 0 or "SAVE_STATE_SUCCESS" not in log[saving:]:
                fail(case, f"the session was not saved on the way out:\n{log[-3000:]}")
        left = run.marked_processes()
        if left:
            fail(case, f"still running: {left}")
        # The demo target's log, which the script names, stays; nothing else.
        left = sorted(set(os.listdir(run.tmp)) - {"tarvex-demo-target.log"})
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


def run_answer(case, arguments, expected):
    """The script run to its own end, which prints `expected` (each a part of its output)."""
    print(f"--- {case}", flush=True)
    run = Run(case.replace(" ", "-"), arguments)
    try:
        if not run.wait_until(run.ended):
            return fail(case, f"the script did not end:\n{run.text()}")
        run.read(0)
        if run.status != 0:
            fail(case, f"status {run.status}, not 0:\n{run.text()}")
        for part in expected:
            if part not in run.text():
                fail(case, f"no \"{part}\" in:\n{run.text()}")
        if run.marked_processes() or os.listdir(run.tmp):
            fail(case, f"left: {run.marked_processes()} {os.listdir(run.tmp)}")
    finally:
        run.stop()


def main():
    if os.environ.get("TARVEX_IN_NETNS") != "1":
        print("runs only inside scripts/netns-run.sh")
        return 1
    answers = [
        ("the script's --help", ["--help"], ["Usage: scripts/run-app.sh [--demo | --range]", "--demo", "--range"]),
        # This namespace has no network but loopback, which --range says before the application answers.
        ("--range without a network", ["--range", "--version"],
         ["This machine has no network but loopback", "tarvex "]),
    ]
    for case, arguments, expected in answers:
        run_answer(case, arguments, expected)
    cases = []
    for mode in ("", "--demo"):
        for end in ("Ctrl+C", "the application's end", "SIGTERM"):
            cases.append((mode, end, None))
    # The second Ctrl+C, each moment twice; the exit's save only with a session to save.
    for repeat in (1, 2):
        cases.append(("", "Ctrl+C as soon as the application runs", repeat))
        for moment in SECOND_CTRL_C:
            for mode in ("", "--demo"):
                if mode == "" and moment == "while the exit saves":
                    continue
                cases.append((mode, f"Ctrl+C twice, the second {moment}", repeat))
    for mode, end, repeat in cases:
        run_case(mode, end, repeat)
    failed = len({f.split(":", 1)[0] for f in failures})
    print(f"{len(cases) + len(answers) - failed} passed, {failed} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
