#!/usr/bin/python3
"""Pastes from another program that owns the clipboard: one that never answers, and one that
answers.

A program (x11_helper deaf) takes CLIPBOARD and PRIMARY and ignores every request for them.
Umschalt+Einfg, a right click (whose context menu asks the clipboard) and a middle click in
the CFM box must each leave the window answering the accessibility bus within 2 s, and the
paste must insert nothing: the box keeps its text. So must "Einfügen" chosen from a context
menu that opened while an owner answered, once a deaf one has taken the clipboard. Then a program that answers
(x11_helper serve) offers "7", which Umschalt+Einfg pastes, and "4\\0" "2" with a NUL, of which
the box holds, and a screen reader reads, "42". Last, with a deaf owner again, "Kopieren" in
the CFM result's menu and Strg+C on its Berechne each leave the window answering within 2 s
and take the clipboard over: another program pastes the result from Ventarion.

Usage: clipboard_owner.py PATH_TO_VENTARION PATH_TO_X11_HELPER
Exit status 0: passed, 1: failed, 77: a tool it needs is missing (skipped).
"""

import os
import subprocess
import sys
import time

from atspi_e2e import ACCESSIBLE_DESKTOP_TOOLS, accessible_desktop, selection_of, text_of
from xsession import Failure, positional, run_test, wait_for

ANSWER_WITHIN = 2.0


def main():
    args = positional(__doc__, "program", "helper")
    program, helper = os.path.abspath(args.program), os.path.abspath(args.helper)

    def test(session):
        env, pyatspi = accessible_desktop(session)
        run(session, env, program, helper, pyatspi)

    return run_test(test, ACCESSIBLE_DESKTOP_TOOLS + ("xclip",))


def start_owner(session, env, helper, *mode):
    """x11_helper in the mode given, once it owns the clipboard and the selection."""
    owner = session.start([helper, *mode], env=env, stdout=subprocess.PIPE)
    if owner.stdout.readline().strip() != b"ready":
        raise Failure(f"the clipboard owner ({' '.join(mode)}) did not start")
    return owner


def context_menu_up(env):
    """Whether a popup window (the context menu) is mapped on the display."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "ventarion"],
                           env=env, capture_output=True, text=True).stdout.split()
    return len(found) > 1


def run(session, env, program, helper, pyatspi):
    app_env = dict(env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                   LC_ALL="de_DE.UTF-8", LANG="de_DE.UTF-8", LANGUAGE="de")
    ventarion = session.start([program], env=app_env, stderr=subprocess.DEVNULL)

    def application():
        if ventarion.poll() is not None:
            raise Failure(f"the program ended with status {ventarion.returncode}")
        for child in pyatspi.Registry.getDesktop(0):
            if child is not None and child.name == "Ventarion":
                return child
        return None

    app = wait_for("Ventarion on the accessibility bus", application)
    cfm = wait_for("the CFM box", lambda: pyatspi.findDescendant(
        app, lambda n: n is not None and n.name == "CFM-Eingabe"))
    wait_for("focus in the CFM box", lambda: cfm.getState().contains(pyatspi.STATE_FOCUSED))

    deaf = start_owner(session, env, helper, "deaf")

    extents = cfm.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    middle = (str(extents.x + extents.width // 2), str(extents.y + extents.height // 2))
    actions = {
        "Umschalt+Einfg": ["key", "shift+Insert"],
        "a right click": ["mousemove", *middle, "click", "3"],
        "a middle click": ["mousemove", *middle, "click", "2"],
    }
    for name, args in actions.items():
        started = time.monotonic()
        subprocess.run(["xdotool", *args], env=env, check=True)
        # Read over the bus, which the window answers from its event loop.
        time.sleep(0.1)
        text = text_of(cfm)
        took = time.monotonic() - started
        if took > ANSWER_WITHIN:
            raise Failure(f"after {name} the window answered only after {took:.1f} s, "
                          f"expected within {ANSWER_WITHIN:g} s")
        if text != "0":
            raise Failure(f"after {name} the CFM box reads {text!r}, expected '0'")
        print(f"{name}: the window answered after {took:.2f} s, the box reads {text!r}")
        if name == "a right click":  # closes the context menu
            subprocess.run(["xdotool", "key", "Escape"], env=env, check=True)
    deaf.kill()
    deaf.wait()

    # Paste chosen from a context menu that opened while the owner answered, once the owner
    # no longer does.
    owner = start_owner(session, env, helper, "serve", "5")
    subprocess.run(["xdotool", *actions["a right click"]], env=env, check=True)
    wait_for("the context menu", lambda: context_menu_up(env), timeout=5)
    deaf = start_owner(session, env, helper, "deaf")
    started = time.monotonic()
    subprocess.run(["xdotool", "key", "udiaeresis"], env=env, check=True)  # "Einf&ügen"
    wait_for("the context menu to close on Einfügen", lambda: not context_menu_up(env),
             timeout=5)
    try:
        text = text_of(cfm)
    except Exception as error:  # the bus's own deadline ran out
        raise Failure(f"after Einfügen from the context menu the window did not answer the "
                      f"accessibility bus within {time.monotonic() - started:.1f} s, expected "
                      f"within {ANSWER_WITHIN:g} s: {error}") from None
    took = time.monotonic() - started
    if took > ANSWER_WITHIN or text != "0":
        raise Failure(f"after Einfügen from the context menu the window answered after "
                      f"{took:.1f} s and the CFM box reads {text!r}, expected within "
                      f"{ANSWER_WITHIN:g} s and '0'")
    print(f"Einfügen from the context menu: the window answered after {took:.2f} s, "
          f"the box reads {text!r}")
    for helper_process in (deaf, owner):
        helper_process.kill()
        helper_process.wait()

    # An owner that answers: the paste replaces the selected text at once.
    for offered, wanted in (("7", "7"), ("4\\0" "2", "42")):
        owner = start_owner(session, env, helper, "serve", offered)
        subprocess.run(["xdotool", "key", "End", "shift+Home"], env=env, check=True)
        wait_for("the whole CFM box selected", lambda: selection_of(cfm) ==
                 [(0, len(text_of(cfm)))], timeout=5)
        started = time.monotonic()
        subprocess.run(["xdotool", "key", "shift+Insert"], env=env, check=True)
        wait_for(f"the CFM box to read {wanted!r} after pasting {offered!r}",
                 lambda: text_of(cfm), lambda text: text == wanted, timeout=5)
        print(f"{offered!r} pasted as {wanted!r} after {time.monotonic() - started:.2f} s")
        owner.kill()
        owner.wait()
    copy_from_a_deaf_owner(session, env, helper, app, pyatspi)
    if ventarion.poll() is not None:
        raise Failure(f"the program ended with status {ventarion.returncode}")


def copy_from_a_deaf_owner(session, env, helper, app, pyatspi):
    """A copy asks nothing of the clipboard's owner: it takes the clipboard over."""
    result = wait_for("the CFM result box", lambda: pyatspi.findDescendant(
        app, lambda n: n is not None and n.name == "Ergebnis in m³/h"))
    extents = result.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    middle = (str(extents.x + extents.width // 2), str(extents.y + extents.height // 2))

    def by_menu():
        subprocess.run(["xdotool", "mousemove", *middle, "click", "3"], env=env, check=True)
        wait_for("the result box's menu", lambda: context_menu_up(env), timeout=5)
        subprocess.run(["xdotool", "key", "k"], env=env, check=True)  # "&Kopieren"

    def by_keyboard():  # from the CFM box over the m³/h box to its Berechne
        subprocess.run(["xdotool", "key", "Tab", "Tab", "ctrl+c"], env=env, check=True)

    for name, copy in (("Kopieren in the result box's menu", by_menu),
                       ("Strg+C on Berechne", by_keyboard)):
        deaf = start_owner(session, env, helper, "deaf")
        started = time.monotonic()
        copy()
        text = text_of(result)
        took = time.monotonic() - started
        pasted = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=env,
                                capture_output=True, text=True, timeout=5).stdout
        if took > ANSWER_WITHIN or pasted != text:
            raise Failure(f"after {name} the window answered after {took:.1f} s and another "
                          f"program pasted {pasted!r}, expected within {ANSWER_WITHIN:g} s "
                          f"and the result {text!r}")
        print(f"{name}: the window answered after {took:.2f} s; pasted elsewhere {pasted!r}")
        deaf.kill()
        deaf.wait()


if __name__ == "__main__":
    sys.exit(main())
