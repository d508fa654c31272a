#!/usr/bin/env python3
# scripts/run-app.sh started as a newcomer starts it, on a terminal (a pseudo-terminal) of a
# machine without a display, and ended each way a person ends it: Ctrl+C in that terminal (the
# terminal's interrupt character, a SIGINT to its foreground process group), the application's own
# end (it ends as its Exit does on SIGTERM) and SIGTERM to the script; isolated and with --demo.
# Each end: status 0, the application's session saved and its display alive until it had ended
# (no "X11 connection broke"), nothing the script started still running, nothing of the
# script's or the application's left in the temporary folder (the application's runtime folder and
# the demo target's log are the script's own), the virtual display's lock gone; on the terminal
# warnings and errors alone, each once (a missing audio device or session bus not at every shot),
# the application's info lines in its log file only.
# Ctrl+C pressed again, at each moment of the end that a second one can meet (at once with the
# first, as soon as the application's process is there, while its exit saves, once its event loop
# has ended, once it has ended), each case run more than once: one clean end all the same. Each
# second Ctrl+C waits for the state it is meant to meet, read from the processes themselves.
# Ctrl+C pressed while the application is ending of itself (its Exit, SIGTERM to the script), held
# there (stopped) while the script waits for it, each Ctrl+C as the script runs a program in the
# terminal's process group if it does: still status 0. Ctrl+C at each step of the
# script's own start (its folder made, the display starting, the display named, the demo target
# started): status 130 unless the application already had it, and nothing left.
# The options: --help says both usages, --demo --help is the application's, a second option is
# refused before anything starts.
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

    def wait_until(self, condition, seconds=PATIENCE, step=0.1):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if condition():
                return True
            if self.ended():
                return condition()
            self.read(step)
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

    def pids_of(self, suffix):
        return [int(line.split(" ", 1)[0]) for line in self.marked_processes() if line.endswith(suffix)]

    def application_pid(self):
        for line in self.marked_processes():
            pid, name = line.split(" ", 1)
            if name == APPLICATION:
                return int(pid)
        return None

    def foreground_children(self):
        """The script's children in the terminal's process group: they die with Ctrl+C."""
        found = []
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    with open(f"/proc/{entry}/stat") as f:
                        fields = f.read().rsplit(")", 1)[1].split()
                except OSError:
                    continue
                if int(fields[1]) == self.pid and int(fields[2]) == self.pid:
                    found.append(int(entry))
        return found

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


def terminal_lines(text):
    """The terminal's lines but the echoed ^C of the key itself."""
    return [line for line in (l.replace("^C", "").strip() for l in text.splitlines()) if line]


def check_terminal(case, text, log, mode):
    """Warnings and errors on the terminal, each once; the info lines in the log file alone."""
    lines = terminal_lines(text)
    repeated = sorted({line for line in lines if lines.count(line) > 1})
    if repeated:
        fail(case, f"said more than once: {repeated}")
    informed = set(re.findall(r"^\S+ \S+ \[[^]]+\] \[(?:INFO|DEBUG)\] (.*)$", log, re.M))
    leaked = [line for line in lines if line in informed or line.split(": ", 1)[-1] in informed]
    if leaked:
        fail(case, f"info lines on the terminal: {leaked}")
    # This terminal has no session bus: the keep-awake lock's line, in the log alone.
    if "Wakelock error: no session bus" in text or "[APP] [INFO] Wakelock error: no session bus" not in log:
        fail(case, f"the wake lock's line is not in the log alone:\n{text}")
    # The libraries' info lines reach the log: the shots' for the demo, the new database's always.
    expected = ["[tarvex.data] [INFO] Creating new database"] + (["[tarvex.link] [INFO] Created shot"] if mode else [])
    for part in expected:
        if part not in log:
            fail(case, f"no \"{part}\" in the log file:\n{log[-3000:]}")


def check_left(case, run, servers):
    """Nothing the script started running, nothing in the temporary folder, no display lock of its server."""
    left = run.marked_processes()
    if left:
        fail(case, f"still running: {left}")
    left = sorted(os.listdir(run.tmp))
    if left:
        fail(case, f"left in the temporary folder: {left}")
    # The server's lock, unless another server took the same number since (tests run side by side).
    for lock in os.listdir("/tmp"):
        if re.fullmatch(r"\.X\d+-lock", lock):
            try:
                with open(os.path.join("/tmp", lock)) as f:
                    holder = int(f.read().strip() or 0)
            except (OSError, ValueError):
                continue
            if holder in servers:
                fail(case, f"the virtual display's lock /tmp/{lock} is left")


HELD_END = ", then Ctrl+C as it ends"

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
        servers = run.pids_of("/Xvfb")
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
        elif end in ("SIGTERM", "the application's end") or end.endswith(HELD_END):
            pid = run.application_pid()
            if pid is None:
                return fail(case, f"no application among {run.marked_processes()}")
            os.kill(run.pid if end.startswith("SIGTERM") else pid, signal.SIGTERM)
            if end.endswith(HELD_END):
                # Held in its end, past its event loop (it ignores SIGINT then), while the script
                # waits for it: each Ctrl+C meets the script waiting.
                ignoring = lambda: signal.SIGINT in (run.signals(pid, "SigIgn") or {signal.SIGINT})
                if not run.wait_until(ignoring, step=0.001):
                    return fail(case, f"the application never came to its end:\n{run.text()}")
                try:
                    os.kill(pid, signal.SIGSTOP)
                except OSError:
                    pass  # ended already: the Ctrl+C meet the script's own end
                # Five, each as a program of the script's runs in the terminal's process group
                # (it dies with the key) if one comes within half a second.
                for _ in range(5):
                    run.wait_until(run.foreground_children, seconds=0.5, step=0.001)
                    os.write(run.terminal, b"\x03")
                    run.read(0.05)
                try:
                    os.kill(pid, signal.SIGCONT)
                except OSError:
                    pass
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
        log = run.app_log()
        check_terminal(case, text, log, mode)
        if "SIGINT received" not in log and end.startswith("Ctrl+C"):
            fail(case, f"the application never had the Ctrl+C:\n{log[-3000:]}")
        if mode == "--demo":
            # The running practice saved as the Exit saves it.
            saving = log.rfind(EXIT_SAVE)
            if saving < 0 or "SAVE_STATE_SUCCESS" not in log[saving:]:
                fail(case, f"the session was not saved on the way out:\n{log[-3000:]}")
        check_left(case, run, servers)
    finally:
        run.stop()


# The steps of the script's own start a Ctrl+C can meet, each as what the test waits for.
START_STEPS = {
    "its folder made": lambda run: any(name.startswith("tarvex-run.") for name in os.listdir(run.tmp)),
    "the display starting": lambda run: bool(run.pids_of("/Xvfb")),
    "the display named": lambda run: "the virtual display :" in run.text(),
    "the simulated target started": lambda run: bool(run.pids_of("/fake_target")),
}


def run_start_case(mode, step, repeat):
    case = f"{mode or 'isolated'} Ctrl+C once {step} (run {repeat})"
    print(f"--- {case}", flush=True)
    run = Run(case.replace(" ", "-").replace("(", "").replace(")", ""), [mode] if mode else [])
    try:
        if not run.wait_until(lambda: START_STEPS[step](run), step=0.001):
            return fail(case, f"the step never came:\n{run.text()}")
        servers = set(run.pids_of("/Xvfb"))
        os.write(run.terminal, b"\x03")
        if not run.wait_until(run.ended):
            return fail(case, f"the script did not end:\n{run.text()}")
        run.read(0)
        # 130: the key ended the script; 0: the script had started the application, which had it.
        expected = 0 if "SIGINT received" in run.app_log() else 130
        if run.status != expected:
            fail(case, f"status {run.status}, not {expected}:\n{run.text()}\n{run.app_log()[-2000:]}")
        check_left(case, run, servers)
    finally:
        run.stop()


def run_answer(case, arguments, expected, status=0, absent=()):
    """The script run to its own end, which prints `expected` (each a part of its output) and none
    of `absent`, with `status`."""
    print(f"--- {case}", flush=True)
    run = Run(case.replace(" ", "-"), arguments)
    try:
        if not run.wait_until(run.ended):
            return fail(case, f"the script did not end:\n{run.text()}")
        run.read(0)
        if run.status != status:
            fail(case, f"status {run.status}, not {status}:\n{run.text()}")
        for part in expected:
            if part not in run.text():
                fail(case, f"no \"{part}\" in:\n{run.text()}")
        for part in absent:
            if part in run.text():
                fail(case, f"\"{part}\" in:\n{run.text()}")
        if status != 0 and os.path.exists(os.path.join(run.home, "Documents")):
            fail(case, "the application ran")
        if run.marked_processes() or os.listdir(run.tmp):
            fail(case, f"left: {run.marked_processes()} {os.listdir(run.tmp)}")
    finally:
        run.stop()


def main():
    if os.environ.get("TARVEX_IN_NETNS") != "1":
        print("runs only inside scripts/netns-run.sh")
        return 1
    script_usage, application_usage = "Usage: scripts/run-app.sh [--demo | --range]", "Usage: tarvex ["
    refused = "Try \"scripts/run-app.sh --help\""
    answers = [
        ("the script's --help", ["--help"], [script_usage, "--demo", "--range", application_usage], 0, ()),
        # After the option every argument is the application's.
        ("--demo --help", ["--demo", "--help"], [application_usage], 0, [script_usage]),
        # This namespace has no network but loopback, which --range says before the application answers.
        ("--range without a network", ["--range", "--version"],
         ["This machine has no network but loopback", "tarvex "], 0, ()),
        # A second option: refused before anything is built or started.
        ("--demo twice", ["--demo", "--demo"], ["--demo is given more than once", refused], 2, ()),
        ("--range twice", ["--range", "--version", "--range"], ["--range is given more than once", refused], 2, ()),
        ("--demo and --range", ["--demo", "--range"], ["--demo and --range exclude each other", refused], 2, ()),
        ("--demo after the application's", ["--version", "--demo"], ["--demo goes first", refused], 2, ()),
    ]
    for case, arguments, expected, status, absent in answers:
        run_answer(case, arguments, expected, status, absent)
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
    # Ctrl+C while the application ends of itself, and during the script's start: three times each.
    starts = []
    for repeat in (1, 2, 3):
        for mode in ("", "--demo"):
            for first in ("the application's end", "SIGTERM"):
                cases.append((mode, first + HELD_END, repeat))
            for step in START_STEPS:
                if mode or step != "the simulated target started":
                    starts.append((mode, step, repeat))
    for mode, end, repeat in cases:
        run_case(mode, end, repeat)
    for mode, step, repeat in starts:
        run_start_case(mode, step, repeat)
    failed = len({f.split(":", 1)[0] for f in failures})
    print(f"{len(cases) + len(starts) + len(answers) - failed} passed, {failed} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
