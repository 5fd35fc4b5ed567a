#!/usr/bin/python3
"""Under a tight limit on its address space (ulimit -v) the program starts, or ends with its
own German line and status 1: never with Qt's abort or a crash. With no limit, its open window
takes less address space than the tightest limit it must start under, however many threads it
runs.

Usage: tight_memory.py PATH_TO_VENTARION
Exit status 0: passed, 1: failed, 77: Xvfb or xdotool is missing (skipped).
"""

import os
import resource
import subprocess
import sys

from memory import peak_kib
from xsession import TIMEOUT, Failure, positional, program_on_own_x_server, run_test, until

# KiB of address space under which the window opens. An allocator arena for each thread (64 MiB
# of address space) once took the open window to 222000 KiB, and whether it started under
# 150000 depended on where the C library happened to place an arena.
STARTS_UNDER = (150000, 120000)
# Tighter ones, under which the program may end instead: at the time of writing with a crash in
# a library (90000) or with no display plugin (85000). Tighter still, the dynamic loader
# cannot map the libraries and ends the process before it has begun.
MAY_END_UNDER = (100000, 90000, 85000)
LOADER_FAILED = 127


def own_font_cache(session):
    """A fontconfig configuration, the system's own, that writes its caches in the session.
    Where fontconfig cannot map a cache under the limit, it scans the fonts again, fails, and
    writes a cache without them over the good one: for the system when run as root."""
    caches = os.path.join(session.runtime, "fontconfig")
    configuration = os.path.join(session.runtime, "fonts.conf")
    with open(configuration, "w") as file:
        file.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n'
                   f"<fontconfig><cachedir>{caches}</cachedir>"
                   '<include ignore_missing="yes">/etc/fonts/fonts.conf</include></fontconfig>\n')
    return configuration


def limited(kib):
    def apply():
        resource.setrlimit(resource.RLIMIT_AS, (kib * 1024, kib * 1024))
    return apply


def start_under(session, env, program, kib=None):
    """('window', the address space it took in KiB) once the window is up, or the status the
    program ended with and what it wrote to stderr."""
    errors = open(os.path.join(session.runtime, f"stderr-{kib}"), "w+")
    process = subprocess.Popen([program], env=env, stderr=errors,
                               preexec_fn=limited(kib) if kib else None)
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
            return "window", peak_kib(process.pid)
        return "neither a window nor an end", ""
    finally:
        if process.poll() is None:
            process.kill()
        process.wait()


def main():
    program = os.path.abspath(positional(__doc__, "program").program)

    def test(session):
        env = program_on_own_x_server(session, FONTCONFIG_FILE=own_font_cache(session))

        outcome, peak = start_under(session, env, program)
        if outcome != "window" or peak >= min(STARTS_UNDER):
            raise Failure(f"with no limit: expected the window with a peak under "
                          f"{min(STARTS_UNDER)} KiB, got {outcome!r}, {peak!r}")
        print(f"no limit: window, peak {peak} KiB")

        for kib in STARTS_UNDER + MAY_END_UNDER:
            for _ in range(3):
                outcome, said = start_under(session, env, program, kib)
                if outcome == "window":
                    continue
                lines = said.strip().splitlines()
                if kib in STARTS_UNDER:
                    raise Failure(f"under ulimit -v {kib}: expected the window, got {outcome!r}, "
                                  f"stderr {said[-400:]!r}")
                if outcome == LOADER_FAILED and "error while loading shared libraries" in said:
                    continue  # before the program runs: it has nothing of its own to say then
                if outcome != 1 or not lines or not lines[-1].startswith("ventarion: "):
                    raise Failure(f"under ulimit -v {kib}: expected the window, or status 1 "
                                  f"after a German line, got {outcome!r}, stderr {said[-400:]!r}")
            print(f"ulimit -v {kib}: {outcome} {lines[-1] if outcome != 'window' else ''}")

    return run_test(test, ("Xvfb", "xdotool"))


if __name__ == "__main__":
    sys.exit(main())
