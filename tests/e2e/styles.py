#!/usr/bin/python3
"""The window under one of the Qt styles that Debian offers, as a person sees it.

Starts Ventarion on an X server and accessibility bus of its own under the style named,
converts 100 CFM with the keyboard and reads a screenshot back: each text box, each button and
the fan list is drawn whole, with a frame that stands out from its inside on all four sides,
the fan list with its arrow as well; the result box's text stands at WCAG's 4.5:1 or more
against the box's background. The controls' places come from the accessibility bus. The
screenshot stays in WORK_DIR to be looked at.

Styles: Fusion, Windows, Adwaita, Adwaita-Dark (adwaita-qt6), gtk3-dark (the GTK 3 platform
theme with GTK's Adwaita:dark).

Usage: styles.py PATH_TO_VENTARION QT_PLUGIN_DIR STYLE WORK_DIR
Exit status 0: passed, 1: failed, 77: the style or a tool it needs is missing (skipped).
"""

import os
import subprocess
import sys

from atspi_e2e import ACCESSIBLE_DESKTOP_TOOLS, accessible_desktop, text_of
from pictures import Picture, contrast
from readable_result import WCAG_TEXT, text_contrast
from xsession import Checks, Failure, Skipped, positional, run_test, wait_for

# Each style: the settings that choose it, and the plugin it needs (under Qt's plugin folder).
STYLES = {
    "Fusion": ({"QT_STYLE_OVERRIDE": "Fusion"}, None),
    "Windows": ({"QT_STYLE_OVERRIDE": "Windows"}, None),
    "Adwaita": ({"QT_STYLE_OVERRIDE": "Adwaita"}, "styles/adwaita.so"),
    "Adwaita-Dark": ({"QT_STYLE_OVERRIDE": "Adwaita-Dark"}, "styles/adwaita.so"),
    "gtk3-dark": ({"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "Adwaita:dark"},
                  "platformthemes/libqgtk3.so"),
}

# A control's edge against its inside or the window: faint in flat and dark styles (Fusion
# in a dark palette draws a line edit's frame at 1.1:1 on its inside), but there.
FRAME = 1.08
# The fan list's arrow against the button it is drawn on.
ARROW = 1.5


def commonest(pixels):
    counts = {}
    for pixel in pixels:
        counts[pixel] = counts.get(pixel, 0) + 1
    return max(counts, key=counts.get)


def strongest(pixels, against):
    """The pixel that stands out most from against, and its contrast."""
    best = max(pixels, key=lambda pixel: contrast(pixel, against))
    return best, contrast(best, against)


def check_frame(check, shot, name, box):
    """Each side is marked: by a frame's line standing out from the inside within the outer
    three pixels, or by the inside standing out from the window just beyond that side."""
    x, y, w, h = box
    inside = commonest(shot.area(x + 4, y + 4, w - 8, h - 8))
    # Away from the corners, which rounded frames leave to the window.
    sides = {
        "left": (shot.area(x, y + h // 3, 3, h // 3), shot.area(x - 4, y + h // 3, 2, h // 3)),
        "right": (shot.area(x + w - 3, y + h // 3, 3, h // 3),
                  shot.area(x + w + 2, y + h // 3, 2, h // 3)),
        "top": (shot.area(x + w // 4, y, w // 2, 3), shot.area(x + w // 4, y - 4, w // 2, 2)),
        "bottom": (shot.area(x + w // 4, y + h - 3, w // 2, 3),
                   shot.area(x + w // 4, y + h + 2, w // 2, 2)),
    }
    for side, (edge, beyond) in sides.items():
        line, by_line = strongest(edge, inside)
        window = commonest(beyond)
        by_fill = contrast(inside, window)
        check(max(by_line, by_fill) >= FRAME,
              f"{name}'s {side} side marked at {FRAME}:1 by its frame or its inside",
              f"its frame at most {line} on its inside {inside}, {by_line:.2f}:1; its inside on "
              f"the window's {window}, {by_fill:.2f}:1")


def main():
    args = positional(__doc__, "program", "plugin_dir", "style", "work_dir")
    program, work = os.path.abspath(args.program), os.path.abspath(args.work_dir)
    settings, plugin = STYLES[args.style]
    if plugin and not os.path.exists(os.path.join(args.plugin_dir, plugin)):
        print(f"{plugin} missing: skipped")
        return 77
    os.makedirs(work, exist_ok=True)
    check = Checks()

    def test(session):
        env, at = accessible_desktop(session)
        app_env = dict(env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                       LC_ALL="de_DE.UTF-8", LANG="de_DE.UTF-8", LANGUAGE="de",
                       XDG_CONFIG_HOME=os.path.join(session.runtime, "config"), **settings)
        for name in ("QT_STYLE_OVERRIDE", "QT_QPA_PLATFORMTHEME", "GTK_THEME"):
            if name not in settings:
                app_env.pop(name, None)
        errors = os.path.join(session.runtime, "ventarion.log")
        with open(errors, "w") as log:
            process = session.start([program], env=app_env, stderr=log)

        def application():
            if process.poll() is not None:
                with open(errors) as log:
                    raise Failure(f"the program ended with status {process.returncode}; "
                                  f"it said {log.read()!r}")
            return next((child for child in at.Registry.getDesktop(0)
                         if child is not None and child.name == "Ventarion"), None)
        app = wait_for("Ventarion on the accessibility bus", application)

        def find(role, name):
            found = at.findAllDescendants(app, lambda n: n is not None and n.getRole() == role
                                          and (name is None or n.name == name))
            return found or None
        texts = {name: wait_for(f"the text box {name!r}", lambda: find(at.ROLE_TEXT, name))[0]
                 for name in ("CFM-Eingabe", "Ergebnis in m³/h", "m³/h-Eingabe",
                              "Ergebnis in CFM")}
        buttons = wait_for("the two Berechne buttons", lambda: find(at.ROLE_PUSH_BUTTON,
                                                                     "Berechne"),
                           lambda found: len(found) == 2)
        combo = wait_for("the fan list", lambda: find(at.ROLE_COMBO_BOX, None))[0]

        cfm = texts["CFM-Eingabe"]
        wait_for("focus in the CFM box", lambda: cfm.getState().contains(at.STATE_FOCUSED))
        subprocess.run(["xdotool", "type", "--delay", "40", "100"], env=env, check=True)
        wait_for("the CFM box to read 100", lambda: text_of(cfm), lambda t: t == "100")
        subprocess.run(["xdotool", "key", "--delay", "40", "Tab", "Tab", "space"], env=env,
                       check=True)
        result = texts["Ergebnis in m³/h"]
        wait_for("the CFM result to read 170", lambda: text_of(result), lambda t: t == "170")
        # The focus off the controls' frames: on the second Berechne, whose frame is checked
        # with its focus mark.
        shot_path = os.path.join(work, f"style-{args.style}.png")
        subprocess.run(["import", "-window", "root", shot_path], env=env, check=True)
        shot = Picture(shot_path, env)

        def extents(node):
            box = node.queryComponent().getExtents(at.DESKTOP_COORDS)
            return box.x, box.y, box.width, box.height
        controls = [(name, extents(node)) for name, node in texts.items()]
        controls += [(f"Berechne {i + 1}", extents(node)) for i, node in enumerate(buttons)]
        controls.append(("the fan list", extents(combo)))
        for name, box in controls:
            check_frame(check, shot, name, box)

        # The arrow: in the list's right-hand end, inside its frame, a mark standing out
        # from the button around it.
        x, y, w, h = extents(combo)
        end = shot.area(x + w - 18, y + 3, 15, h - 6)
        pixel, ratio = strongest(end, commonest(end))
        check(ratio >= ARROW, f"the fan list's arrow standing out by {ARROW}:1",
              f"at most {pixel} on {commonest(end)}, {ratio:.2f}:1")

        x, y, w, h = extents(result)
        background, text, ratio = text_contrast(shot.area(x + 3, y + 3, w - 6, h - 6))
        print(f"{args.style}: the result drawn {text} on {background}, {ratio:.2f}:1; "
              f"screenshot {shot_path}")
        check(ratio >= WCAG_TEXT, f"the result's text at {WCAG_TEXT}:1",
              f"{text} on {background}, {ratio:.2f}:1 ({shot_path})")
        if check.report():
            raise Failure(f"{len(check.failures)} of the screenshot's checks under {args.style}")

    return run_test(test, ACCESSIBLE_DESKTOP_TOOLS + ("convert", "import"))


if __name__ == "__main__":
    sys.exit(main())
