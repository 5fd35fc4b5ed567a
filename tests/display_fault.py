#!/usr/bin/python3
"""Runs a command against a display that fails in one way, for check_no_display.cmake.

Usage: display_fault.py FAULT NAME_FILE COMMAND...
FAULT is one of
  silent   a socket at /tmp/.X11-unix/XN that accepts and never answers
  stopped  an X server on :N, stopped (SIGSTOP) before the command starts
  refused  an X server on :N that wants a cookie, and XAUTHORITY naming none
  killed   an X server on :N that is killed once the command's About box is up
  wayland  a socket at /tmp/ventarion-wayland-N that accepts and never answers
N is a display number that this script claims itself, since other test runs share /tmp: a
socket's number by binding it, an X server's by the server (-displayfd). The display's name
(":N", or the Wayland socket's path) is written to NAME_FILE before the command starts.
The command runs with DISPLAY=:N, or for "wayland" with WAYLAND_DISPLAY naming the socket
and no DISPLAY; its stdout and stderr pass through and its status is this script's. A
command that has not ended after 20 s is killed, with status 124.
"""

import errno
import os
import signal
import socket
import subprocess
import sys
import time

from xsession import Failure, Session, start_x_server, until

DEADLINE = 20.0
SCREEN = "800x600"
# Where the search for a free socket's number begins, clear of the X servers that tests and
# xvfb-run start from 0 and from 99.
FIRST_SOCKET = 61
LAST_SOCKET = 98


def holder_gone(lock):
    """Whether the X lock file names a process that no longer runs: an X server killed by
    SIGKILL leaves its lock and its socket, which the next server on that number replaces,
    as this script does."""
    try:
        with open(lock) as named:
            pid = int(named.read().strip())
        os.kill(pid, 0)
    except (FileNotFoundError, ValueError):
        return False
    except ProcessLookupError:
        return True
    except PermissionError:
        return False
    return False


def drop_stale(lock, path):
    if holder_gone(lock):
        for left in (lock, path):
            try:
                os.unlink(left)
            except FileNotFoundError:
                pass


def silent_socket(path_of, lock_of=None):
    """A listening socket at path_of(n) for the first n that is free, and its path. The claim
    is atomic, since runs beside this one share /tmp: lock_of(n), where given, is created as
    an X server creates its lock file, so that X servers started meanwhile pass the number
    over; then the socket is bound. A number held by another run, or a socket that a killed
    run left behind, is passed over, never taken from it."""
    for number in range(FIRST_SOCKET, LAST_SOCKET + 1):
        path, lock = path_of(number), lock_of(number) if lock_of else None
        if lock:
            drop_stale(lock, path)
            try:
                claim = os.open(lock, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
            except FileExistsError:
                continue
            os.write(claim, f"{os.getpid():10d}\n".encode())
            os.close(claim)
        listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            listener.bind(path)
        except OSError as error:
            listener.close()
            if lock:
                os.unlink(lock)
            if error.errno == errno.EADDRINUSE:
                continue
            raise
        listener.listen(8)
        return listener, path, lock
    raise Failure(f"no free socket from {path_of(FIRST_SOCKET)} to {path_of(LAST_SOCKET)}")


def open_about_box(display, program):
    """Opens the About box through the "?" menu and waits until it is up."""
    env = dict(os.environ, DISPLAY=display)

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
    fault, name_file, command = sys.argv[1], sys.argv[2], sys.argv[3:]
    env = dict(os.environ)
    listener = None
    session = Session("ventarion-display-")
    work = session.runtime
    path = lock = None
    try:
        if fault == "silent":
            os.makedirs("/tmp/.X11-unix", exist_ok=True)
            listener, path, lock = silent_socket(lambda n: f"/tmp/.X11-unix/X{n}",
                                                 lambda n: f"/tmp/.X{n}-lock")
            display = ":" + path.rsplit("X", 1)[1]
        elif fault == "wayland":
            listener, path, lock = silent_socket(lambda n: f"/tmp/ventarion-wayland-{n}")
            display = path
            env.pop("DISPLAY", None)
            env["WAYLAND_DISPLAY"] = path
        elif fault == "stopped":
            display = start_x_server(session, SCREEN)
            session.x_server.send_signal(signal.SIGSTOP)
        elif fault == "refused":
            # The cookie is the test's own, and the command is handed none. Its entry names
            # no display (family "wild", number empty): it holds for the one the server picks.
            cookie = os.path.join(work, "cookie")
            subprocess.run(["xauth", "-f", cookie, "nmerge", "-"], check=True,
                           capture_output=True, text=True,
                           input="ffff 0000  0000  0012 4d49542d4d414749432d434f4f4b49452d31 "
                                 f"0010 {os.urandom(16).hex()}\n")
            display = start_x_server(session, SCREEN, None, ("-auth", cookie),
                                     xauthority=cookie)
            env["XAUTHORITY"] = os.path.join(work, "no-cookie")
        elif fault == "killed":
            display = start_x_server(session, SCREEN)
        else:
            sys.exit(f"unknown fault {fault}")
        if fault != "wayland":
            env["DISPLAY"] = display
        with open(name_file, "w") as named:
            named.write(display)

        program = subprocess.Popen(command, env=env)
        if fault == "killed":
            if not open_about_box(display, program):
                program.kill()
                program.wait()
                sys.exit("the About box did not open")
            session.x_server.kill()
            session.x_server.wait()
            number = display[1:]
            drop_stale(f"/tmp/.X{number}-lock", f"/tmp/.X11-unix/X{number}")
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
        if lock:
            os.unlink(lock)
        if fault == "stopped" and getattr(session, "x_server", None):
            session.x_server.send_signal(signal.SIGCONT)
        session.stop()


if __name__ == "__main__":
    sys.exit(main())
