#!/usr/bin/python3
"""The Windows program's memory under Wine while it is used with real keys: starts EXE on an X
display of its own (Xvfb) in a fresh prefix, sends rounds of keys of one kind each through
xdotool, and prints after each round the resident memory of the program's process and of the
Wine server, which holds the windows, their texts and the input queues for every process.

    wine_memory.py [--rounds N] [--per-round N] [--kinds a,b] [--random N] [--delay MS]
                   EXE WINE_PREFIX_SCRIPT WORK_DIR

The kinds are those in KINDS; --random N first sends N keys from any key of the keyboard,
with or without a modifier, from a fixed seed. Each round starts with a click into the first
entry box, where a 1024 x 768 screen at 96 dpi has it with the window centred: EXE is the
program or the plain window (win32_window.c), which have their controls at the same places.
A figure that grows round after round is memory that does not level off; the plain window
under the same keys tells Wine's own growth from the program's. Resident memory stays at its
highest: a kind that follows one that grew shows growth only beyond that, so measure a kind
on its own (--kinds) to compare it.

The server also holds every key the program has not yet taken from its queue. When keys come
faster than the program handles them (--delay 4 against picks that change four boxes' texts),
the backlog grows round after round and so does the server's figure, by some 150-500 KiB a
round, then drains: that is input waiting, not memory lost. Under Wine 8 a pick takes the
program some 8-12 ms: pick grows at --delay 4 and 8 and stays flat at 12 and 20, and at 4 too
when each round is followed by a pause long enough to drain it. Before taking a growing server
figure for a leak, run the kind again with a longer --delay; the default, 20 ms, leaves none.
"""
import argparse
import os
import random
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "support"))
from memory import resident_kib, settled_kib  # noqa: E402
from xsession import until, wine_desktop  # noqa: E402

# What one round sends, by kind: xdotool key names. The window starts with the focus in
# txtCFM; every round leaves it there.
KINDS = {
    "digits": ["1", "2", "3", "4", "5", "6", "7", "8", "9", "0"] + ["BackSpace"] * 10,
    # Digits and backspaces at random: the text's length wanders, and fitting it to the box
    # picks one font size after another.
    "walk": [key if key != "b" else "BackSpace"
             for key in random.Random(5).choices("0123456789" + "b" * 10, k=1000)],
    "tab": ["Tab"] * 5,
    "paste": ["shift+Insert"] + ["BackSpace"] * 6,
    "editmenu": ["shift+F10", "Escape"],
    "menukey": ["Menu", "Escape"],
    "menubar": ["F10", "Escape", "Escape"],
    "about": ["F10", "Right", "Return", "Return"],
    "warning": ["9"] * 11 + ["Tab", "Return", "Return", "shift+Tab"] + ["BackSpace"] * 11,
    "fans": ["shift+Tab", "Down", "Down", "Down", "Up", "Tab"],
    "enter": ["Return", "Escape"],
    "pick": ["shift+Tab"] + ["Down", "Up"] * 500 + ["Tab"],
    "tabcombo": ["shift+Tab", "Tab"],
    "calc": ["1", "Tab", "Return", "shift+Tab", "BackSpace"],
}


# The random keys: any key of a PC keyboard, alone or with Shift, Ctrl or Alt, but none that
# ends the program (Alt+F4, and F10 or Alt, which open the menu bar with Beenden in it); the
# menus have kinds of their own.
PLAIN = (list("abcdefghijklmnopqrstuvwxyz0123456789") +
         ["minus", "equal", "comma", "period", "slash", "semicolon", "apostrophe", "space",
          "bracketleft", "bracketright", "backslash", "grave", "Tab", "Return", "Escape",
          "BackSpace", "Delete", "Insert", "Home", "End", "Prior", "Next", "Left", "Right",
          "Up", "Down", "Menu", "KP_0", "KP_5", "KP_Decimal", "KP_Add", "KP_Enter"] +
         [f"F{n}" for n in range(1, 13) if n != 10])


def random_keys(rng, count):
    keys = []
    while len(keys) < count:
        key = rng.choice(PLAIN)
        modifier = rng.choice(["", "", "", "", "shift+", "shift+", "ctrl+", "alt+"])
        if modifier == "alt+" and key in ("F4", "d", "Escape", "Tab", "space"):
            modifier = ""
        keys.append(modifier + key)
    return keys


def pids_named(word, env):
    found = subprocess.run(["pgrep", "-f", word], capture_output=True, text=True).stdout.split()
    mine = []
    for pid in found:
        try:
            with open(f"/proc/{pid}/environ", "rb") as environ:
                if f"WINEPREFIX={env['WINEPREFIX']}".encode() in environ.read().split(b"\0"):
                    mine.append(int(pid))
        except OSError:
            pass
    return mine


def send(keys, env, delay):
    # In chunks, so that one xdotool call stays short.
    for start in range(0, len(keys), 200):
        subprocess.run(["xdotool", "key", "--delay", str(delay), *keys[start:start + 200]],
                       env=env, check=True, timeout=600)


def settle(pid):
    """The program's memory once it stops changing for a moment."""
    return settled_kib(pid, within=0, timeout=6, pause=0.3)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--per-round", type=int, default=1000, help="keys a round")
    parser.add_argument("--kinds", default=",".join(KINDS))
    parser.add_argument("--random", type=int, default=0)
    # 20 ms, 50 keys a second, is faster than anyone types and slower than a pick takes, so
    # that no backlog of keys counts as memory.
    parser.add_argument("--delay", type=int, default=20, help="ms between keys")
    parser.add_argument("exe")
    parser.add_argument("prefix_script")
    parser.add_argument("work")
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    prefix = os.path.join(args.work, "wine")
    with wine_desktop(prefix, args.prefix_script, "de_DE") as env:
        subprocess.run(["xclip", "-selection", "clipboard"], input="12345", text=True, env=env,
                       timeout=10)
        log = open(os.path.join(args.work, "program.log"), "w")
        app = subprocess.Popen(["wine", args.exe], env=env, stdin=subprocess.DEVNULL,
                               stdout=log, stderr=log)
        try:
            name = os.path.basename(args.exe)
            pid = until(lambda: pids_named(name, env), 30)
            server = until(lambda: pids_named("wineserver", env), 10)
            pid, server = max(pid), server[0]
            until(lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                          str(pid)], env=env, capture_output=True).returncode == 0,
                  30)
            time.sleep(1)
            print(f"program pid {pid}, wineserver pid {server}")
            print(f"start: program {settle(pid)} KiB, server {resident_kib(server)} KiB", flush=True)
            if args.random:
                rng = random.Random(28)
                keys = random_keys(rng, args.random)
                began = time.monotonic()
                send(keys, env, args.delay)
                print(f"random {len(keys)} keys ({time.monotonic() - began:.0f} s): program "
                      f"{settle(pid)} KiB, server {resident_kib(server)} KiB", flush=True)
            for kind in args.kinds.split(","):
                unit = KINDS[kind]
                keys = unit * max(1, args.per_round // len(unit))
                figures = []
                for _ in range(args.rounds):
                    # Into txtCFM, wherever the keys before left the focus.
                    subprocess.run(["xdotool", "mousemove", "398", "361", "click", "1"], env=env,
                                   timeout=10)
                    send(keys, env, args.delay)
                    figures.append((settle(pid), resident_kib(server)))
                growth = figures[-1][0] - figures[0][0]
                print(f"{kind:9} {len(keys)} keys a round: program "
                      f"{' '.join(str(p) for p, _ in figures)} KiB (+{growth} after the first); "
                      f"server {' '.join(str(s) for _, s in figures)} KiB", flush=True)
            subprocess.run(["import", "-window", "root", os.path.join(args.work, "end.png")],
                           env=env, timeout=30)
        finally:
            app.kill()
            app.wait(timeout=20)
    return 0


if __name__ == "__main__":
    sys.exit(main())
