#!/usr/bin/python3
"""The result as a person reads it and a screen reader speaks it, in the real window.

Starts Ventarion on an X server and accessibility bus of its own, twice: in Qt's default
palette and in a dark one (KDE's Breeze Dark colours, which Qt's KDE theme reads from
kdeglobals). Each time it converts 100 CFM with the keyboard and measures, in a screenshot,
the contrast of the disabled result box's text against the box's own background; it must be
WCAG's 4.5:1 for text at least. In the default palette it also listens on the accessibility
bus: Berechne pressed with the keyboard, pressed again, a fan picked with the keyboard and
Enter in an entry box each change the description of the control that has the focus to the
result ("170 m³/h"); once the focus has left that control, and the bus has told of the new
focus, the control's own description comes back; no description ever carries a result before
it is rounded ("69,618"); and the result boxes, whose text changes do carry it, say they are
read-only, not editable, and take no focus. Screenshots stay in WORK_DIR to be looked at.

Usage: readable_result.py PATH_TO_VENTARION WORK_DIR
Exit status 0: passed, 1: failed, 77: a tool it needs is missing (skipped).
"""

import os
import re
import subprocess
import sys

from atspi_e2e import ACCESSIBLE_DESKTOP_TOOLS, accessible_desktop, text_of
from pictures import Picture, contrast
from xsession import Failure, positional, run_test, wait_for

PAPST = "Papst Lüfter 8412/12 80mm"
WCAG_TEXT = 4.5

# Breeze Dark, as KDE writes it into kdeglobals.
DARK_KDEGLOBALS = """[Colors:Button]
BackgroundNormal=49,54,59
ForegroundNormal=252,252,252
[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=252,252,252
[Colors:Tooltip]
BackgroundNormal=49,54,59
ForegroundNormal=252,252,252
[Colors:View]
BackgroundNormal=35,38,41
ForegroundNormal=252,252,252
ForegroundInactive=161,169,177
[Colors:Window]
BackgroundNormal=49,54,59
ForegroundNormal=252,252,252
"""


def pixels(shot, x, y, width, height, env):
    """The screenshot's pixels in the area, as (r, g, b) tuples."""
    return Picture(shot, env).area(x, y, width, height)


def text_contrast(area):
    """The box's background (its commonest colour), the colour furthest from it (the text's
    strokes) and their contrast."""
    counts = {}
    for pixel in area:
        counts[pixel] = counts.get(pixel, 0) + 1
    background = max(counts, key=counts.get)
    text = max(counts, key=lambda pixel: contrast(pixel, background))
    return background, text, contrast(text, background)


class Window:
    """One run of the program on the accessibility bus, in a palette."""

    def __init__(self, session, env, pyatspi, program, palette, work):
        self.env, self.at, self.work, self.palette = env, pyatspi, work, palette
        app_env = dict(env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                       LC_ALL="de_DE.UTF-8", LANG="de_DE.UTF-8", LANGUAGE="de")
        if palette == "dark":
            config = os.path.join(session.runtime, "dark-config")
            os.makedirs(config, exist_ok=True)
            with open(os.path.join(config, "kdeglobals"), "w") as kdeglobals:
                kdeglobals.write(DARK_KDEGLOBALS)
            app_env.update(XDG_CURRENT_DESKTOP="KDE", KDE_SESSION_VERSION="5",
                           XDG_CONFIG_HOME=config)
        self.errors = os.path.join(session.runtime, f"ventarion-{palette}.log")
        with open(self.errors, "w") as log:
            self.process = session.start([program], env=app_env, stderr=log)
        self.app = wait_for("Ventarion on the accessibility bus", self.application)
        self.cfm = self.find("CFM-Eingabe")
        self.cfm_result = self.find("Ergebnis in m³/h")
        self.kubik_result = self.find("Ergebnis in CFM")

    def application(self):
        if self.process.poll() is not None:
            with open(self.errors) as log:
                raise Failure(f"the program ended with status {self.process.returncode}; "
                              f"it said {log.read()!r}")
        for child in self.at.Registry.getDesktop(0):
            if child is not None and child.name == "Ventarion":
                return child
        return None

    def find(self, name):
        return wait_for(f"a text box named {name!r}", lambda: self.at.findDescendant(
            self.app, lambda n: n is not None and n.getRole() == self.at.ROLE_TEXT and
            n.name == name))

    def keys(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "40", *keys], env=self.env, check=True)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "40", text], env=self.env, check=True)

    def focused(self):
        return self.at.findDescendant(self.app, lambda n: n is not None and n.getState().contains(
            self.at.STATE_FOCUSED))

    def convert_100_by_keyboard(self):
        """100 typed over the selected start "0", Tab to the first Berechne, Space."""
        wait_for("focus in the CFM box", lambda: self.cfm.getState().contains(
            self.at.STATE_FOCUSED))
        self.type("100")
        wait_for("the CFM box to read 100", lambda: text_of(self.cfm), lambda t: t == "100")
        self.keys("Tab", "Tab")
        button = wait_for("the focus on Berechne", lambda: (
            lambda n: n if n is not None and n.name == "Berechne" else None)(self.focused()))
        self.keys("space")
        wait_for("the CFM result to read 170", lambda: text_of(self.cfm_result),
                 lambda t: t == "170")
        return button

    def result_contrast(self):
        """The result box's text against its background, from a screenshot."""
        shot = os.path.join(self.work, f"result-{self.palette}.png")
        subprocess.run(["import", "-window", "root", shot], env=self.env, check=True)
        box = self.cfm_result.queryComponent().getExtents(self.at.DESKTOP_COORDS)
        # Inside the frame.
        inset = 3
        area = pixels(shot, box.x + inset, box.y + inset, box.width - 2 * inset,
                      box.height - 2 * inset, self.env)
        background, text, ratio = text_contrast(area)
        print(f"{self.palette} palette: the result drawn {text} on {background}, "
              f"{ratio:.2f}:1; screenshot {shot}")
        if ratio < 1.5:
            raise Failure(f"no text to be seen in the result box in {shot}")
        if ratio < WCAG_TEXT:
            raise Failure(f"in the {self.palette} palette the result box's text {text} on "
                          f"{background} stands at {ratio:.2f}:1, below {WCAG_TEXT}:1 ({shot})")


class Descriptions:
    """The description changes that the accessibility bus carries with their text, as a screen
    reader gets them, and the controls that take the focus, in the order the bus told them."""

    EVENTS = ("object:property-change:accessible-description", "object:state-changed:focused",
              "object:text-changed:insert")

    def __init__(self, pyatspi):
        from gi.repository import GLib
        self.at, self.context = pyatspi, GLib.MainContext.default()
        self.seen = []  # (role, name, new description), since the last wait
        self.told = []  # ("focus" or "description", role, name, text), all along
        self.inserted = []  # (role, name, text) of each text change
        pyatspi.Registry.registerEventListener(self.heard, *self.EVENTS)

    def heard(self, event):
        source = event.source
        if event.type.startswith("object:state-changed:focused"):
            if event.detail1:
                self.told.append(("focus", source.getRole(), source.name, source.description))
        elif event.type.startswith("object:text-changed"):
            self.inserted.append((source.getRole(), source.name, event.any_data))
        # Orca speaks the text that the event carries, and nothing where it carries the object
        # in its place, as Qt before 6.8 sends it.
        elif isinstance(event.any_data, str):
            self.seen.append((source.getRole(), source.name, event.any_data))
            self.told.append(("description", source.getRole(), source.name, event.any_data))

    def pump(self):
        while self.context.pending():
            self.context.iteration(False)

    def wait(self, what, wanted, sources):
        """Waits until each of the sources, (role, name), has told the wanted text."""
        def heard():
            self.pump()
            return {(role, name) for role, name, said in self.seen if said == wanted}
        wait_for(f"{what}: a description change to {wanted!r} from {sources}", heard,
                 lambda told: sources <= told, timeout=10)
        self.seen.clear()

    def given_back(self, what, node, own, new_focus):
        """Waits until the node's description is its own again, told on the bus after the new
        focus was: a reader that still had the node as its focus would speak its description."""
        def back():
            self.pump()
            return [i for i, (kind, role, name, text) in enumerate(self.told)
                    if kind == "description" and (role, name) == (node.getRole(), node.name)
                    and text == own]
        at = wait_for(f"{what}: {node.name!r} told its own description {own!r} again", back,
                      timeout=10)[-1]
        focus = [i for i, (kind, role, name, text) in enumerate(self.told[:at])
                 if kind == "focus" and new_focus(role, name, text)]
        if not focus:
            raise Failure(f"{what}: {node.name!r} had its own description back before the bus "
                          f"told of the new focus: {self.told}")
        if node.description != own:
            raise Failure(f"{what}: {node.name!r} reads {node.description!r}, not {own!r}")
        self.seen.clear()

    def unrounded(self):
        """Descriptions that carried a number with its decimal part."""
        return [told for told in self.told if told[0] == "description" and
                re.search(r"\d,\d", told[3])]


CFM_BUTTON = "Rechnet die CFM-Eingabe in m³/h um"
LIST = "Wählt einen Lüfter und rechnet seine Herstellerangaben um"


def check_events(window, pyatspi):
    """Berechne, a pick and Enter, each by keyboard, tell the focused control the result, which
    it keeps until the focus leaves it."""
    for box in (window.cfm_result, window.kubik_result):
        states = box.getState()
        if (not states.contains(pyatspi.STATE_READ_ONLY) or
                states.contains(pyatspi.STATE_EDITABLE) or states.contains(pyatspi.STATE_ENABLED)
                or states.contains(pyatspi.STATE_FOCUSABLE)):
            raise Failure(f"the result box {box.name!r} has the states "
                          f"{[pyatspi.stateToString(s) for s in states.getStates()]}: expected "
                          f"read-only and disabled, neither editable nor focusable")
    heard = Descriptions(pyatspi)
    button = window.convert_100_by_keyboard()
    by_button = {(pyatspi.ROLE_PUSH_BUTTON, "Berechne")}
    heard.wait("Berechne by keyboard", "170 m³/h", by_button)
    # The same result again is news again.
    window.keys("space")
    heard.wait("Berechne pressed a second time", "170 m³/h", by_button)
    if not button.getState().contains(pyatspi.STATE_FOCUSED):
        raise Failure("the focus left the button")
    # On to cmdKubik: the first button is told apart by its own description again.
    window.keys("Tab")
    heard.given_back("Tab to the other Berechne", button, CFM_BUTTON,
                     lambda role, name, text: role == pyatspi.ROLE_PUSH_BUTTON and
                     text != CFM_BUTTON)

    # Tab to the fan list; Alt+Down opens it, its first letters select the fan, Return picks
    # it.
    window.keys("Tab")
    def in_the_list(node):
        return node is not None and pyatspi.ROLE_COMBO_BOX in (
            node.getRole(), node.parent.getRole() if node.parent else None)
    wait_for("the focus in the fan list", lambda: in_the_list(window.focused()))
    window.keys("alt+Down")
    wait_for("the fan list open", lambda: pyatspi.findDescendant(
        window.app, lambda n: n is not None and n.getRole() == pyatspi.ROLE_LIST_ITEM and
        n.name == PAPST and n.getState().contains(pyatspi.STATE_SHOWING)))
    window.type("Papst")
    window.keys("Return")
    # Told by the focused text part and by the list, which a screen reader presents anew once
    # the open list closes.
    heard.wait("a pick by keyboard", "70 m³/h, 41 CFM",
               {(pyatspi.ROLE_TEXT, "Vorgespeicherte Werte"), (pyatspi.ROLE_COMBO_BOX, PAPST)})
    combo = pyatspi.findDescendant(window.app, lambda n: n is not None and
                                   n.getRole() == pyatspi.ROLE_COMBO_BOX)

    # Round to the CFM box, where Enter converts its row.
    window.keys("Tab")
    wait_for("the focus in the CFM box", lambda: window.cfm.getState().contains(
        pyatspi.STATE_FOCUSED))
    heard.given_back("Tab from the fan list", combo, LIST,
                     lambda role, name, text: name == "CFM-Eingabe")
    window.type("100")
    wait_for("the CFM box to read 100", lambda: text_of(window.cfm), lambda t: t == "100")
    window.keys("Return")
    heard.wait("Enter in the CFM box", "170 m³/h", {(pyatspi.ROLE_TEXT, "CFM-Eingabe")})

    heard.pump()
    if heard.unrounded():
        raise Failure(f"descriptions told a result before it was rounded: {heard.unrounded()}")
    # What a reader meets besides: the result boxes' texts change twice, the brief product
    # first, but from boxes without the focus that cannot be edited.
    print("text inserted, as the bus told it:", [(name, text) for _, name, text in heard.inserted])


def main():
    args = positional(__doc__, "program", "work_dir")
    program, work = os.path.abspath(args.program), os.path.abspath(args.work_dir)
    os.makedirs(work, exist_ok=True)

    def test(session):
        env, pyatspi = accessible_desktop(session)
        default = Window(session, env, pyatspi, program, "default", work)
        check_events(default, pyatspi)
        default.result_contrast()
        default.process.terminate()
        default.process.wait(timeout=10)
        dark = Window(session, env, pyatspi, program, "dark", work)
        dark.convert_100_by_keyboard()
        dark.result_contrast()

    return run_test(test, ACCESSIBLE_DESKTOP_TOOLS + ("convert", "import"))


if __name__ == "__main__":
    sys.exit(main())
