"""What the scripts that drive the real program share, on Linux and under Wine: their
arguments, waiting on a condition with a deadline, the processes a script starts (stopped
again by process id), an X server of its own, a Wine prefix on it, and checks that gather
their failures.

ctest finds this module through PYTHONPATH, which the tests' ENVIRONMENT sets. The shell
scripts wait with tests/support/wait_for.sh instead.

A script that stops at the first fault runs in run_test() and waits with wait_for(), which
raises Failure when the time runs out:

    def test(session):
        env = dict(os.environ, DISPLAY=start_x_server(session))
        wait_for("the window", lambda: window_up(env))

    return run_test(test, ("Xvfb", "xdotool"))

One that reports every fault it finds records them with Checks and waits with until(),
which hands back the last value read:

    check = Checks()
    check(until(lambda: window_up(), 10), "the window within 10 s", windows())
    ...
    return check.report()
"""

import argparse
import contextlib
import os
import shutil
import subprocess
import tempfile
import time

SKIPPED = 77
TIMEOUT = 15.0


# The build's facts that a script may be handed (CMakeLists.txt holds them), by option.
FACTS = {
    "name": "the program's name",
    "company": "the maker's name",
    "version": "the version, four numbers with points",
    "version-text": "the version as the program writes it",
    "caption": "the main window's caption",
    "homepage": "the maker's web address",
}


class Failure(Exception):
    pass


class Skipped(Exception):
    """Something the test needs is not installed: what."""


def arguments(doc, *facts):
    """An argument parser for a script: its usage from the script's doc string, and an option
    for each of the build's facts it is handed."""
    parser = argparse.ArgumentParser(description=doc,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    for fact in facts:
        parser.add_argument("--" + fact, required=True, help=FACTS[fact])
    return parser


def positional(doc, *names):
    """The script's arguments, each by its name."""
    parser = arguments(doc)
    for name in names:
        parser.add_argument(name)
    return parser.parse_args()


def version_numbers(version):
    """The four numbers of a version written with points."""
    return tuple(int(number) for number in version.split("."))


def _poll(what, probe, done, timeout, pause):
    """Reads probe() until done(value) holds or timeout seconds have passed; returns whether it
    held, the last value read and the last error. A read that raises (what is read changes
    under us while the program works) is tried again; a Failure is not."""
    deadline = time.monotonic() + timeout
    value = error = None
    while True:
        try:
            value, error = probe(), None
            if done(value):
                return True, value, None
        except Failure:
            raise
        except Exception as raised:
            error = raised
            if os.environ.get("VENTARION_E2E_DUMP"):
                print(f"while waiting for {what}: {raised!r}")
        if time.monotonic() > deadline:
            return False, value, error
        time.sleep(pause)


def wait_for(what, probe, done=bool, timeout=TIMEOUT, pause=0.05):
    """Reads probe() until done(value) holds; returns that value. A wait that runs out raises
    Failure, saying what it waited for and the last value it read (or the last error)."""
    held, value, error = _poll(what, probe, done, timeout, pause)
    if held:
        return value
    last = f"last error {error!r}" if error is not None else f"last read {value!r}"
    raise Failure(f"timed out after {timeout:g} s waiting for {what} ({last})")


def until(probe, timeout, done=bool, pause=0.25):
    """Reads probe() until done(value) holds or the time is over; returns the last value read.
    A read that still raises when the time is over raises its error."""
    held, value, error = _poll("a condition", probe, done, timeout, pause)
    if not held and error is not None:
        raise error
    return value


class Checks:
    """Checks that gather their failures, each with what was expected and what was seen, so
    that one run reports every fault it finds."""

    def __init__(self):
        self.failures = []

    def __call__(self, condition, expected, seen):
        """Records a failure when condition is false; returns the condition."""
        if not condition:
            self.failures.append(f"expected {expected}, saw {seen!r}")
        return bool(condition)

    def fail(self, message):
        self.failures.append(message)

    def report(self):
        """Prints every failure; the script's exit status."""
        for failure in self.failures:
            print("FAIL:", failure)
        return 1 if self.failures else 0


class Session:
    """The processes a script starts, stopped in reverse order, and a runtime folder."""

    def __init__(self, prefix="ventarion-test-"):
        self.processes = []
        self.runtime = tempfile.mkdtemp(prefix=prefix)
        os.chmod(self.runtime, 0o700)

    def start(self, args, env=None, **kwargs):
        process = subprocess.Popen(args, env=env, **kwargs)
        self.processes.append(process)
        return process

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.processes = []
        shutil.rmtree(self.runtime, ignore_errors=True)


def run_test(test, tools=(), prefix="ventarion-test-"):
    """Runs test(session) in a session of its own, stopped again afterwards, and prints how it
    went; the script's exit status: 0 when it returns, 1 when it raises Failure, SKIPPED when
    one of the tools (commands, or paths of programs) is missing or it raises Skipped."""
    for tool in tools:
        if not (shutil.which(tool) or os.path.exists(tool)):
            print(f"{os.path.basename(tool)} missing: skipped")
            return SKIPPED
    session = Session(prefix)
    try:
        test(session)
    except Skipped as skipped:
        print(f"{skipped} missing: skipped")
        return SKIPPED
    except Failure as failure:
        print(f"FAIL: {failure}")
        return 1
    finally:
        session.stop()
    print("PASS")
    return 0


def read_line(fd):
    """The first line written into a pipe. The X server writes its display number and the
    line's end apart, and ends when the second write finds the pipe closed."""
    line = b""
    while not line.endswith(b"\n"):
        chunk = os.read(fd, 32)
        if not chunk:
            break
        line += chunk
    return line.decode().strip()


def start_x_server(session, screen="1024x768", number=None, options=(), xauthority=None):
    """An X server of the given size that answers, on the display :number or else on a free
    one; returns its display name, and keeps its process as session.x_server. options go to
    Xvfb; xauthority names the file with the cookie to reach it with."""
    log = os.path.join(session.runtime, "xvfb.log")
    for _ in range(3 if number is None else 1):
        if number is None:
            read_end, write_end = os.pipe()
            where, fds = ["-displayfd", str(write_end)], [write_end]
        else:
            where, fds = [f":{number}"], []
        with open(log, "w") as errors:
            server = session.start(["Xvfb", *where, "-screen", "0", f"{screen}x24",
                                    "-nolisten", "tcp", "-noreset", *options], pass_fds=fds,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=errors)
        if number is None:
            os.close(write_end)
            found = read_line(read_end)
            os.close(read_end)
            if not found:
                continue
        display = ":" + (found if number is None else str(number))
        env = dict(os.environ, DISPLAY=display)
        if xauthority:
            env["XAUTHORITY"] = xauthority
        try:
            wait_for(f"the X server on {display}", lambda: server.poll() is None and subprocess.run(
                ["xdotool", "getdisplaygeometry"], env=env, capture_output=True).returncode == 0,
                timeout=10)
            session.x_server = server
            return display
        except Failure:
            server.kill()
    with open(log) as errors:
        raise Failure(f"Xvfb did not start: {errors.read()!r}")


def program_on_own_x_server(session, **settings):
    """The program's environment on an X server of the session's own, in German settings,
    without a session bus or the accessibility bridge: what a memory figure of the program
    alone needs. settings add to it or replace what it sets."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS")}
    env.update(DISPLAY=start_x_server(session), XDG_RUNTIME_DIR=session.runtime,
               NO_AT_BRIDGE="1", LC_ALL="de_DE.UTF-8")
    env.update(settings)
    return env


@contextlib.contextmanager
def wine_desktop(prefix, prefix_script, settings):
    """A Wine prefix made by prefix_script, shown on an X server of its own, with the regional
    settings named (de_DE, en_US): yields the environment to run Wine's programs in, and stops
    Wine's server and the X server afterwards."""
    session = Session("ventarion-wine-")
    env = {k: v for k, v in os.environ.items() if not k.startswith("QT_")}
    env.update(WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
               LC_ALL=f"{settings}.UTF-8", LANG=f"{settings}.UTF-8")
    # The OCR of the screenshots on one thread: on a loaded machine tesseract's OpenMP
    # threads wait on each other, and a line that takes 0.1 s took more than 30.
    env["OMP_THREAD_LIMIT"] = "1"
    quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        env["DISPLAY"] = start_x_server(session)
        subprocess.run(["sh", prefix_script, prefix, "x11"], env=env, check=True, timeout=120,
                       **quiet)
        yield env
    finally:
        subprocess.run(["wineserver", "-k"], env=env, **quiet)
        session.stop()
