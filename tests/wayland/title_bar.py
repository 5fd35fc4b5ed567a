#!/usr/bin/python3
"""The window's title bar on a Wayland desktop whose compositor draws none for Wayland clients.

Starts Weston's headless backend, drawing with pixman, with XWayland, on a socket and runtime
folder of its own, and the program in the session a desktop gives it: WAYLAND_DISPLAY and
DISPLAY (XWayland's) set, no platform named. The program must open on X11, where the
compositor draws the title bar: it makes no Wayland window of its own, and its X11 window
bears the whole caption, a fixed size and no maximise or minimise decoration. A screenshot
taken with Weston's screenshooter is read back: above the window's client area the title bar
shows the caption centred over the window, as a whole caption is, and right of it one button
only, the close box. The screenshot stays in WORK_DIR to be looked at.

Usage: title_bar.py PATH_TO_VENTARION WORK_DIR CAPTION
Exit status 0: passed, 1: failed, 77: Weston, its XWayland or a tool is missing (skipped).
"""

import glob
import os
import re
import shutil
import subprocess
import sys

from pictures import Picture, contrast
from xsession import Failure, Skipped, positional, run_test, wait_for

# A column of the title bar is ink where a pixel stands out this much from the bar.
INK = 2.0
# Ink columns closer than this are one mark: the caption's words (Weston's title font sets
# them 8 or 9 pixels apart), a button's drawing.
GAP = 12


def find_client(shot, client):
    """Where the client area's picture stands in the screenshot: the place where its first
    row and its middle row both match."""
    first, middle = client.row(0), client.row(client.height // 2)
    for y in range(shot.height - client.height):
        line = shot.data[3 * y * shot.width:3 * (y + 1) * shot.width]
        x = line.find(first)
        while x >= 0:
            if x % 3 == 0 and shot.row(y + client.height // 2, x // 3, client.width) == middle:
                return x // 3, y
            x = line.find(first, x + 1)
    return None


def marks(shot, left, width, top, bottom, bar):
    """The runs of ink columns across the title bar, as (first, last) columns."""
    runs, start, last = [], None, None
    for x in range(left, left + width):
        inked = any(contrast(shot.at(x, y), bar) >= INK for y in range(top, bottom))
        if inked:
            if start is None or x - last > GAP:
                if start is not None:
                    runs.append((start, last))
                start = x
            last = x
    if start is not None:
        runs.append((start, last))
    return runs


def main():
    options = positional(__doc__, "program", "work_dir", "caption")
    program, work = os.path.abspath(options.program), os.path.abspath(options.work_dir)
    os.makedirs(work, exist_ok=True)
    caption = options.caption

    def test(session):
        if not shutil.which("Xwayland"):
            raise Skipped("Xwayland")
        runtime = session.runtime
        log = os.path.join(runtime, "weston.log")
        with open(log, "w") as out:
            weston = session.start(
                ["weston", "--no-config", "--backend=headless-backend.so", "--use-pixman",
                 "--xwayland", "--debug", "--socket=ventarion-title", "--idle-time=0",
                 "--width=800", "--height=600"],
                env=dict(os.environ, XDG_RUNTIME_DIR=runtime), stdout=out, stderr=out)

        def x_display():
            if weston.poll() is not None:
                with open(log) as out:
                    raise Failure(f"weston ended with {weston.returncode}: {out.read()}")
            with open(log) as out:
                found = re.search(r"xserver listening on display (:\d+)", out.read())
            return found and found.group(1)
        display = wait_for("weston's XWayland display in its log", x_display)
        if "xwayland.so" in open(log).read() and "Failed to load module" in open(log).read():
            raise Skipped("weston's xwayland module")

        env = {k: v for k, v in os.environ.items() if k not in ("QT_QPA_PLATFORM",
                                                                  "QT_SCALE_FACTOR")}
        env.update(XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY="ventarion-title", DISPLAY=display,
                   XDG_SESSION_TYPE="wayland", WAYLAND_DEBUG="client", LC_ALL="de_DE.UTF-8",
                   LANG="de_DE.UTF-8", LANGUAGE="de", NO_AT_BRIDGE="1")
        program_log = os.path.join(runtime, "program.log")
        with open(program_log, "w") as out:
            process = session.start([program], env=env, stdout=out, stderr=out)

        def window():
            if process.poll() is not None:
                with open(program_log) as out:
                    raise Failure(f"the program ended with {process.returncode}: "
                                  f"{out.read()[-2000:]}")
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                    f"^{re.escape(caption)}$"], env=env, capture_output=True,
                                   text=True).stdout.split()
            return found and found[0]
        window_id = wait_for(f"an X11 window named {caption!r} on XWayland", window)

        with open(program_log) as out:
            requests = out.read()
        if "xdg_toplevel" in requests:
            raise Failure("expected no Wayland window of the program's own; it made an "
                          "xdg_toplevel")

        properties = subprocess.run(["xprop", "-id", window_id, "WM_NAME", "WM_NORMAL_HINTS",
                                     "_MOTIF_WM_HINTS"], env=env, capture_output=True,
                                    text=True).stdout
        smallest = re.search(r"minimum size: (\d+) by (\d+)", properties)
        largest = re.search(r"maximum size: (\d+) by (\d+)", properties)
        if not (smallest and largest and smallest.groups() == largest.groups()):
            raise Failure(f"expected a fixed size (minimum = maximum) in WM_NORMAL_HINTS, saw "
                          f"{properties!r}")
        motif = re.search(r"_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = (.*)", properties)
        if motif:
            flags, functions, decorations = (int(v, 0) for v in motif.group(1).split(", ")[:3])
            # MWM_HINTS_DECORATIONS; MWM_DECOR_ALL, MINIMIZE 0x20, MAXIMIZE 0x40.
            if flags & 2 and (decorations & 1 or decorations & 0x60):
                raise Failure(f"expected no maximise or minimise decoration in "
                              f"_MOTIF_WM_HINTS, saw {motif.group(1)}")

        # The client area as the program drew it, and the screen as the compositor shows it.
        client_png = os.path.join(work, "title-bar-client.png")
        wait_for("the client area drawn", lambda: subprocess.run(
            ["import", "-window", window_id, client_png], env=env,
            capture_output=True).returncode == 0 and Picture(client_png).width > 300)
        client = Picture(client_png)

        def screenshot():
            for old in glob.glob(os.path.join(runtime, "wayland-screenshot*.png")):
                os.remove(old)
            subprocess.run(["weston-screenshooter"], cwd=runtime, env=env,
                           capture_output=True, timeout=10)
            taken = glob.glob(os.path.join(runtime, "wayland-screenshot*.png"))
            if not taken:
                return None
            shot = Picture(taken[0])
            place = find_client(shot, client)
            if place:
                shutil.copy(taken[0], os.path.join(work, "title-bar.png"))
            return place and (shot, place)
        shot, (x, y) = wait_for("a screenshot showing the client area", screenshot,
                                timeout=20)
        shot_path = os.path.join(work, "title-bar.png")

        # The title bar: the rows above the client area whose commonest colour is the bar's,
        # which the row just above the client area shows.
        def commonest(row):
            counts = {}
            for i in range(0, len(row), 3):
                pixel = tuple(row[i:i + 3])
                counts[pixel] = counts.get(pixel, 0) + 1
            return max(counts, key=counts.get)
        bar = commonest(shot.row(y - 1, x, client.width))
        top = y - 1
        while top > 0 and commonest(shot.row(top - 1, x, client.width)) == bar:
            top -= 1
        found = marks(shot, x, client.width, top, y - 1, bar)
        print(f"title bar {y - top} px high over the client area at ({x},{y}); marks at "
              f"{found}; screenshot {shot_path}")
        if len(found) < 2:
            raise Failure(f"expected a caption and a close box in the title bar, saw marks at "
                          f"{found} ({shot_path})")
        words = max(found, key=lambda run: run[1] - run[0])
        after = [run for run in found if run[0] > words[1]]
        if len(after) != 1:
            raise Failure(f"expected one button right of the caption, the close box, saw "
                          f"{len(after)} at {after} ({shot_path})")
        centre, middle = (words[0] + words[1]) / 2, x + (client.width - 1) / 2
        if abs(centre - middle) > 3:
            raise Failure(f"expected the whole caption centred over the window at {middle}, "
                          f"saw its ink from {words[0]} to {words[1]}, centred at {centre}: "
                          f"cut ({shot_path})")

    return run_test(test, ("weston", "weston-screenshooter", "xdotool", "xprop", "import",
                           "convert"))


if __name__ == "__main__":
    sys.exit(main())
