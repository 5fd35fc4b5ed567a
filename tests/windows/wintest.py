"""What the Windows test scripts share: checks that gather their failures, each with what was
expected and what was seen, so that one run reports every fault it finds; an X server of
their own; and waiting on a condition with a deadline.

    check = Checks()
    check(size > 0, "a file that is not empty", size)
    ...
    return check.report()
"""
import os
import subprocess
import sys
import time


class Checks:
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


def start_xvfb(size="1024x768x24"):
    """An X server on a free display: the server's process and its display name."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", size,
                               "-nolisten", "tcp", "-noreset"], pass_fds=(write,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as pipe:
        display = pipe.readline().strip()
    if not display:
        server.kill()
        sys.exit("FAIL: Xvfb did not start")
    return server, ":" + display


def until(condition, seconds, pause=0.25):
    """Polls condition until it gives a true value or the seconds are over; its last value."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(pause)
