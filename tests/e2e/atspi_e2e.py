#!/usr/bin/python3
"""Drives the built program from outside, the way assistive technology does.

Starts its own X server, D-Bus session bus and accessibility bus, starts Ventarion on
them, finds the controls by their accessible names, types and clicks through the X server
with xdotool and reads the boxes back over AT-SPI. Everything it starts it stops again,
by process id.

Usage: atspi_e2e.py PATH_TO_VENTARION CAPTION
Exit status 0: passed, 1: failed, 77: a tool it needs is missing (skipped).
"""

import os
import re
import shutil
import subprocess
import sys

from x_session import SKIPPED, TIMEOUT, Failure, Session, start_x_server, wait_for

PAPST = "Papst Lüfter 8412/12 80mm"


def start_desktop(session):
    """X server, session bus and accessibility bus; returns the environment to use them."""
    display = start_x_server(session)

    bus = session.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                        stdout=subprocess.PIPE)
    address = bus.stdout.readline().decode().strip()
    if not address:
        raise Failure("dbus-daemon did not start")

    env = dict(os.environ)
    for name in ("WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR"):
        env.pop(name, None)
    env.update(DISPLAY=display, DBUS_SESSION_BUS_ADDRESS=address,
               XDG_RUNTIME_DIR=session.runtime, NO_AT_BRIDGE="0")

    session.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=env,
                  stderr=subprocess.DEVNULL)
    wait_for("the accessibility bus", lambda: subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
         "org.a11y.Bus.GetAddress"], env=env, capture_output=True).returncode == 0)
    return env


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program, caption = os.path.abspath(sys.argv[1]), sys.argv[2]
    for tool in ("Xvfb", "dbus-daemon", "dbus-send", "xdotool"):
        if not shutil.which(tool):
            print(f"{tool} missing: skipped")
            return SKIPPED
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        print("at-spi2-core missing: skipped")
        return SKIPPED

    session = Session()
    try:
        env = start_desktop(session)
        # pyatspi finds the buses through the environment when it is first imported.
        os.environ.update(env)
        try:
            import pyatspi
        except ImportError:
            print("python3-pyatspi missing: skipped")
            return SKIPPED
        run(session, env, program, caption, pyatspi)
    except Failure as failure:
        print(f"FAIL: {failure}")
        return 1
    finally:
        session.stop()
    print("PASS")
    return 0


def run(session, env, program, caption, pyatspi):
    app_env = dict(env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                   LC_ALL="de_DE.UTF-8", LANG="de_DE.UTF-8", LANGUAGE="de")
    errors = os.path.join(session.runtime, "ventarion.log")
    with open(errors, "w") as log:
        ventarion = session.start([program], env=app_env, stderr=log)

    def application():
        if ventarion.poll() is not None:
            with open(errors) as log:
                raise Failure(f"the program ended with status {ventarion.returncode} before it "
                              f"reached the accessibility bus; it said {log.read()!r}")
        desktop = pyatspi.Registry.getDesktop(0)
        for child in desktop:
            if child is not None and child.name == "Ventarion":
                return child
        return None

    app = wait_for("Ventarion on the accessibility bus", application)
    if os.environ.get("VENTARION_E2E_DUMP"):
        def dump(node, depth=0):
            print("  " * depth, node.getRoleName(), repr(node.name), repr(node.description))
            for child in node:
                dump(child, depth + 1)
        dump(app)

    def find(name, role=None):
        def matches(node):
            return node is not None and node.name == name and (role is None or
                                                                  node.getRole() == role)
        return wait_for(f"a control named {name!r}",
                        lambda: pyatspi.findDescendant(app, matches))

    def text_of(node):
        text = node.queryText()
        return text.getText(0, text.characterCount)

    def xdotool(*args):
        subprocess.run(["xdotool", *args], env=env, check=True)

    def click(node):
        extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        xdotool("mousemove", str(extents.x + extents.width // 2),
                str(extents.y + extents.height // 2), "click", "1")

    def expect(what, probe, wanted):
        wait_for(f"{what} to read {wanted!r}", probe, lambda value: value == wanted, timeout=5)

    def focused(node):
        return node.getState().contains(pyatspi.STATE_FOCUSED) or any(
            child.getState().contains(pyatspi.STATE_FOCUSED) for child in node)

    def selection_of(node):
        text = node.queryText()
        return [text.getSelection(i) for i in range(text.getNSelections())]

    def list_entry(name):
        """The entry of the open fan list that reads name, or None."""
        return pyatspi.findDescendant(
            app, lambda n: n is not None and n.getRole() == pyatspi.ROLE_LIST_ITEM and
            n.name == name and n.getState().contains(pyatspi.STATE_SHOWING))

    def wait_for_menu_item(name):
        return wait_for(f"the menu item {name!r} on screen", lambda: pyatspi.findDescendant(
            app, lambda n: n is not None and n.getRole() == pyatspi.ROLE_MENU_ITEM and
            n.name == name and n.getState().contains(pyatspi.STATE_SHOWING)))

    cfm = find("CFM-Eingabe", pyatspi.ROLE_TEXT)
    cfm_result = find("Ergebnis in m³/h", pyatspi.ROLE_TEXT)
    kubik = find("m³/h-Eingabe", pyatspi.ROLE_TEXT)
    kubik_result = find("Ergebnis in CFM", pyatspi.ROLE_TEXT)
    buttons = wait_for("both Berechne buttons", lambda: pyatspi.findAllDescendants(
        app, lambda n: n is not None and n.name == "Berechne" and
        n.getRole() == pyatspi.ROLE_PUSH_BUTTON))
    descriptions = sorted(button.description for button in buttons)
    if len(buttons) != 2 or len(set(descriptions)) != 2:
        raise Failure(f"the Berechne buttons are not told apart: {descriptions}")
    cfm_button = next(b for b in buttons if "in m³/h" in b.description)

    boxes = (cfm, cfm_result, kubik, kubik_result)
    expect("the four boxes", lambda: [text_of(b) for b in boxes], ["0", "0", "0", "0"])
    if cfm_result.getState().contains(pyatspi.STATE_ENABLED):
        raise Failure("the result box is not disabled")

    # The window opens with the focus in the CFM box: type as a person would.
    window = wait_for("the main window", lambda: pyatspi.findDescendant(
        app, lambda n: n is not None and n.getRole() == pyatspi.ROLE_FRAME))
    expect("the window caption", lambda: window.name, caption)
    wait_for("focus in the CFM box", lambda: cfm.getState().contains(pyatspi.STATE_FOCUSED))
    # The start "0" is selected, so the first key replaces it.
    xdotool("type", "--delay", "30", "42")
    expect("the CFM box after typing straight after the start", lambda: text_of(cfm), "42")

    # Tab selects the whole text of the box it enters; a key that types nothing leaves the
    # box, its selection and its caret as they were.
    xdotool("key", "Tab")
    wait_for("focus in the m³/h box", lambda: kubik.getState().contains(pyatspi.STATE_FOCUSED))
    expect("the selection in the m³/h box", lambda: selection_of(kubik), [(0, 1)])
    xdotool("key", "--delay", "30", "period", "a", "minus", "space", "ctrl+1", "ctrl+comma")
    expect("the m³/h box after keys that type nothing",
           lambda: (text_of(kubik), selection_of(kubik)), ("0", [(0, 1)]))
    # The keypad's decimal key types the German comma, although the server's US layout
    # writes a point with it.
    xdotool("key", "--delay", "30", "KP_1", "KP_Decimal", "KP_5")
    expect("the m³/h box after the keypad's 1, decimal key, 5", lambda: text_of(kubik), "1,5")
    xdotool("key", "--delay", "30", "BackSpace", "BackSpace", "BackSpace", "0")
    expect("the m³/h box typed back to 0", lambda: text_of(kubik), "0")

    xdotool("key", "shift+Tab")
    wait_for("focus back in the CFM box", lambda: cfm.getState().contains(pyatspi.STATE_FOCUSED))
    xdotool("key", "BackSpace")
    xdotool("type", "--delay", "30", "1x0.0")
    expect("the CFM box after typing", lambda: text_of(cfm), "100")
    click(cfm_button)
    expect("the CFM result", lambda: text_of(cfm_result), "170")

    combo = wait_for("the fan list", lambda: pyatspi.findDescendant(
        app, lambda n: n is not None and n.getRole() == pyatspi.ROLE_COMBO_BOX))
    labels = [r.getTarget(0).name for r in combo.getRelationSet()
              if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
    if labels != ["Vorgespeicherte Werte"]:
        raise Failure(f"the fan list is labelled {labels}")
    # The wheel over the closed list, which has no focus, takes neither the focus nor a fan.
    wait_for("focus on the pressed button",
             lambda: cfm_button.getState().contains(pyatspi.STATE_FOCUSED))
    extents = combo.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdotool("mousemove", str(extents.x + extents.width // 3),
            str(extents.y + extents.height // 2))
    xdotool("click", "--repeat", "3", "--delay", "50", "5")
    xdotool("click", "4")
    # X delivers in order: once the key has arrived, the notches have too.
    xdotool("key", "shift+Tab")
    wait_for("the focus to leave the button",
             lambda: not cfm_button.getState().contains(pyatspi.STATE_FOCUSED))
    expect("the boxes after the wheel over the list", lambda: [text_of(b) for b in boxes],
           ["100", "170", "0", "0"])
    expect("the fan list after the wheel", lambda: combo.name, "Lüfter auswählen...")
    wait_for("focus in the m³/h box, one step back from the button",
             lambda: kubik.getState().contains(pyatspi.STATE_FOCUSED))
    xdotool("key", "Tab")
    wait_for("focus back on the button",
             lambda: cfm_button.getState().contains(pyatspi.STATE_FOCUSED))

    # Pick the Papst fan by its list text, from the keyboard: Alt+Down opens the list, the
    # first letters select the fan, Return picks it.
    xdotool("key", "Tab", "Tab")  # from the pressed button over cmdKubik to the list
    wait_for("focus in the fan list", lambda: focused(combo))
    # What has the focus then is the list's text part: a screen reader announces it by its
    # name and its one relation, the label.
    part = wait_for("the focused text part of the fan list", lambda: next(
        (child for child in combo if child is not None and child.getRole() == pyatspi.ROLE_TEXT
         and child.getState().contains(pyatspi.STATE_FOCUSED)), None))
    relations = [(r.getRelationType(), [r.getTarget(i).name for i in range(r.getNTargets())])
                 for r in part.getRelationSet()]
    if part.name != "Vorgespeicherte Werte" or relations != [
            (pyatspi.RELATION_LABELLED_BY, ["Vorgespeicherte Werte"])]:
        raise Failure(f"the focused text part of the fan list is named {part.name!r}, with "
                      f"the relations {relations}")
    expect("the fan list's text part", lambda: text_of(part), "Lüfter auswählen...")
    xdotool("key", "alt+Down")
    wait_for("the fan list open", lambda: list_entry(PAPST))
    xdotool("type", "--delay", "50", "Papst")
    wait_for(f"{PAPST!r} selected in the open list",
             lambda: list_entry(PAPST).getState().contains(pyatspi.STATE_SELECTED))
    xdotool("key", "Return")
    expect("the fan list", lambda: combo.name, PAPST)
    expect("the boxes after picking Papst", lambda: [text_of(b) for b in boxes],
           ["41", "70", "69", "41"])

    # About through the "&?" menu, closed with Esc.
    xdotool("key", "alt+shift+slash")
    wait_for_menu_item("About")
    xdotool("key", "Return")
    about = wait_for("the About box", lambda: pyatspi.findDescendant(
        app, lambda n: n is not None and n.getRole() in (pyatspi.ROLE_DIALOG,
                                                          pyatspi.ROLE_ALERT)
        and n.name == "About"))
    said = wait_for("the About text", lambda: pyatspi.findDescendant(
        about, lambda n: n is not None and n.getRole() == pyatspi.ROLE_LABEL
        and n.name.startswith("Brisholm Software")))
    if said.name.split("\n")[0] != "Brisholm Software" or len(said.name.split("\n")) != 4:
        raise Failure(f"the About box says {said.name!r}")
    xdotool("key", "Escape")
    wait_for("the About box to close", lambda: not pyatspi.findDescendant(
        app, lambda n: n is not None and n.name == "About" and
        n.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)))
    expect("the boxes after About", lambda: [text_of(b) for b in boxes],
           ["41", "70", "69", "41"])

    # Datei > Beenden ends the program with status 0. Without a window manager nobody hands
    # the focus back to the main window once the box is gone; do what one would.
    xdotool("search", "--name", f"^{re.escape(caption)}$", "windowfocus", "--sync")
    wait_for("the main window to be active",
             lambda: window.getState().contains(pyatspi.STATE_ACTIVE))
    xdotool("key", "alt+d")
    wait_for_menu_item("Beenden")
    xdotool("key", "Return")
    try:
        status = ventarion.wait(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        raise Failure("Beenden did not end the program")
    if status != 0:
        raise Failure(f"the program ended with status {status}")


if __name__ == "__main__":
    sys.exit(main())
