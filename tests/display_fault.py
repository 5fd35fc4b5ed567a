#!/usr/bin/python3
"""Runs a command against a display that fails in one way, for check_no_display.cmake.

Usage: display_fault.py FAULT NUMBER COMMAND...
FAULT is one of
  silent   a socket at /tmp/.X11-unix/XNUMBER that accepts and never answers
  stopped  an X server on :NUMBER, stopped (SIGSTOP) before the command starts
  refused  an X server on :NUMBER that wants a cookie, and XAUTHORITY naming none
  killed   an X server on :NUMBER that is killed once the command's About box is up
  wayland  a socket at /tmp/ventarion-wayland-NUMBER that accepts and never answers
The command runs with DISPLAY=:NUMBER, or for "wayland" with WAYLAND_DISPLAY naming the
socket and no DISPLAY; its stdout and stderr pass through and its status is this script's. A command that has not ended after 20 s is killed, with status 124.
"""

import os
import signal
import socket
import subprocess
import sys
import time

from xsession import Failure, Session, start_x_server, until

DEADLINE = 20.0
SCREEN = "800x600"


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
    listener = None
    session = Session("ventarion-display-")
    work = session.runtime
    path = None
    try:
        if fault in ("silent", "wayland"):
            listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            if fault == "silent":
                path = f"/tmp/.X11-unix/X{number}"
                os.makedirs("/tmp/.X11-unix", exist_ok=True)
            else:
                path = f"/tmp/ventarion-wayland-{number}"
                if os.path.exists(path):  # left by a run that was killed
                    os.unlink(path)
                del env["DISPLAY"]
                env["WAYLAND_DISPLAY"] = path
            listener.bind(path)
            listener.listen(8)
        elif fault == "stopped":
            start_x_server(session, SCREEN, number)
            session.x_server.send_signal(signal.SIGSTOP)
        elif fault == "refused":
            # The cookie is the test's own, and the command is handed none.
            cookie = os.path.join(work, "cookie")
            subprocess.run(["xauth", "-f", cookie, "add", f":{number}", ".",
                            os.urandom(16).hex()], check=True, capture_output=True)
            start_x_server(session, SCREEN, number, ("-auth", cookie), xauthority=cookie)
            env["XAUTHORITY"] = os.path.join(work, "no-cookie")
        elif fault == "killed":
            start_x_server(session, SCREEN, number)
        else:
            sys.exit(f"unknown fault {fault}")

        program = subprocess.Popen(command, env=env)
        if fault == "killed":
            if not open_about_box(number, program):
                program.kill()
                program.wait()
                sys.exit("the About box did not open")
            session.x_server.kill()
        try:
            return program.wait(timeout=DEADLINE)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()
            print(f"display_fault.py: still running after {DEADLINE:g} s, killed",
                  file=sys.stderr)
            return 124
    except Failure as failure:
        sys.exit(str(failure))
    finally:
        if listener:
            listener.close()
            os.unlink(path)
        if fault == "stopped" and getattr(session, "x_server", None):
            session.x_server.send_signal(signal.SIGCONT)
        session.stop()


if __name__ == "__main__":
    sys.exit(main())
