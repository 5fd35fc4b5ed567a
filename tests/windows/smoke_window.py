#!/usr/bin/python3
"""Runs the real program under Wine on an X display (Xvfb) and uses it as a person would: the
window opens with its caption at its client size below its menu bar, its child windows are
Windows' own EDIT, BUTTON, COMBOBOX and STATIC controls at their places, in their tab order,
"100" and Berechne give "170", and Datei > Beenden ends it with status 0; no OpenGL library is
in its process. Then at 120 and 144 dpi the same, and its texts are whole: the heading's
hyphen, the note's "1-Stelle" and a row of digits. Reads the controls through Windows
(window_probe) and the drawn texts from screenshots, which stay in WORK_DIR to be looked at.

    smoke_window.py --caption CAPTION EXE WINDOW_PROBE WORK_DIR WINE_PREFIX_SCRIPT LAYOUT

LAYOUT is the controls' expected places (tests/shell/frm_main_layout.json).
"""
import json
import os
import re
import shutil
import subprocess
import sys
import time

from xsession import Checks, Failure, arguments, until, wine_desktop

TWIPS = 15
WS_TABSTOP, WS_DISABLED = 0x00010000, 0x08000000
HEADING = ("Ventarion - CFM zu m³/h und umgekehrt. Jeweils in die linke Box die Werte eintragen. "
           "In der rechten Box erfolgt beim klicken auf die Taste \"Berechne\" die Umrechnung.")
INFO = ("Alle Werte sind gerundet und können daher in einigen Fällen eine um 1-Stelle "
        "abweichendes Ergebnis darstellen.")
# The main window's child windows as the program creates them, by name: class, text, and
# whether Tab stops there. Their places come from the layout file.
CHILDREN = [
    ("lblMain", "Static", HEADING, False),
    ("lblCFM", "Static", "CFM zu m³/h", False),
    ("txtCFM", "Edit", "0", True),
    ("txtCFM2", "Edit", "0", False),
    ("cmdCFM", "Button", "Berechne", True),
    ("lblKubik", "Static", "m³/h zu CFM", False),
    ("txtKubik", "Edit", "0", True),
    ("txtKubik2", "Edit", "0", False),
    ("cmdKubik", "Button", "Berechne", True),
    ("lblInfo", "Static", INFO, False),
    ("lblWerte", "Static", "Vorgespeicherte Werte", False),
    ("cmbLüfter", "ComboBox", "Lüfter auswählen...", True),
    ("lblInfo2", "Static", "Alle Leistungsdaten sind Herstellerangaben.", False),
]


class Layout:
    """The controls' expected places in twips, from the layout file: (left, top, width, height),
    with no size (None) where a label takes its caption's; the client area's size in pixels at
    96 dpi, and the places that Tab visits in order."""

    def __init__(self, path):
        with open(path, encoding="utf-8") as file:
            layout = json.load(file)
        self.places = {control["name"]: tuple(control["place"]) + (None,) * (4 - len(control["place"]))
                       for control in layout["controls"]}
        self.client = (layout["client"]["width"] // TWIPS, layout["client"]["height"] // TWIPS)
        self.tab_order = [self.places[name][:2] for name in layout["tabOrder"]]

    def __getitem__(self, name):
        return self.places[name]

class SmokeTest:
    """The program under Wine on an X display of the test's own, and what was found wrong."""

    def __init__(self, args):
        self.exe, self.probe, self.work = args.exe, args.window_probe, args.work_dir
        self.prefix_script, self.caption = args.wine_prefix_script, args.caption
        self.layout = Layout(args.layout)
        self.children = [(kind, self.layout[name], text, stop)
                         for name, kind, text, stop in CHILDREN]
        self.prefix = os.path.join(self.work, "wine")
        self.check = Checks()
        self.env = None

    def run(self, *args, timeout=30):
        return subprocess.run(list(args), env=self.env, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, errors="replace",
                              timeout=timeout)

    def screenshot(self, name):
        path = os.path.join(self.work, name)
        self.run("import", "-window", "root", path)
        return path

    def read_text(self, shot, origin, place, name, scale=1.0, inset=3, digits=True):
        """The text in one place (left, top, width, height in twips) of the screenshot, as OCR
        reads it: only digits, or one line of any text."""
        left, top, width, height = (round(v * scale / TWIPS) for v in place)
        x, y = origin[0] + left, origin[1] + top
        crop = os.path.join(self.work, name + ".png")
        # Inside the box's border, enlarged for the OCR.
        area = f"{width - 2 * inset}x{height - 2 * inset}+{x + inset}+{y + inset}"
        self.run("convert", shot, "-crop", area, "+repage", "-colorspace", "Gray", "-resize",
                 "400%", "-bordercolor", "white", "-border", "20", crop)
        options = ["-c", "tessedit_char_whitelist=0123456789"] if digits else []
        result = self.run("tesseract", crop, "stdout", "--psm", "7", *options)
        return result.stdout.strip()

    def read_box(self, shot, origin, left, top, width, height, name):
        """The digits in one box of the screenshot, as OCR reads them."""
        return self.read_text(shot, origin, (left, top, width, height), name)

    def popups(self):
        """Where the program's open menus and lists lie, as Windows reports them: (left, top,
        width, height) each."""
        report = self.run("wine", self.probe, self.caption, "5").stdout
        return [tuple(map(int, line.split()[1:5])) for line in report.splitlines()
                if line.startswith("popup ")]

    def find_word(self, area, word, name):
        """Where WORD is on the screen, as OCR finds it in AREA (left, top, width, height in
        screen pixels) of a fresh screenshot: the centre of its box, or None."""
        shot = self.screenshot(name + ".png")
        left, top, width, height = area
        crop = os.path.join(self.work, name + "-area.png")
        self.run("convert", shot, "-crop", f"{width}x{height}+{left}+{top}", "+repage",
                 "-colorspace", "Gray", "-resize", "400%", crop)
        for row in self.run("tesseract", crop, "stdout", "--psm", "11", "tsv").stdout.splitlines():
            fields = row.split("\t")
            if len(fields) == 12 and fields[11].strip() == word:
                x, y, w, h = map(int, fields[6:10])
                return left + (x + w // 2) // 4, top + (y + h // 2) // 4
        return None

    def click_at(self, point):
        self.run("xdotool", "mousemove", str(point[0]), str(point[1]), "click", "1")

    def set_dpi(self, dpi):
        """The desktop's and the fonts' dots per inch, which Wine reads when its server starts."""
        value = f"dword:{dpi:08x}"
        with open(os.path.join(self.prefix, "drive_c", "ventarion-dpi.reg"), "w") as reg:
            reg.write("Windows Registry Editor Version 5.00\n\n"
                      f"[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n\"LogPixels\"={value}\n\n"
                      f"[HKEY_CURRENT_CONFIG\\Software\\Fonts]\n\"LogPixels\"={value}\n")
        self.run("wine", "regedit", "/S", "C:\\ventarion-dpi.reg", timeout=60)
        self.run("wineserver", "-k")
        self.run("wineserver", "-w")

    def start_program(self, name):
        """Starts the program and waits for its window; returns the process and what Windows
        reports of the window."""
        log = open(os.path.join(self.work, name + ".log"), "w")
        started = time.monotonic()
        app = subprocess.Popen(["wine", self.exe], env=self.env, stdin=subprocess.DEVNULL,
                               stdout=log, stderr=log)
        found = self.run("xdotool", "search", "--sync", "--name",
                         "^" + re.escape(self.caption) + "$", timeout=60)
        print(f"{name}: window shown after {time.monotonic() - started:.1f} s")
        self.check(found.returncode == 0, f"an X window named {self.caption!r}", found.stdout)
        report = self.run("wine", self.probe, self.caption, "20").stdout
        print(report.strip())
        children = []
        for line in report.splitlines():
            if line.startswith("child "):
                fields = line.split(" ", 7)
                children.append((fields[1], tuple(map(int, fields[2:6])), int(fields[6], 16),
                                 fields[7] if len(fields) > 7 else ""))
        fields = dict(line.split(" ", 1) for line in report.splitlines()
                      if " " in line and not line.startswith("child "))
        return app, fields, children

    def check_window(self, fields, children, dpi):
        """The client area at its size below the menu bar, the fixed frame, and the child windows
        as the program made them; returns the client area's and the menu bar's places."""
        check, scale = self.check, dpi / 96
        width, height = map(int, fields.get("client", "0 0").split())
        client_width, client_height = self.layout.client
        check(abs(width - client_width * scale) <= 1 and abs(height - client_height * scale) <= 1,
              f"at {dpi} dpi a client area of {client_width * scale:g} x {client_height * scale:g}",
              (width, height))
        x, y = map(int, fields.get("origin", "0 0").split())
        frame = tuple(map(int, fields.get("frame", "0 0 0 0").split()))
        # Between the frame's top and the client area: the title bar and one line of menu bar.
        bar = (frame[0], frame[1], frame[2], y - frame[1])
        check(30 * scale <= bar[3] <= 70 * scale,
              f"at {dpi} dpi a title bar and one line of menu bar above the client area",
              (frame, (x, y)))
        style = int(fields.get("style", "0"), 16)
        # WS_SYSMENU with the close box; no WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX.
        check(style & 0x00080000 and not style & 0x00070000,
              "a fixed frame with the close box only", hex(style))

        seen = [(kind, place, text, bool(style & WS_TABSTOP) and not style & WS_DISABLED)
                for kind, place, style, text in children]
        check(len(seen) == len(self.children), f"{len(self.children)} child windows",
              [(kind, text) for kind, _, text, _ in seen])
        pixels = lambda twips: round(twips * scale / TWIPS)
        for expected in self.children:
            kind, place, text, stop = expected
            want = [pixels(v) if v is not None else None for v in place]
            match = [child for child in seen if child[0].lower() == kind.lower() and
                     all(w is None or abs(w - v) <= (2 if i == 3 else 1)
                         for i, (w, v) in enumerate(zip(want, child[1])))]
            check(match, f"at {dpi} dpi a {kind} at {want} px",
                  [c[:2] for c in seen if c[0].lower() == kind.lower()])
            if match:
                check(match[0][2] == text, f"the {kind} at {want} to hold {text!r}", match[0][2])
                check(match[0][3] == stop,
                      f"the {kind} at {want} {'' if stop else 'not '}a tab stop", match[0][3])
        stops = [(round(place[0] * TWIPS / scale), round(place[1] * TWIPS / scale))
                 for _, place, _, stop in seen if stop]
        tab_order = self.layout.tab_order
        check(all(abs(a - c) <= 15 and abs(b - d) <= 15
                  for (a, b), (c, d) in zip(stops, tab_order)) and len(stops) == len(tab_order),
              "the tab stops in the order " + str(tab_order), stops)
        return (x, y), bar

    def check_hyphens(self, shot, origin, dpi):
        """The first line of the heading and the second of the note, 8.25 pt texts, read back with
        their hyphens: "Ventarion - CFM" and "um 1-Stelle"."""
        scale = dpi / 96
        # A little wider than the labels, whose text starts at their left edge: the heading's
        # first line, and the note's second.
        left, top, width, _ = self.layout["lblMain"]
        heading = self.read_text(shot, origin, (left, top, width, 210), f"lblMain-{dpi}dpi", scale,
                                 inset=-3, digits=False)
        left, top, width, _ = self.layout["lblInfo"]
        note = self.read_text(shot, origin, (left, top + 140, width, 240), f"lblInfo-{dpi}dpi",
                              scale, inset=-3, digits=False)
        print(f"{dpi} dpi: the heading reads {heading!r}, the note {note!r}")
        self.check(heading.startswith("Ventarion - CFM"),
                   f"the heading at {dpi} dpi to begin 'Ventarion - CFM'", heading)
        self.check("um 1-Stelle" in note, f"the note at {dpi} dpi to read 'um 1-Stelle'", note)

    def check_texts_at(self, dpi):
        """At DPI, the heading's hyphen, the note's "1-Stelle" and a row of typed digits read
        back whole: with strokes or hyphens lost, OCR reads other characters."""
        self.set_dpi(dpi)
        app, fields, children = self.start_program(f"ventarion-{dpi}dpi")
        try:
            scale = dpi / 96
            origin, _ = self.check_window(fields, children, dpi)
            entry = self.layout["txtCFM"]
            left, top, width, height = entry
            self.run("xdotool", "mousemove",
                     str(origin[0] + round((left + width // 2) * scale / TWIPS)),
                     str(origin[1] + round((top + height // 2) * scale / TWIPS)), "click", "1")
            self.run("xdotool", "key", "--delay", "50", "End", "BackSpace", "BackSpace")
            self.run("xdotool", "type", "--delay", "50", "123456789")

            def shot_and_digits():
                shot = self.screenshot(f"smoke-{dpi}dpi.png")
                return shot, self.read_text(shot, origin, entry, f"txtCFM-{dpi}dpi", scale)

            shot, digits = until(shot_and_digits, 15, lambda seen: seen[1] == "123456789",
                                 pause=0.5)
            print(f"{dpi} dpi: txtCFM reads {digits!r}")
            self.check(digits == "123456789", f"txtCFM at {dpi} dpi to read 123456789", digits)
            self.check_hyphens(shot, origin, dpi)
        finally:
            app.kill()
            app.wait(timeout=20)

    def use_the_window(self):
        """At 96 dpi: the window as the program made it, centred, "100" and Berechne giving
        "170", the fan list opening and closing, and Datei > Beenden ending it with status 0."""
        app, fields, children = self.start_program("ventarion")
        try:
            self.use(app, fields, children)
        finally:
            if app.poll() is None:
                app.kill()

    def use(self, app, fields, children):
        check = self.check
        # The window draws with GDI: none of Wine's OpenGL in the process (Wine's loader
        # becomes the program's process).
        with open(f"/proc/{app.pid}/maps") as maps:
            gl = sorted({line.split()[-1].rsplit("/", 1)[-1] for line in maps
                         if re.search(r"libLLVM|swrast_dri|libGLX?_mesa", line)})
        check(not gl, "no OpenGL libraries in the process once its window is up", gl)
        check(fields.get("caption") == self.caption, f"the caption {self.caption!r}",
              fields.get("caption"))
        origin, bar = self.check_window(fields, children, 96)
        x, y = origin
        width, height = self.layout.client
        # Centred on the 1024 x 768 screen, give or take the title bar and the menu bar.
        centre = (x + width // 2, y + height // 2)
        check(abs(centre[0] - 512) <= 4 and abs(centre[1] - 384) <= 30,
              "the window centred on the screen", centre)

        def click(name):
            left, top, w, h = self.layout[name]
            self.run("xdotool", "mousemove", str(origin[0] + (left + w // 2) // TWIPS),
                     str(origin[1] + (top + h // 2) // TWIPS), "click", "1")

        click("txtCFM")
        self.run("xdotool", "key", "--delay", "50", "End", "BackSpace", "BackSpace")
        self.run("xdotool", "type", "--delay", "80", "100")
        click("cmdCFM")  # "Berechne"

        def boxes():
            shot = self.screenshot("smoke.png")
            return (shot, self.read_box(shot, origin, *self.layout["txtCFM"], "txtCFM"),
                    self.read_box(shot, origin, *self.layout["txtCFM2"], "txtCFM2"))

        shot, entry, result = until(boxes, 15, lambda seen: seen[2] == "170", pause=0.5)
        print(f"txtCFM reads {entry!r}, txtCFM2 reads {result!r}; screenshot {shot}")
        check(entry == "100", "txtCFM to read 100", entry)
        check(result == "170", "txtCFM2 to read 170", result)
        self.check_hyphens(shot, origin, 96)

        # The fan list open, for the look of the drop-down list: a click on its button.
        left, top, w, h = self.layout["cmbLüfter"]
        self.run("xdotool", "mousemove", str(origin[0] + (left + w) // TWIPS - 8),
                 str(origin[1] + (top + h // 2) // TWIPS), "click", "1")
        check(until(self.popups, 10), "the fan list to open", self.popups())
        self.screenshot("smoke-list.png")
        self.run("xdotool", "key", "Escape")
        check(until(lambda: not self.popups(), 10), "Escape to close the fan list",
              self.popups())

        # Datei, then its only item Beenden, found by their texts.
        datei = until(lambda: self.find_word(bar, "Datei", "smoke-menu-bar"), 10)
        check(datei, "the menu bar to show Datei", datei)
        self.click_at(datei or (bar[0] + 18, bar[1] + bar[3] // 2))
        menu = until(self.popups, 10)
        check(menu, "Datei to open its menu", menu)
        beenden = menu and until(lambda: self.find_word(menu[0], "Beenden", "smoke-menu"), 10)
        check(beenden, "the menu Datei to show Beenden", beenden)
        if beenden:
            self.click_at(beenden)
        try:
            status = app.wait(timeout=20)
        except subprocess.TimeoutExpired:
            status = "still running 20 s after Beenden"
        check(status == 0, "Beenden to end the program with status 0", status)

    def run_all(self):
        """The window at 96 dpi, then its texts at 120 and 144 dpi; the exit status."""
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.work)
        try:
            with wine_desktop(self.prefix, self.prefix_script, "de_DE") as self.env:
                self.use_the_window()
                for dpi in (120, 144):
                    self.check_texts_at(dpi)
        except Failure as failure:
            self.check.fail(str(failure))
        return self.check.report()


def main():
    parser = arguments(__doc__, "caption")
    for name in ("exe", "window_probe", "work_dir", "wine_prefix_script", "layout"):
        parser.add_argument(name)
    return SmokeTest(parser.parse_args()).run_all()


if __name__ == "__main__":
    sys.exit(main())
