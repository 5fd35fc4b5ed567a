#!/usr/bin/python3
"""Runs the real program under Wine on an X display (Xvfb), with Qt's windows platform, and
uses it as a person would: the window opens with its caption at its client size, "100" and
Berechne give "170", and Datei > Beenden ends it with status 0; no OpenGL library is in its
process (its window draws without a GPU device). Then at 120 and 144 dpi its texts are
whole: the heading's hyphen, the note's "1-Stelle" and a row of digits. Reads the texts from
screenshots, which stay in WORK_DIR to be looked at.

    smoke_window.py EXE WINDOW_PROBE WORK_DIR WINE_PREFIX_SCRIPT
"""
import os
import re
import shutil
import subprocess
import sys
import time

from wintest import Checks, start_xvfb, until

CAPTION = "Ventarion 1.2a - Brisholm Software"
# The client area below the menu bar, in pixels at 96 dpi (15 twips a pixel).
CLIENT_WIDTH, CLIENT_HEIGHT = 5580 // 15, 4500 // 15
TWIPS = 15

exe, probe, work, prefix_script = sys.argv[1:5]
prefix = os.path.join(work, "wine")
check = Checks()


def run(env, *args, timeout=30):
    return subprocess.run(list(args), env=env, stdin=subprocess.DEVNULL, capture_output=True,
                          text=True, errors="replace", timeout=timeout)


def screenshot(env, name):
    path = os.path.join(work, name)
    run(env, "import", "-window", "root", path)
    return path


def read_text(env, shot, origin, place, name, scale=1.0, inset=3, digits=True):
    """The text in one place (left, top, width, height in twips) of the screenshot, as OCR
    reads it: only digits, or one line of any text."""
    left, top, width, height = (round(v * scale / TWIPS) for v in place)
    x, y = origin[0] + left, origin[1] + top
    crop = os.path.join(work, name + ".png")
    # Inside the box's border, enlarged for the OCR.
    run(env, "convert", shot, "-crop", f"{width - 2 * inset}x{height - 2 * inset}+{x + inset}+{y + inset}",
        "+repage", "-colorspace", "Gray", "-resize", "400%", "-bordercolor", "white",
        "-border", "20", crop)
    options = ["-c", "tessedit_char_whitelist=0123456789"] if digits else []
    result = run(env, "tesseract", crop, "stdout", "--psm", "7", *options)
    return result.stdout.strip()


def read_box(env, shot, origin, left, top, width, height, name):
    """The digits in one box of the screenshot, as OCR reads them."""
    return read_text(env, shot, origin, (left, top, width, height), name)


def popups(env):
    """Where the program's open menus and lists lie, as Windows reports them: (left, top,
    width, height) each."""
    report = run(env, "wine", probe, CAPTION, "5").stdout
    return [tuple(map(int, line.split()[1:5])) for line in report.splitlines()
            if line.startswith("popup ")]


def find_word(env, area, word, name):
    """Where WORD is on the screen, as OCR finds it in AREA (left, top, width, height in
    screen pixels) of a fresh screenshot: the centre of its box, or None."""
    shot = screenshot(env, name + ".png")
    left, top, width, height = area
    crop = os.path.join(work, name + "-area.png")
    run(env, "convert", shot, "-crop", f"{width}x{height}+{left}+{top}", "+repage",
        "-colorspace", "Gray", "-resize", "400%", crop)
    for row in run(env, "tesseract", crop, "stdout", "--psm", "11", "tsv").stdout.splitlines():
        fields = row.split("\t")
        if len(fields) == 12 and fields[11].strip() == word:
            x, y, w, h = map(int, fields[6:10])
            return left + (x + w // 2) // 4, top + (y + h // 2) // 4
    return None


def click_at(env, point):
    run(env, "xdotool", "mousemove", str(point[0]), str(point[1]), "click", "1")


def set_dpi(env, dpi):
    """The desktop's and the fonts' dots per inch, which Wine reads when its server starts."""
    value = f"dword:{dpi:08x}"
    with open(os.path.join(prefix, "drive_c", "ventarion-dpi.reg"), "w") as reg:
        reg.write("Windows Registry Editor Version 5.00\n\n"
                  f"[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n\"LogPixels\"={value}\n\n"
                  f"[HKEY_CURRENT_CONFIG\\Software\\Fonts]\n\"LogPixels\"={value}\n")
    run(env, "wine", "regedit", "/S", "C:\\ventarion-dpi.reg", timeout=60)
    run(env, "wineserver", "-k")
    run(env, "wineserver", "-w")


def start_program(env, name):
    """Starts the program and waits for its window; returns the process and what Windows
    reports of the window."""
    log = open(os.path.join(work, name + ".log"), "w")
    started = time.monotonic()
    app = subprocess.Popen(["wine", exe], env=env, stdin=subprocess.DEVNULL, stdout=log,
                           stderr=log)
    found = run(env, "xdotool", "search", "--sync", "--name", "^" + re.escape(CAPTION) + "$",
                timeout=60)
    print(f"{name}: window shown after {time.monotonic() - started:.1f} s")
    check(found.returncode == 0, f"an X window named {CAPTION!r}", found.stdout)
    report = run(env, "wine", probe, CAPTION, "20").stdout
    print(report.strip())
    return app, dict(line.split(" ", 1) for line in report.splitlines() if " " in line)


def check_hyphens(env, shot, origin, dpi):
    """The first line of the heading and the second of the note, 8.25 pt texts, read back with
    their hyphens: "Ventarion - CFM" and "um 1-Stelle"."""
    scale = dpi / 96
    heading = read_text(env, shot, origin, (240, 240, 5085, 210), f"lblMain-{dpi}dpi", scale,
                        inset=0, digits=False)
    note = read_text(env, shot, origin, (360, 3140, 4965, 240), f"lblInfo-{dpi}dpi", scale,
                     inset=0, digits=False)
    print(f"{dpi} dpi: the heading reads {heading!r}, the note {note!r}")
    check(heading.startswith("Ventarion - CFM"),
          f"the heading at {dpi} dpi to begin 'Ventarion - CFM'", heading)
    check("um 1-Stelle" in note, f"the note at {dpi} dpi to read 'um 1-Stelle'", note)


def check_texts_at(env, dpi):
    """At DPI, the heading's hyphen, the note's "1-Stelle" and a row of typed digits read
    back whole: with strokes or hyphens lost, OCR reads other characters."""
    set_dpi(env, dpi)
    app, fields = start_program(env, f"ventarion-{dpi}dpi")
    try:
        scale = dpi / 96
        width, height = map(int, fields.get("client", "0 0").split())
        x, y = map(int, fields.get("origin", "0 0").split())
        menu_bar = height - round(CLIENT_HEIGHT * scale)
        check(abs(width - CLIENT_WIDTH * scale) <= 2 and 15 <= menu_bar <= 60,
              f"at {dpi} dpi a client area {scale} times as large under a menu bar",
              (width, height))
        origin = (x, y + menu_bar)
        entry = (360, 1440, 1455, 390)  # txtCFM
        run(env, "xdotool", "mousemove", str(origin[0] + round((360 + 1455 // 2) * scale / TWIPS)),
            str(origin[1] + round((1440 + 390 // 2) * scale / TWIPS)), "click", "1")
        run(env, "xdotool", "key", "--delay", "50", "End", "BackSpace", "BackSpace")
        run(env, "xdotool", "type", "--delay", "50", "123456789")
        deadline = time.monotonic() + 15
        while True:
            shot = screenshot(env, f"smoke-{dpi}dpi.png")
            digits = read_text(env, shot, origin, entry, f"txtCFM-{dpi}dpi", scale)
            if digits == "123456789" or time.monotonic() > deadline:
                break
            time.sleep(0.5)
        print(f"{dpi} dpi: txtCFM reads {digits!r}")
        check(digits == "123456789", f"txtCFM at {dpi} dpi to read 123456789", digits)
        check_hyphens(env, shot, origin, dpi)
    finally:
        app.kill()
        app.wait(timeout=20)


def main():
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    server, display = start_xvfb()
    env = {k: v for k, v in os.environ.items() if not k.startswith("QT_")}
    env.update(DISPLAY=display, WINEPREFIX=prefix, WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=", LC_ALL="de_DE.UTF-8", LANG="de_DE.UTF-8")
    app = None
    try:
        subprocess.run(["sh", prefix_script, prefix, "x11"], env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True,
                       timeout=120)
        app, fields = start_program(env, "ventarion")
        # The window draws with the raster engine: no GPU device, and so none of Wine's
        # OpenGL in the process (Wine's loader becomes the program's process).
        with open(f"/proc/{app.pid}/maps") as maps:
            gl = sorted({line.split()[-1].rsplit("/", 1)[-1] for line in maps
                         if re.search(r"libLLVM|swrast_dri|libGLX?_mesa", line)})
        check(not gl, "no OpenGL libraries in the process once its window is up", gl)
        check(fields.get("caption") == CAPTION, f"the caption {CAPTION!r}", fields.get("caption"))
        width, height = map(int, fields.get("client", "0 0").split())
        menu_bar = height - CLIENT_HEIGHT
        check(width == CLIENT_WIDTH and 15 <= menu_bar <= 40,
              f"a client area of {CLIENT_WIDTH} x {CLIENT_HEIGHT} under a menu bar",
              (width, height))
        style = int(fields.get("style", "0"), 16)
        # WS_SYSMENU with the close box; no WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX.
        check(style & 0x00080000 and not style & 0x00070000,
              "a fixed frame with the close box only", hex(style))
        x, y = map(int, fields.get("origin", "0 0").split())
        origin = (x, y + menu_bar)
        # Centred on the 1024 x 768 screen, give or take the title bar.
        centre = (x + width // 2, y + height // 2)
        check(abs(centre[0] - 512) <= 4 and abs(centre[1] - 384) <= 20,
              "the window centred on the screen", centre)

        def click(left, top, w, h):
            run(env, "xdotool", "mousemove", str(origin[0] + (left + w // 2) // TWIPS),
                str(origin[1] + (top + h // 2) // TWIPS), "click", "1")

        click(360, 1440, 1455, 390)  # txtCFM
        run(env, "xdotool", "key", "--delay", "50", "End", "BackSpace", "BackSpace")
        run(env, "xdotool", "type", "--delay", "80", "100")
        click(3720, 1440, 1335, 495)  # cmdCFM, "Berechne"

        deadline = time.monotonic() + 15
        while True:
            shot = screenshot(env, "smoke.png")
            entry = read_box(env, shot, origin, 360, 1440, 1455, 390, "txtCFM")
            result = read_box(env, shot, origin, 2040, 1440, 1455, 390, "txtCFM2")
            if result == "170" or time.monotonic() > deadline:
                break
            time.sleep(0.5)
        print(f"txtCFM reads {entry!r}, txtCFM2 reads {result!r}; screenshot {shot}")
        check(entry == "100", "txtCFM to read 100", entry)
        check(result == "170", "txtCFM2 to read 170", result)
        check_hyphens(env, shot, origin, 96)

        # The fan list open, for the look of the drop-down list.
        run(env, "xdotool", "mousemove", str(origin[0] + (360 + 3135) // TWIPS - 8),
            str(origin[1] + (3840 + 315 // 2) // TWIPS), "click", "1")
        check(until(lambda: popups(env), 10), "the fan list to open", popups(env))
        screenshot(env, "smoke-list.png")
        run(env, "xdotool", "key", "Escape")
        check(until(lambda: not popups(env), 10), "Escape to close the fan list",
              popups(env))

        # Datei, then its only item Beenden, found by their texts.
        menu_bar_area = (x, y, width, menu_bar)
        datei = until(lambda: find_word(env, menu_bar_area, "Datei", "smoke-menu-bar"), 10)
        check(datei, "the menu bar to show Datei", datei)
        click_at(env, datei or (x + 18, y + menu_bar // 2))
        menu = until(lambda: popups(env), 10)
        check(menu, "Datei to open its menu", menu)
        beenden = menu and until(lambda: find_word(env, menu[0], "Beenden", "smoke-menu"),
                                      10)
        check(beenden, "the menu Datei to show Beenden", beenden)
        if beenden:
            click_at(env, beenden)
        try:
            status = app.wait(timeout=20)
        except subprocess.TimeoutExpired:
            status = "still running 20 s after Beenden"
        check(status == 0, "Beenden to end the program with status 0", status)

        for dpi in (120, 144):
            check_texts_at(env, dpi)
    finally:
        if app and app.poll() is None:
            app.kill()
        subprocess.run(["wineserver", "-k"], env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        server.terminate()
        server.wait(timeout=10)

    return check.report()


if __name__ == "__main__":
    sys.exit(main())
