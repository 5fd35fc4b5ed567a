#!/usr/bin/python3
"""Drives the built program from outside, the way assistive technology does.

Starts its own X server, D-Bus session bus and accessibility bus, starts Ventarion on
them, finds the controls by their accessible names, types and clicks through the X server
with xdotool and reads the boxes back over AT-SPI, and the clipboard with xclip, as another
program pastes it. Everything it starts it stops again, by process id.

Usage: atspi_e2e.py PATH_TO_VENTARION CAPTION COMPANY
Exit status 0: passed, 1: failed, 77: a tool it needs is missing (skipped).
"""

import os
import re
import subprocess
import sys

from xsession import TIMEOUT, Failure, Skipped, positional, run_test, start_x_server, wait_for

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


# What the scripts that read the program over AT-SPI need besides Python's pyatspi.
ACCESSIBLE_DESKTOP_TOOLS = ("Xvfb", "dbus-daemon", "dbus-send", "xdotool",
                            "/usr/libexec/at-spi-bus-launcher")


def accessible_desktop(session):
    """start_desktop's environment, and pyatspi imported on its buses."""
    env = start_desktop(session)
    # pyatspi finds the buses through the environment when it is first imported.
    os.environ.update(env)
    try:
        import pyatspi
    except ImportError:
        raise Skipped("python3-pyatspi")
    return env, pyatspi


def main():
    args = positional(__doc__, "program", "caption", "company")
    program, caption, company = os.path.abspath(args.program), args.caption, args.company

    def test(session):
        env, pyatspi = accessible_desktop(session)
        run(session, env, program, caption, company, pyatspi)

    return run_test(test, ACCESSIBLE_DESKTOP_TOOLS + ("xclip",))


def run(session, env, program, caption, company, pyatspi):
    """The program from its start to Datei > Beenden, step by step; the first step that finds a
    fault raises Failure."""
    walk = Walkthrough(session, env, program, caption, company, pyatspi)
    for step in (walk.find_controls, walk.opens_at_zero, walk.types_from_the_start,
                 walk.tab_selects_and_stray_keys_type_nothing, walk.converts_with_the_button,
                 walk.copies_results_by_keyboard_and_mouse,
                 walk.wheel_over_the_closed_list_changes_nothing, walk.picks_a_fan_by_keyboard,
                 walk.enter_converts_its_row, walk.shows_about, walk.ends_from_the_menu):
        step()


class Walkthrough:
    """The running program as a screen reader sees it and a person at the keyboard uses it:
    one method a step, each starting where the one before left the window."""

    def __init__(self, session, env, program, caption, company, pyatspi):
        self.env, self.caption, self.company, self.at = env, caption, company, pyatspi
        app_env = dict(env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                       LC_ALL="de_DE.UTF-8", LANG="de_DE.UTF-8", LANGUAGE="de")
        self.errors = os.path.join(session.runtime, "ventarion.log")
        with open(self.errors, "w") as log:
            self.ventarion = session.start([program], env=app_env, stderr=log)
        self.app = wait_for("Ventarion on the accessibility bus", self.application)
        if os.environ.get("VENTARION_E2E_DUMP"):
            dump(self.app)

    # What the steps read and do.

    def application(self):
        if self.ventarion.poll() is not None:
            with open(self.errors) as log:
                raise Failure(f"the program ended with status {self.ventarion.returncode} "
                              f"before it reached the accessibility bus; it said {log.read()!r}")
        for child in self.at.Registry.getDesktop(0):
            if child is not None and child.name == "Ventarion":
                return child
        return None

    def descendant(self, role, name=None, within=None, showing=False):
        """The first node of the role (and name) below the application, or None."""
        def matches(node):
            return (node is not None and node.getRole() == role and
                    (name is None or node.name == name) and
                    (not showing or node.getState().contains(self.at.STATE_SHOWING)))
        return self.at.findDescendant(within or self.app, matches)

    def find(self, name, role):
        return wait_for(f"a control named {name!r}", lambda: self.descendant(role, name))

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True)

    def click(self, node):
        extents = node.queryComponent().getExtents(self.at.DESKTOP_COORDS)
        self.xdotool("mousemove", str(extents.x + extents.width // 2),
                     str(extents.y + extents.height // 2), "click", "1")

    def expect(self, what, probe, wanted):
        wait_for(f"{what} to read {wanted!r}", probe, lambda value: value == wanted, timeout=5)

    def expect_boxes(self, what, wanted):
        self.expect(what, lambda: [text_of(box) for box in self.boxes], wanted)

    def has_focus(self, node):
        return node.getState().contains(self.at.STATE_FOCUSED)

    def wait_for_focus(self, what, node):
        wait_for(what, lambda: self.has_focus(node))

    def list_entry(self, name):
        """The entry of the open fan list that reads name, or None."""
        return self.descendant(self.at.ROLE_LIST_ITEM, name, showing=True)

    def wait_for_menu_item(self, name):
        return wait_for(f"the menu item {name!r} on screen",
                        lambda: self.descendant(self.at.ROLE_MENU_ITEM, name, showing=True))

    def clipboard(self):
        """The clipboard's text as another program pastes it; None while nobody holds it."""
        pasted = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=self.env,
                                capture_output=True, timeout=5)
        return pasted.stdout.decode() if pasted.returncode == 0 else None

    def expect_clipboard(self, what, wanted):
        self.expect(f"the clipboard after {what}", self.clipboard, wanted)

    def menu_at(self, x, y):
        """The extents of the program's window whose top-left corner stands at x, y, where a
        menu opens at the pointer; None while there is none. A menu of a widget is no part of
        the accessible tree, which holds the windows that are not popups."""
        listed = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "ventarion"],
                                env=self.env, capture_output=True, text=True)
        for window in listed.stdout.split():
            shown = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                                   env=self.env, capture_output=True, text=True).stdout
            geometry = dict(line.split("=", 1) for line in shown.split() if "=" in line)
            if (int(geometry["X"]), int(geometry["Y"])) == (x, y):
                return tuple(int(geometry[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        return None

    def copy_by_menu(self, box, choose):
        """Right-clicks the disabled box; "Kopieren", the one entry of the menu that opens, is
        chosen with the mouse or by its access key."""
        extents = box.queryComponent().getExtents(self.at.DESKTOP_COORDS)
        x, y = extents.x + extents.width // 2, extents.y + extents.height // 2
        self.xdotool("mousemove", str(x), str(y), "click", "3")
        menu = wait_for("a menu at the pointer", lambda: self.menu_at(x, y))
        if choose == "mouse":
            self.xdotool("mousemove", str(menu[0] + menu[2] // 2), str(menu[1] + menu[3] // 2),
                         "click", "1")
        else:
            self.xdotool("key", "k")
        wait_for("the menu to close", lambda: not self.menu_at(x, y))

    def about_box(self):
        return (self.descendant(self.at.ROLE_DIALOG, "About") or
                self.descendant(self.at.ROLE_ALERT, "About"))

    # The steps.

    def find_controls(self):
        """The boxes, the two Berechne buttons told apart, the window and the fan list."""
        at = self.at
        self.cfm = self.find("CFM-Eingabe", at.ROLE_TEXT)
        self.cfm_result = self.find("Ergebnis in m³/h", at.ROLE_TEXT)
        self.kubik = self.find("m³/h-Eingabe", at.ROLE_TEXT)
        self.kubik_result = self.find("Ergebnis in CFM", at.ROLE_TEXT)
        self.boxes = (self.cfm, self.cfm_result, self.kubik, self.kubik_result)
        buttons = wait_for("both Berechne buttons", lambda: at.findAllDescendants(
            self.app, lambda n: n is not None and n.name == "Berechne" and
            n.getRole() == at.ROLE_PUSH_BUTTON))
        descriptions = sorted(button.description for button in buttons)
        if len(buttons) != 2 or len(set(descriptions)) != 2:
            raise Failure(f"the Berechne buttons are not told apart: {descriptions}")
        self.cfm_button = next(b for b in buttons if "in m³/h" in b.description)
        self.window = wait_for("the main window", lambda: self.descendant(at.ROLE_FRAME))

    def opens_at_zero(self):
        self.expect_boxes("the four boxes", ["0", "0", "0", "0"])
        if self.cfm_result.getState().contains(self.at.STATE_ENABLED):
            raise Failure("the result box is not disabled")
        self.expect("the window caption", lambda: self.window.name, self.caption)

    def types_from_the_start(self):
        """The window opens with the focus in the CFM box, its start "0" selected, so the first
        key replaces it."""
        self.wait_for_focus("focus in the CFM box", self.cfm)
        self.xdotool("type", "--delay", "30", "42")
        self.expect("the CFM box after typing straight after the start",
                    lambda: text_of(self.cfm), "42")

    def tab_selects_and_stray_keys_type_nothing(self):
        """Tab selects the whole text of the box it enters; a key that types nothing leaves the
        box, its selection and its caret as they were. The keypad's decimal key types the
        German comma, although the server's US layout writes a point with it."""
        kubik = self.kubik
        self.xdotool("key", "Tab")
        self.wait_for_focus("focus in the m³/h box", kubik)
        self.expect("the selection in the m³/h box", lambda: selection_of(kubik), [(0, 1)])
        self.xdotool("key", "--delay", "30", "period", "a", "minus", "space", "ctrl+1",
                     "ctrl+comma")
        self.expect("the m³/h box after keys that type nothing",
                    lambda: (text_of(kubik), selection_of(kubik)), ("0", [(0, 1)]))
        self.xdotool("key", "--delay", "30", "KP_1", "KP_Decimal", "KP_5")
        self.expect("the m³/h box after the keypad's 1, decimal key, 5",
                    lambda: text_of(kubik), "1,5")
        self.xdotool("key", "--delay", "30", "BackSpace", "BackSpace", "BackSpace", "0")
        self.expect("the m³/h box typed back to 0", lambda: text_of(kubik), "0")

    def converts_with_the_button(self):
        self.xdotool("key", "shift+Tab")
        self.wait_for_focus("focus back in the CFM box", self.cfm)
        self.xdotool("key", "BackSpace")
        self.xdotool("type", "--delay", "30", "1x0.0")
        self.expect("the CFM box after typing", lambda: text_of(self.cfm), "100")
        self.click(self.cfm_button)
        self.expect("the CFM result", lambda: text_of(self.cfm_result), "170")

    def copies_results_by_keyboard_and_mouse(self):
        """The result boxes take no focus: a right click on one offers "Kopieren", and the
        focused Berechne copies its row's result with Ctrl+C and Ctrl+Insert. Each copy
        replaces the one before, and none moves the focus."""
        self.wait_for_focus("focus on the pressed button", self.cfm_button)
        for copy, what, wanted in (
                (lambda: self.copy_by_menu(self.kubik_result, "mouse"),
                 "Kopieren clicked in the m³/h result's menu", "0"),
                (lambda: self.xdotool("key", "ctrl+c"), "Ctrl+C on Berechne", "170"),
                (lambda: self.copy_by_menu(self.kubik_result, "key"),
                 "Kopieren chosen by its access key", "0"),
                (lambda: self.xdotool("key", "ctrl+Insert"), "Ctrl+Insert on Berechne", "170")):
            copy()
            self.expect_clipboard(what, wanted)
            self.wait_for_focus(f"focus still on the button after {what}", self.cfm_button)
        self.expect_boxes("the boxes after copying", ["100", "170", "0", "0"])

    def wheel_over_the_closed_list_changes_nothing(self):
        """The wheel over the closed list, which has no focus, takes neither the focus nor a
        fan."""
        at = self.at
        self.combo = combo = wait_for("the fan list", lambda: self.descendant(at.ROLE_COMBO_BOX))
        labels = [r.getTarget(0).name for r in combo.getRelationSet()
                  if r.getRelationType() == at.RELATION_LABELLED_BY]
        if labels != ["Vorgespeicherte Werte"]:
            raise Failure(f"the fan list is labelled {labels}")
        self.wait_for_focus("focus on the pressed button", self.cfm_button)
        extents = combo.queryComponent().getExtents(at.DESKTOP_COORDS)
        self.xdotool("mousemove", str(extents.x + extents.width // 3),
                     str(extents.y + extents.height // 2))
        self.xdotool("click", "--repeat", "3", "--delay", "50", "5")
        self.xdotool("click", "4")
        # X delivers in order: once the key has arrived, the notches have too.
        self.xdotool("key", "shift+Tab")
        wait_for("the focus to leave the button", lambda: not self.has_focus(self.cfm_button))
        self.expect_boxes("the boxes after the wheel over the list", ["100", "170", "0", "0"])
        self.expect("the fan list after the wheel", lambda: combo.name, "Lüfter auswählen...")
        self.wait_for_focus("focus in the m³/h box, one step back from the button", self.kubik)
        self.xdotool("key", "Tab")
        self.wait_for_focus("focus back on the button", self.cfm_button)

    def picks_a_fan_by_keyboard(self):
        """Picks the Papst fan by its list text: Alt+Down opens the list, the first letters
        select the fan, Return picks it."""
        at, combo = self.at, self.combo
        self.xdotool("key", "Tab", "Tab")  # from the pressed button over cmdKubik to the list
        wait_for("focus in the fan list", lambda: self.has_focus(combo) or any(
            self.has_focus(child) for child in combo))
        # What has the focus then is the list's text part: a screen reader announces it by
        # its name and its one relation, the label.
        part = wait_for("the focused text part of the fan list", lambda: next(
            (child for child in combo if child is not None and child.getRole() == at.ROLE_TEXT
             and self.has_focus(child)), None))
        relations = [(r.getRelationType(), [r.getTarget(i).name for i in range(r.getNTargets())])
                     for r in part.getRelationSet()]
        if part.name != "Vorgespeicherte Werte" or relations != [
                (at.RELATION_LABELLED_BY, ["Vorgespeicherte Werte"])]:
            raise Failure(f"the focused text part of the fan list is named {part.name!r}, "
                          f"with the relations {relations}")
        self.expect("the fan list's text part", lambda: text_of(part), "Lüfter auswählen...")
        self.xdotool("key", "alt+Down")
        wait_for("the fan list open", lambda: self.list_entry(PAPST))
        self.xdotool("type", "--delay", "50", "Papst")
        wait_for(f"{PAPST!r} selected in the open list",
                 lambda: self.list_entry(PAPST).getState().contains(at.STATE_SELECTED))
        self.xdotool("key", "Return")
        self.expect("the fan list", lambda: combo.name, PAPST)
        self.expect_boxes("the boxes after picking Papst", ["41", "70", "69", "41"])

    def enter_converts_its_row(self):
        """Enter and the keypad's Enter in an entry box convert its row, as Berechne does."""
        self.xdotool("key", "Tab")  # from the fan list round to the CFM box
        self.wait_for_focus("focus in the CFM box after the fan list", self.cfm)
        self.xdotool("type", "--delay", "30", "100")
        self.xdotool("key", "Return")
        self.expect_boxes("the boxes after Enter in the CFM box", ["100", "170", "69", "41"])
        # The box shows its converted text from its beginning, the caret there.
        self.xdotool("key", "shift+End")
        self.xdotool("type", "--delay", "30", "41")
        self.expect("the CFM box typed over", lambda: text_of(self.cfm), "41")
        self.xdotool("key", "KP_Enter")
        self.expect_boxes("the boxes after the keypad's Enter", ["41", "70", "69", "41"])
        self.wait_for_focus("focus still in the CFM box", self.cfm)

    def shows_about(self):
        """About through the "&?" menu, its first line the maker's name, its text copied with
        Ctrl+C, closed with Esc, changes no box."""
        self.xdotool("key", "alt+shift+slash")
        self.wait_for_menu_item("About")
        self.xdotool("key", "Return")
        about = wait_for("the About box", self.about_box)
        said = wait_for("the About text", lambda: self.at.findDescendant(
            about, lambda n: n is not None and n.getRole() == self.at.ROLE_LABEL
            and n.name.startswith(self.company)))
        if said.name.split("\n")[0] != self.company or len(said.name.split("\n")) != 4:
            raise Failure(f"the About box says {said.name!r}")
        self.xdotool("key", "ctrl+c")
        # As Windows' own boxes copy: each button's caption followed by three spaces.
        rule = "-" * 27 + "\n"
        self.expect_clipboard("Ctrl+C in the About box",
                              f"{rule}About\n{rule}{said.name}\n{rule}OK   \n{rule}")
        self.xdotool("key", "Escape")
        wait_for("the About box to close", lambda: not self.about_box())
        self.expect_boxes("the boxes after About", ["41", "70", "69", "41"])

    def ends_from_the_menu(self):
        """Datei > Beenden ends the program with status 0. Without a window manager nobody
        hands the focus back to the main window once the About box is gone; do what one
        would."""
        self.xdotool("search", "--name", f"^{re.escape(self.caption)}$", "windowfocus", "--sync")
        wait_for("the main window to be active",
                 lambda: self.window.getState().contains(self.at.STATE_ACTIVE))
        self.xdotool("key", "alt+d")
        self.wait_for_menu_item("Beenden")
        self.xdotool("key", "Return")
        try:
            status = self.ventarion.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure("Beenden did not end the program")
        if status != 0:
            raise Failure(f"the program ended with status {status}")


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def selection_of(node):
    text = node.queryText()
    return [text.getSelection(i) for i in range(text.getNSelections())]


def dump(node, depth=0):
    print("  " * depth, node.getRoleName(), repr(node.name), repr(node.description))
    for child in node:
        dump(child, depth + 1)


if __name__ == "__main__":
    sys.exit(main())
