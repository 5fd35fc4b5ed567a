#!/usr/bin/python3
"""The program writes no file: started without a runtime folder (XDG_RUNTIME_DIR unset), it
shows its window and makes no folder for Qt, neither under TMPDIR nor, where TMPDIR names a
missing folder, at the top of the file system. It says nothing on stderr about it either.

Usage: writes_nothing.py PATH_TO_VENTARION
Exit status 0: passed, 1: failed, 77: Xvfb or xdotool is missing (skipped).
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

from xsession import Failure, positional, run_test, start_x_server, wait_for

# Calls that make, change or remove a file or folder, as strace shows them when they succeed.
CHANGING = re.compile(r"^\d+\s+(mkdir|mkdirat|creat|rename|renameat2?|link|linkat|symlink|"
                      r"symlinkat|unlink|unlinkat|rmdir|mknod|mknodat|truncate|"
                      r"(open|openat)\(.*O_CREAT)\b")


def run_program(session, env, program, traced):
    """Runs the program until its window is up, then ends it; returns what it wrote on stderr
    and, when traced, the calls of it and its threads that changed the file system."""
    trace = os.path.join(session.runtime, "trace")
    args = [program]
    if traced:
        args = ["strace", "-f", "-qq", "-z", "-o", trace, "-e", "trace=%file", program]
    errors = open(os.path.join(session.runtime, "stderr"), "w+")
    process = session.start(args, env=env, stderr=errors)
    wait_for("the window", lambda: process.poll() is not None or subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", "^Ventarion"], env=env,
        capture_output=True).returncode == 0)
    if process.poll() is not None:
        errors.seek(0)
        raise Failure(f"the program ended with status {process.returncode}: {errors.read()!r}")
    # Under strace the program is strace's child; strace ends with it.
    target = process.pid
    if traced:
        with open(f"/proc/{process.pid}/task/{process.pid}/children") as children:
            target = int(children.read().split()[0])
    os.kill(target, signal.SIGTERM)
    process.wait(timeout=10)
    errors.seek(0)
    said = errors.read()
    changes = []
    if traced:
        with open(trace) as calls:
            changes = [line.strip() for line in calls if CHANGING.match(line)]
    return said, changes


def main():
    program = os.path.abspath(positional(__doc__, "program").program)

    def test(session):
        display = start_x_server(session)
        env = {k: v for k, v in os.environ.items()
               if k not in ("XDG_RUNTIME_DIR", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                            "DBUS_SESSION_BUS_ADDRESS")}
        env.update(DISPLAY=display, LC_ALL="de_DE.UTF-8", NO_AT_BRIDGE="1")

        # TMPDIR an empty folder: it stays empty.
        with tempfile.TemporaryDirectory(prefix="ventarion-tmp-") as tmp:
            said, _ = run_program(session, dict(env, TMPDIR=tmp), program, traced=False)
            made = os.listdir(tmp)
            if made or said:
                raise Failure(f"with TMPDIR={tmp}: expected it to stay empty and nothing on "
                              f"stderr, got {made} and {said!r}")
        print("TMPDIR an empty folder: it stays empty")

        # TMPDIR a missing folder: nothing anywhere.
        if not shutil.which("strace"):
            print("strace missing: the missing TMPDIR is not tried")
        else:
            missing = os.path.join(session.runtime, "missing")
            said, changes = run_program(session, dict(env, TMPDIR=missing), program,
                                        traced=True)
            if changes or said:
                raise Failure(f"with TMPDIR={missing}: expected no change to any file and "
                              f"nothing on stderr, got {changes} and {said!r}")
            print("TMPDIR a missing folder: no file or folder made, changed or removed")

    return run_test(test, ("Xvfb", "xdotool"))


if __name__ == "__main__":
    sys.exit(main())
