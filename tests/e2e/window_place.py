#!/usr/bin/python3
"""Where the window opens, as a person sees it: under Xvfb with a window manager (openbox),
on a normal screen and on a small one with Qt's scaling at 2. The whole frame, title bar
included, must sit in the middle of the screen's work area, and its top-left corner never
outside it. Everything it starts it stops again, by process id.

Usage: window_place.py PATH_TO_VENTARION
Exit status 0: passed, 1: failed, 77: a tool it needs is missing (skipped).
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
TIMEOUT = 10.0
CAPTION = "Ventarion 1.2a - Brisholm Software"


class Failure(Exception):
    pass


def wait_for(what, probe, done=bool, timeout=TIMEOUT):
    """Reads probe() until done(value) holds; returns that value, or fails with the last."""
    deadline = time.monotonic() + timeout
    last = "nothing read"
    while True:
        try:
            value = probe()
            if done(value):
                return value
            last = f"last read {value!r}"
        except (subprocess.CalledProcessError, ValueError, IndexError) as error:
            last = f"last error {error!r}"
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:g} s waiting for {what} ({last})")
        time.sleep(0.05)


class Session:
    """The processes this test starts, stopped in reverse order."""

    def __init__(self):
        self.processes = []
        self.runtime = tempfile.mkdtemp(prefix="ventarion-place-")
        os.chmod(self.runtime, 0o700)

    def start(self, args, **kwargs):
        process = subprocess.Popen(args, **kwargs)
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


def start_x_server(session, screen):
    """An X server of the given size on a free display that answers; returns its environment."""
    log = os.path.join(session.runtime, "xvfb.log")
    for _ in range(3):
        read_end, write_end = os.pipe()
        with open(log, "w") as errors:
            server = session.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                    f"{screen}x24", "-nolisten", "tcp"], pass_fds=[write_end],
                                   stderr=errors)
        os.close(write_end)
        number = os.read(read_end, 32).decode().strip()
        os.close(read_end)
        if not number:
            continue
        env = {k: v for k, v in os.environ.items()
               if k not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR")}
        env.update(DISPLAY=":" + number, XDG_RUNTIME_DIR=session.runtime)
        try:
            wait_for(f"the X server on :{number}", lambda: server.poll() is None and subprocess.run(
                ["xdotool", "getdisplaygeometry"], env=env, capture_output=True).returncode == 0,
                timeout=5)
            return env
        except Failure:
            server.kill()
    with open(log) as errors:
        raise Failure(f"Xvfb did not start: {errors.read()!r}")


def start_desktop(session, screen):
    """Xvfb of the given size with openbox; returns the environment to use them."""
    env = start_x_server(session, screen)
    ready = os.path.join(session.runtime, "wm-ready")
    wm = session.start(["openbox", "--startup", f"touch {ready}"], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    wait_for("openbox", lambda: os.path.exists(ready) or wm.poll() is not None)
    if not os.path.exists(ready):
        raise Failure(f"openbox ended: {wm.stderr.read().decode()!r}")
    return env


def numbers(text):
    return [int(n) for n in text.replace(",", " ").split()]


def frame_and_area(env, window):
    """The window's frame (x, y, width, height) on the screen, and the work area."""
    def run(*args):
        return subprocess.run(args, env=env, capture_output=True, text=True,
                              check=True).stdout

    info = run("xwininfo", "-id", window)
    fields = {}
    for line in info.splitlines():
        key, _, value = line.strip().partition(":")
        fields[key] = value.strip()
    x, y = int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"])
    width, height = int(fields["Width"]), int(fields["Height"])
    extents = run("xprop", "-id", window, "_NET_FRAME_EXTENTS").partition("=")[2]
    left, right, top, bottom = numbers(extents)
    area = numbers(run("xprop", "-root", "_NET_WORKAREA").partition("=")[2])[:4]
    return (x - left, y - top, width + left + right, height + top + bottom), tuple(area)


def check(session, program, screen, scale):
    env = start_desktop(session, screen)
    app_env = dict(env, LC_ALL="de_DE.UTF-8", LANG="de_DE.UTF-8", LANGUAGE="de")
    if scale:
        app_env["QT_SCALE_FACTOR"] = scale
    session.start([program], env=app_env, stderr=subprocess.DEVNULL)
    window = wait_for("the window", lambda: subprocess.run(
        ["xdotool", "search", "--name", f"^{CAPTION}$"], env=env, capture_output=True,
        text=True).stdout.split()[0])
    what = f"on {screen}" + (f" at QT_SCALE_FACTOR={scale}" if scale else "")

    def placed(seen):
        (x, y, width, height), (ax, ay, aw, ah) = seen
        inside = ax <= x < ax + aw and ay <= y < ay + ah
        # Centred where it fits; where it does not, at the area's top or left edge.
        cx = ax + (aw - width) // 2 if width <= aw else ax
        cy = ay + (ah - height) // 2 if height <= ah else ay
        return inside and abs(x - cx) <= 1 and abs(y - cy) <= 1

    seen = wait_for(f"the frame centred in the work area {what}",
                    lambda: frame_and_area(env, window), placed)
    print(f"{what}: frame {seen[0]} in the work area {seen[1]}")
    session.stop()


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    program = os.path.abspath(sys.argv[1])
    for tool in ("Xvfb", "openbox", "xdotool", "xprop", "xwininfo"):
        if not shutil.which(tool):
            print(f"{tool} missing: skipped")
            return SKIPPED
    try:
        for screen, scale in (("1024x768", None), ("640x480", "1.5"), ("640x480", "2")):
            session = Session()
            try:
                check(session, program, screen, scale)
            finally:
                session.stop()
    except Failure as failure:
        print(f"FAIL: {failure}")
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
