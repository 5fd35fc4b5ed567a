#!/usr/bin/python3
"""Under a tight limit on its address space (ulimit -v) the program starts, or ends with its
own report and status 1: never with an abort or a crash.

Usage: tight_memory.py PATH_TO_VENTARION
Exit status 0: passed, 1: failed, 77: Xvfb or xdotool is missing (skipped).
"""

import os
import resource
import subprocess
import sys

from xsession import TIMEOUT, Failure, positional, run_test, start_x_server, until

# KiB of address space: the program has started under each of them.
LIMITS = (150000, 120000, 100000)


def limited(kib):
    def apply():
        resource.setrlimit(resource.RLIMIT_AS, (kib * 1024, kib * 1024))
    return apply


def start_under(session, env, program, kib):
    """'window' once the window is up, or the status the program ended with."""
    errors = open(os.path.join(session.runtime, f"stderr-{kib}"), "w+")
    process = subprocess.Popen([program], env=env, stderr=errors, preexec_fn=limited(kib))
    def outcome():
        if process.poll() is not None:
            return "end"
        if subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Ventarion"],
                          env=env, capture_output=True).returncode == 0:
            return "window"
        return None

    try:
        seen = until(outcome, TIMEOUT, pause=0.1)
        if seen == "end":
            errors.seek(0)
            return process.returncode, errors.read()
        if seen == "window":
            return "window", ""
        return "neither a window nor an end", ""
    finally:
        if process.poll() is None:
            process.kill()
        process.wait()


def main():
    program = os.path.abspath(positional(__doc__, "program").program)

    def test(session):
        env = {k: v for k, v in os.environ.items()
               if k not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS")}
        env.update(DISPLAY=start_x_server(session), XDG_RUNTIME_DIR=session.runtime,
                   NO_AT_BRIDGE="1", LC_ALL="de_DE.UTF-8")
        for kib in LIMITS:
            for _ in range(3):
                outcome, said = start_under(session, env, program, kib)
                if outcome != "window" and outcome != 1:
                    raise Failure(f"under ulimit -v {kib}: expected the window or status 1, "
                                  f"got {outcome!r}, stderr {said[-400:]!r}")
            print(f"ulimit -v {kib}: {outcome}")

    return run_test(test, ("Xvfb", "xdotool"))


if __name__ == "__main__":
    sys.exit(main())
