#!/usr/bin/python3
"""Pasting a long text over and over leaves the program's memory level: after the first few
pastes of 10 MB into txtCFM (its text selected each time, so each paste replaces it), thirty
more may not take its resident memory up by more than a few MB. An undo history without bound
once added 1 MB with each of them.

Usage: paste_memory.py PATH_TO_VENTARION
Exit status 0: passed, 1: failed, 77: Xvfb, xdotool or xclip is missing (skipped).
"""

import os
import subprocess
import sys

from memory import settled_kib
from xsession import Failure, positional, program_on_own_x_server, run_test, wait_for

PASTE_BYTES = 10 * 1024 * 1024
WARM_UP = 6
MEASURED = 30
ALLOWED_GROWTH_KIB = 4096


def main():
    program = os.path.abspath(positional(__doc__, "program").program)

    def test(session):
        env = program_on_own_x_server(session)
        text = os.path.join(session.runtime, "long.txt")
        with open(text, "w") as file:
            file.write("1234567890" * (PASTE_BYTES // 10))
        window = session.start([program], env=env)
        found = wait_for("the window", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^Ventarion"], env=env,
            capture_output=True, text=True).stdout.split())
        subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], env=env, check=True)

        def paste():
            # Serves the targets and the text once each, then ends: the box has read it.
            owner = subprocess.Popen(["xclip", "-selection", "clipboard", "-loops", "2", "-i",
                                      text], env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
            subprocess.run(["xdotool", "key", "--clearmodifiers", "End", "shift+Home",
                            "shift+Insert"], env=env, check=True)
            try:
                owner.wait(timeout=20)
            except subprocess.TimeoutExpired:
                owner.kill()
                owner.wait()
                raise Failure("the program did not read the clipboard within 20 s")

        for _ in range(WARM_UP):
            paste()
        before = settled_kib(window.pid)
        for _ in range(MEASURED):
            paste()
        after = settled_kib(window.pid)
        print(f"resident after {WARM_UP} pastes of {PASTE_BYTES} bytes: {before} KiB, "
              f"after {MEASURED} more: {after} KiB")
        if window.poll() is not None:
            raise Failure(f"the program ended with status {window.returncode}")
        if after - before > ALLOWED_GROWTH_KIB:
            raise Failure(f"expected at most {ALLOWED_GROWTH_KIB} KiB more after {MEASURED} "
                          f"pastes, saw {after - before} KiB more ({before} to {after} KiB)")

    return run_test(test, ("Xvfb", "xdotool", "xclip"))


if __name__ == "__main__":
    sys.exit(main())
