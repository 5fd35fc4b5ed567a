#!/usr/bin/python3
"""Runs a command against an X display that fails in one way, for check_no_display.cmake.

Usage: display_fault.py FAULT NUMBER COMMAND...
FAULT is one of
  silent   a socket at /tmp/.X11-unix/XNUMBER that accepts and never answers
  stopped  an X server on :NUMBER, stopped (SIGSTOP) before the command starts
  refused  an X server on :NUMBER that wants a cookie, and XAUTHORITY naming none
  killed   an X server on :NUMBER that is killed once the command's About box is up
The command runs with DISPLAY=:NUMBER; its stdout and stderr pass through and its status is
this script's. A command that has not ended after 20 s is killed, with status 124.
"""

import os
import signal
import socket
import subprocess
import sys
import tempfile
import time

from xsession import until

DEADLINE = 20.0


def start_server(number, work, *extra):
    server = subprocess.Popen(["Xvfb", f":{number}", "-noreset", "-nolisten", "tcp",
                               "-screen", "0", "800x600x24", *extra],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env = dict(os.environ, DISPLAY=f":{number}")
    if extra:  # the cookie is the test's own
        env["XAUTHORITY"] = os.path.join(work, "cookie")
    if not until(lambda: server.poll() is None and subprocess.run(
            ["xdpyinfo"], env=env, capture_output=True).returncode == 0, 10, pause=0.05):
        server.kill()
        sys.exit(f"Xvfb :{number} did not start")
    return server


def open_about_box(number, program):
    """Opens the About box through the "?" menu and waits until it is up."""
    env = dict(os.environ, DISPLAY=f":{number}")

    def xdotool(*args):
        return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True)

    if not until(lambda: xdotool("search", "--onlyvisible", "--name", "^Ventarion").stdout
                 or program.poll() is not None, 10):
        return False
    xdotool("key", "alt+shift+slash")
    time.sleep(0.3)
    xdotool("key", "Return")
    return until(lambda: xdotool("search", "--onlyvisible", "--name", "^About$").stdout
                 or program.poll() is not None, 10)


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    fault, number, command = sys.argv[1], sys.argv[2], sys.argv[3:]
    env = dict(os.environ, DISPLAY=f":{number}")
    server = listener = None
    with tempfile.TemporaryDirectory(prefix="ventarion-display-") as work:
        try:
            if fault == "silent":
                listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                path = f"/tmp/.X11-unix/X{number}"
                os.makedirs("/tmp/.X11-unix", exist_ok=True)
                listener.bind(path)
                listener.listen(8)
            elif fault == "stopped":
                server = start_server(number, work)
                server.send_signal(signal.SIGSTOP)
            elif fault == "refused":
                cookie = os.path.join(work, "cookie")
                subprocess.run(["xauth", "-f", cookie, "add", f":{number}", ".",
                                os.urandom(16).hex()], check=True, capture_output=True)
                server = start_server(number, work, "-auth", cookie)
                env["XAUTHORITY"] = os.path.join(work, "no-cookie")
            elif fault == "killed":
                server = start_server(number, work)
            else:
                sys.exit(f"unknown fault {fault}")

            program = subprocess.Popen(command, env=env)
            if fault == "killed":
                if not open_about_box(number, program):
                    program.kill()
                    program.wait()
                    sys.exit("the About box did not open")
                server.kill()
            try:
                return program.wait(timeout=DEADLINE)
            except subprocess.TimeoutExpired:
                program.kill()
                program.wait()
                print(f"display_fault.py: still running after {DEADLINE:g} s, killed",
                      file=sys.stderr)
                return 124
        finally:
            if listener:
                listener.close()
                os.unlink(f"/tmp/.X11-unix/X{number}")
            if server:
                server.send_signal(signal.SIGCONT)
                server.kill()
                server.wait()


if __name__ == "__main__":
    sys.exit(main())
