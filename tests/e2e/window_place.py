#!/usr/bin/python3
"""Where the window opens, as a person sees it: under Xvfb with a window manager (openbox),
on a normal screen and on a small one with Qt's scaling at 2. The whole frame, title bar
included, must sit in the middle of the screen's work area, and its top-left corner never
outside it. Everything it starts it stops again, by process id.

Usage: window_place.py PATH_TO_VENTARION CAPTION
Exit status 0: passed, 1: failed, 77: a tool it needs is missing (skipped).
"""

import os
import re
import shutil
import subprocess
import sys

from xsession import SKIPPED, Failure, Session, positional, start_x_server, wait_for

def start_desktop(session, screen):
    """Xvfb of the given size with openbox; returns the environment to use them."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR")}
    env.update(DISPLAY=start_x_server(session, screen), XDG_RUNTIME_DIR=session.runtime)
    ready = os.path.join(session.runtime, "wm-ready")
    # openbox keeps its log and sessions in the cache folder: the session's own.
    wm = session.start(["openbox", "--startup", f"touch {ready}"],
                       env=dict(env, XDG_CACHE_HOME=session.runtime),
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


# Each screen with Qt's scaling, the frame that openbox draws around the window there, and
# where the frame's top-left corner goes in the work area, which is the whole screen: in the
# middle where the frame fits, at the top or left edge where it is taller or wider.
PLACES = (
    ("1024x768", None, (374, 340), (325, 214)),
    ("640x480", "1.5", (560, 500), (40, 0)),
    ("640x480", "2", (746, 659), (0, 0)),
)


def check(session, program, caption, screen, scale, size, corner):
    env = start_desktop(session, screen)
    app_env = dict(env, LC_ALL="de_DE.UTF-8", LANG="de_DE.UTF-8", LANGUAGE="de")
    if scale:
        app_env["QT_SCALE_FACTOR"] = scale
    session.start([program], env=app_env, stderr=subprocess.DEVNULL)
    window = wait_for("the window", lambda: subprocess.run(
        ["xdotool", "search", "--name", f"^{re.escape(caption)}$"], env=env, capture_output=True,
        text=True).stdout.split()[0])
    what = f"on {screen}" + (f" at QT_SCALE_FACTOR={scale}" if scale else "")
    width, height = numbers(screen.replace("x", " "))

    def placed(seen):
        (x, y, w, h), area = seen
        return (area == (0, 0, width, height) and (w, h) == size
                and abs(x - corner[0]) <= 1 and abs(y - corner[1]) <= 1)

    seen = wait_for(f"the frame {size[0]}x{size[1]} at {corner} in the work area {what}",
                    lambda: frame_and_area(env, window), placed)
    print(f"{what}: frame {seen[0]} in the work area {seen[1]}")
    session.stop()


def main():
    args = positional(__doc__, "program", "caption")
    program, caption = os.path.abspath(args.program), args.caption
    for tool in ("Xvfb", "openbox", "xdotool", "xprop", "xwininfo"):
        if not shutil.which(tool):
            print(f"{tool} missing: skipped")
            return SKIPPED
    try:
        for screen, scale, size, corner in PLACES:
            session = Session("ventarion-place-")
            try:
                check(session, program, caption, screen, scale, size, corner)
            finally:
                session.stop()
    except Failure as failure:
        print(f"FAIL: {failure}")
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
