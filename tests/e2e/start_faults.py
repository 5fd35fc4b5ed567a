#!/usr/bin/python3
"""The faults that a desktop meets at start-up, one table: a session or accessibility bus that
never answers, is stopped or sends no D-Bus at all, too few open files, a screen that the X
server lacks, and a platform with no screen. Each case must end within its deadline either in
the painted window, with the German line given on stderr, or in status 1 after exactly the
German line given. No English line may come.

Usage: start_faults.py PATH_TO_VENTARION
Exit status 0: passed, 1: failed, 77: Xvfb, xdotool, dbus-daemon or ImageMagick is missing.
"""

import os
import resource
import signal
import socket
import subprocess
import sys
import threading

from xsession import SKIPPED, Checks, Session, positional, start_x_server, until

BUS_LINE = ("ventarion: Der {} ({}) antwortet nicht; das Programm läuft ohne ihn, für "
            "Bildschirmleser nicht erreichbar.")
SESSION_BUS_LINE = BUS_LINE.format("Sitzungsbus", "DBUS_SESSION_BUS_ADDRESS")
ACCESSIBILITY_BUS_LINE = BUS_LINE.format("Bus der Bedienungshilfen", "AT_SPI_BUS_ADDRESS")
FILES_LINE = ("ventarion: Das Programm braucht mindestens 16 offene Dateien, erlaubt sind nur "
              "{} (ulimit -n).")


class FakeBus:
    """A socket that accepts connections and then never answers, or answers with lines that
    are no D-Bus greeting."""

    def __init__(self, path, garbage):
        self.listener = socket.socket(socket.AF_UNIX)
        self.listener.bind(path)
        self.listener.listen(8)
        self.garbage = garbage
        self.connections = []
        self.address = f"unix:path={path}"
        threading.Thread(target=self.serve, daemon=True).start()

    def serve(self):
        while True:
            try:
                connection, _ = self.listener.accept()
            except OSError:
                return
            self.connections.append(connection)
            if self.garbage:
                connection.sendall(b"\xff\x00GARBAGE\r\nnothing of D-Bus here\r\n" * 8)


def start_bus(session, name):
    """A real session bus; returns its address and its process."""
    path = os.path.join(session.runtime, name)
    bus = session.start(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                         f"--address=unix:path={path}", "--print-address=1"],
                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    address = bus.stdout.readline().decode().strip()
    return address, bus


def open_files(limit):
    def apply():
        resource.setrlimit(resource.RLIMIT_NOFILE, (limit, limit))
    return apply


def window_id(env):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Ventarion"],
                           env=env, capture_output=True, text=True)
    return found.stdout.split()[0] if found.returncode == 0 and found.stdout.split() else None


def colours_drawn(env, window):
    """How many colours the window shows: one or two for a window mapped but never painted."""
    shot = subprocess.run(["import", "-window", window, "-format", "%k", "info:"], env=env,
                          capture_output=True, text=True)
    return int(shot.stdout.strip() or 0) if shot.returncode == 0 else 0


def run_case(session, env, deadline, preexec=None):
    """(what happened, stderr): 'window' once the window is painted, else the exit status."""
    errors_path = os.path.join(session.runtime, "stderr")
    with open(errors_path, "w+") as errors:
        process = subprocess.Popen([PROGRAM], env=env, stdout=subprocess.DEVNULL, stderr=errors,
                                   preexec_fn=preexec)

        def outcome():
            if process.poll() is not None:
                return process.returncode
            window = window_id(env)
            return "window" if window and colours_drawn(env, window) > 8 else None

        try:
            seen = until(outcome, deadline, done=lambda value: value is not None, pause=0.1)
        finally:
            if process.poll() is None:
                process.kill()
            process.wait()
        errors.seek(0)
        return seen, errors.read()


def main():
    global PROGRAM
    PROGRAM = os.path.abspath(positional(__doc__, "program").program)
    for tool in ("Xvfb", "xdotool", "dbus-daemon", "import"):
        if not any(os.access(os.path.join(d, tool), os.X_OK)
                   for d in os.environ.get("PATH", "").split(os.pathsep)):
            print(f"{tool} missing: skipped")
            return SKIPPED

    check = Checks()
    session = Session()
    try:
        display = start_x_server(session)
        base = {k: v for k, v in os.environ.items()
                if k not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "AT_SPI_BUS_ADDRESS",
                             "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "NO_AT_BRIDGE")}
        live, _ = start_bus(session, "live-bus")
        stopped, stopped_bus = start_bus(session, "stopped-bus")
        stopped_bus.send_signal(signal.SIGSTOP)
        silent = FakeBus(os.path.join(session.runtime, "silent-bus"), garbage=False).address
        garbage = FakeBus(os.path.join(session.runtime, "garbage-bus"), garbage=True).address
        base.update(DISPLAY=display, XDG_RUNTIME_DIR=session.runtime, LC_ALL="de_DE.UTF-8",
                    LANG="de_DE.UTF-8", DBUS_SESSION_BUS_ADDRESS=live)
        # (case, changes to the environment, what it must end in, the German line, seconds,
        # limits to start under)
        cases = [
            ("a session bus that answers", {}, "window", "", 10, None),
            ("a stopped session bus", {"DBUS_SESSION_BUS_ADDRESS": stopped}, "window",
             SESSION_BUS_LINE, 6, None),
            ("a session bus that accepts and never answers",
             {"DBUS_SESSION_BUS_ADDRESS": silent}, "window", SESSION_BUS_LINE, 6, None),
            ("a session bus that sends garbage", {"DBUS_SESSION_BUS_ADDRESS": garbage},
             "window", SESSION_BUS_LINE, 6, None),
            ("an accessibility bus that never answers, accessibility always on",
             {"AT_SPI_BUS_ADDRESS": silent, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}, "window",
             ACCESSIBILITY_BUS_LINE, 6, None),
            ("ulimit -n 8", {}, 1, FILES_LINE.format(8), 5, open_files(8)),
            ("ulimit -n 9", {}, 1, FILES_LINE.format(9), 5, open_files(9)),
            ("a screen that the X server lacks", {"DISPLAY": display + ".7"}, 1,
             f"ventarion: Keine Anzeige erreichbar: die X11-Anzeige {display}.7 (DISPLAY) hat "
             "keinen Bildschirm 7.", 8, None),
            ("linuxfb without a framebuffer", {"QT_QPA_PLATFORM": "linuxfb"}, 1,
             "ventarion: Keine Anzeige erreichbar: das Anzeigemodul „linuxfb“ findet keinen "
             "Bildschirm.", 8, None),
        ]
        for name, changes, expect, line, deadline, preexec in cases:
            env = dict(base, **changes)
            seen, said = run_case(session, env, deadline, preexec)
            wanted = line + "\n" if line else ""
            check(seen == expect and said == wanted,
                  f"{name}: {'the painted window' if expect == 'window' else f'status {expect}'} "
                  f"within {deadline} s and stderr {wanted!r}", (seen, said[-600:]))
            print(f"{name}: {seen}, {said.strip()!r}")
    finally:
        for process in session.processes:
            if process.poll() is None:
                process.send_signal(signal.SIGCONT)
        session.stop()
    return check.report()


if __name__ == "__main__":
    sys.exit(main())
