#!/usr/bin/python3
"""Builds the Windows packages and uses them as a Windows user would, under Wine on an X
display of its own (Xvfb), with English as the Windows display language:
  - the ZIP holds the program and its licence;
  - the installer file has a version record; run by hand and stepped through with the
    keyboard, it speaks German and puts the program into the 64-bit Program Files, with a
    Start-menu folder and an uninstall entry as Programs and Features shows it;
  - the Start-menu entry points at the installed program, carries its icon and starts it;
  - run again, the installer asks in German before it replaces the installed version; the same
    version and a newer one (built here with another version number) replace it in place with
    /S; the older one over the newer is refused in German, with status 2 under /S;
  - every page shows NSIS's whole welcome text and the program's own branding line;
  - while the program runs, neither the installer (upgrade) nor the uninstaller changes
    anything: by hand they ask in German to close it, with /S they end with status 2;
  - an uninstall that cannot delete the program (another program holds it open) says so,
    keeps the files, the links and the uninstall entry, and ends with status 2 under /S;
  - the uninstaller, run silently through its QuietUninstallString as a tool would, ends with
    its real status and leaves nothing behind;
  - a Windows older than 7 SP1 is refused in German, with status 2 under /S;
  - COPYING.txt has CRLF line ends, and the installer's 16 px icon is drawn for its size.
Screenshots of the installer's pages stay in WORK_DIR.

    check_installer.py BUILD_DIR WORK_DIR WINE_PREFIX_SCRIPT FILE_HOLDER
"""
import glob
import os
import re
import shutil
import struct
import subprocess
import sys
import time
import zipfile

import pefile

from check_exe import (check_drawn_small_icon, dib_pixels, first_icon_group, icon_pixels,
                       version_record)
from wintest import Checks, start_xvfb, until

VERSION, VERSION_TEXT = "1.2.0.1", "1.02.0001"
# The version of the second installer, built by this test.
NEWER, NEWER_TEXT = "1.3.0.0", "1.03.0000"
CAPTION = "Ventarion 1.2a - Brisholm Software"
INSTALLER_CAPTION = "Installation von Ventarion"
INSTALL_DIR = "C:\\Program Files\\Ventarion"
PROGRAM = INSTALL_DIR + "\\ventarion.exe"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Ventarion"
VENDOR_KEY = r"HKLM\Software\Brisholm Software"
# What Programs and Features shows, with the registry type of each value.
UNINSTALL_ENTRY = {
    "DisplayName": ("REG_SZ", "Ventarion"),
    "DisplayVersion": ("REG_SZ", VERSION),
    "Publisher": ("REG_SZ", "Brisholm Software"),
    "DisplayIcon": ("REG_SZ", PROGRAM + ",0"),
    "InstallLocation": ("REG_SZ", INSTALL_DIR),
    "URLInfoAbout": ("REG_SZ", "https://www.brisholm.example"),
    "UninstallString": ("REG_SZ", '"' + INSTALL_DIR + '\\Uninstall.exe"'),
    "QuietUninstallString": ("REG_SZ", '"' + INSTALL_DIR + '\\Uninstall.exe" /S _?=' +
                             INSTALL_DIR),
    "NoModify": ("REG_DWORD", "0x1"),
    "NoRepair": ("REG_DWORD", "0x1"),
}
BRANDING = "Ventarion - Brisholm Software"
# The last line of NSIS's German welcome text, and the question while the program runs.
CLICK_NEXT = "Klicken Sie auf Weiter, um fortzufahren."
RUNNING = "wird gerade ausge"  # OCR reads the ü as it likes
LICENCE = "/usr/share/common-licenses/GPL-3"
LINK_HAS_TARGET_ID_LIST, LINK_HAS_LINK_INFO, LINK_IS_UNICODE = 0x1, 0x2, 0x80
# The optional strings of a link, in the order they follow its LinkInfo, by their flag.
LINK_STRINGS = ((0x4, "name"), (0x8, "relative path"), (0x10, "working folder"),
                (0x20, "arguments"), (0x40, "icon"))

build, work, prefix_script, file_holder = sys.argv[1:5]
prefix = os.path.join(work, "wine")
drive_c = os.path.join(prefix, "drive_c")
program_dir = os.path.join(drive_c, "Program Files", "Ventarion")
start_menu = os.path.join(drive_c, "ProgramData", "Microsoft", "Windows", "Start Menu",
                          "Programs", "Ventarion")
check = Checks()
env = {}


def run(*args, timeout=120):
    return subprocess.run(list(args), env=env, stdin=subprocess.DEVNULL, capture_output=True,
                          text=True, errors="replace", timeout=timeout)


def wine(*args, timeout=120):
    return run("wine", *args, timeout=timeout)


def start(*args):
    return subprocess.Popen(["wine", *args], env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def registry(key):
    """The values under a key by name, each as (type, data); None when the key is not there."""
    result = wine("reg", "query", key)
    if result.returncode != 0:
        return None
    values = {}
    for line in result.stdout.splitlines():
        fields = re.split(r" {4}", line.strip())
        if len(fields) >= 2 and fields[1].startswith("REG_"):
            values[fields[0]] = (fields[1], fields[2] if len(fields) > 2 else "")
    return values


def shell_link(path):
    """What a .lnk file (MS-SHLLINK) starts, its LinkInfo's LocalBasePath, and its icon."""
    data = open(path, "rb").read()
    flags, = struct.unpack_from("<I", data, 0x14)
    icon_index, = struct.unpack_from("<i", data, 0x38)
    at, target = 0x4C, None
    if flags & LINK_HAS_TARGET_ID_LIST:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    if flags & LINK_HAS_LINK_INFO:
        size, header, info_flags, _, base = struct.unpack_from("<5I", data, at)
        if info_flags & 0x1:  # VolumeIDAndLocalBasePath
            if header >= 0x24:
                base = struct.unpack_from("<I", data, at + 28)[0]
                end = at + base
                while data[end:end + 2] != b"\0\0":
                    end += 2
                target = data[at + base:end].decode("utf-16-le")
            else:
                target = data[at + base:data.index(b"\0", at + base)].decode("cp1252")
        at += size
    strings, width = {}, 2 if flags & LINK_IS_UNICODE else 1
    for flag, name in LINK_STRINGS:
        if flags & flag:
            count, = struct.unpack_from("<H", data, at)
            raw = data[at + 2:at + 2 + count * width]
            # Wine counts the string's terminating null too.
            strings[name] = raw.decode("utf-16-le" if width == 2 else "cp1252").rstrip("\0")
            at += 2 + count * width
    return target, strings.get("icon"), icon_index


def screen_text(name):
    """The screen as OCR reads it, on one line; the screenshot stays as NAME.png."""
    shot = os.path.join(work, name + ".png")
    run("import", "-window", "root", shot, timeout=30)
    # Only the windows, cut out of the black screen around them, and enlarged.
    enlarged = os.path.join(work, name + "-ocr.png")
    run("convert", shot, "-trim", "+repage", "-colorspace", "Gray", "-resize", "200%", enlarged,
        timeout=30)
    return " ".join(run("tesseract", enlarged, "stdout", timeout=60).stdout.split())


def branding_text(name):
    """The branding line of the page in NAME.png, left above the buttons, light grey: OCR
    reads it only cut out and with its contrast raised."""
    line = os.path.join(work, name + "-branding.png")
    run("convert", os.path.join(work, name + ".png"), "-trim", "+repage", "-gravity",
        "southwest", "-crop", "60%x8%+0+35", "+repage", "-colorspace", "Gray", "-level",
        "50%,90%", "-resize", "300%", line, timeout=30)
    return " ".join(run("tesseract", line, "stdout", timeout=60).stdout.split())


def wait_for_text(name, words, seconds=30):
    """Waits until the screen shows all of words (a page may show its text before its
    buttons); what OCR read last."""
    seen = ""

    def shows():
        nonlocal seen
        seen = screen_text(name)
        return all(word in seen for word in words)

    started = time.monotonic()
    until(shows, seconds, pause=0.5)
    print(f"{name}: {time.monotonic() - started:.1f} s until it showed {' and '.join(words)}")
    return seen


def windows_named(pattern):
    return run("xdotool", "search", "--name", pattern, timeout=30).stdout.split()


def key(name):
    run("xdotool", "key", name, timeout=30)


def ended(process, seconds):
    """The process's exit status, or a note that it still ran after seconds (then it and
    whatever else runs in the prefix are stopped, so that the next step starts clean)."""
    try:
        return process.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        run("wineserver", "-k", timeout=30)
        process.wait(timeout=30)
        return f"still running after {seconds} s"


def pack():
    """This build's installer and ZIP, and an installer of a newer version beside them: the
    build's CPack settings with another version (cpack's -D would come before them)."""
    config = os.path.join(build, "CPackConfig.cmake")
    newer_dir = os.path.join(work, "newer")
    os.makedirs(newer_dir)
    newer_config = os.path.join(newer_dir, "CPackConfig.cmake")
    with open(newer_config, "w") as f:
        f.write(f'include("{config}")\n'
                f'set(CPACK_PACKAGE_VERSION "{NEWER}")\n'
                f'set(CPACK_VENTARION_VERSION_TEXT "{NEWER_TEXT}")\n'
                f'set(CPACK_PACKAGE_FILE_NAME "ventarion_{NEWER}_win64")\n')
    jobs = [subprocess.Popen(["cpack", "-G", generators, "--config", path, "-B", out],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            for generators, path, out in (("NSIS;ZIP", config, work),
                                          ("NSIS", newer_config, newer_dir))]
    for job in jobs:
        output = job.communicate(timeout=240)[0]
        if job.returncode != 0:
            print(output)
    return (os.path.join(work, f"ventarion_{VERSION}_win64.exe"),
            os.path.join(work, f"ventarion_{VERSION}_win64.zip"),
            os.path.join(newer_dir, f"ventarion_{NEWER}_win64.exe"))


def check_zip(archive):
    with zipfile.ZipFile(archive) as zipped:
        members = {info.filename: info.file_size for info in zipped.infolist()}
        licence = zipped.read("COPYING.txt") if "COPYING.txt" in members else b""
    print("ZIP:", members)
    check(sorted(members) == ["COPYING.txt", "ventarion.exe"],
          "the ZIP to hold ventarion.exe and COPYING.txt at its top", sorted(members))
    check_line_ends("COPYING.txt in the ZIP", licence)
    return members


def check_line_ends(name, text):
    """The GPL-3 text with CRLF line ends, which Notepad before Windows 10 1809 needs."""
    crlf = text.count(b"\r\n")
    bare = text.count(b"\n") - crlf
    check(bare == 0 and crlf > 600, f"{name} with CRLF line ends only",
          f"{crlf} CRLF, {bare} bare LF")
    check(text.replace(b"\r\n", b"\n") == open(LICENCE, "rb").read(),
          f"{name} to be the GPL-3 text", f"{len(text)} bytes")


def check_installer_record(installer):
    pe = pefile.PE(installer, fast_load=False)
    fixed = getattr(pe, "VS_FIXEDFILEINFO", [None])[0]
    version = fixed and (fixed.ProductVersionMS >> 16, fixed.ProductVersionMS & 0xFFFF,
                         fixed.ProductVersionLS >> 16, fixed.ProductVersionLS & 0xFFFF)
    check(version == (1, 2, 0, 1), "the installer's product version 1.2.0.1", version)
    strings, _ = version_record(pe)
    german = [table for language, table in strings.items() if language.startswith("0407")]
    check(len(german) == 1, "a German (Germany) string table", sorted(strings))
    record = german[0] if german else {}
    print("installer's version record:", record)
    for field, value in (("ProductName", "Ventarion"), ("CompanyName", "Brisholm Software"),
                         ("FileVersion", VERSION_TEXT), ("ProductVersion", VERSION_TEXT),
                         ("LegalCopyright", "© Brisholm Software")):
        check(record.get(field) == value, f"the installer's {field} {value!r}", record.get(field))
    check(record.get("FileDescription"), "the installer's FileDescription", record)
    group, icons = first_icon_group(pe)
    by_size = {entry[0] or 256: icons.get(entry[7], b"") for entry in group}
    if check(16 in by_size and 32 in by_size, "the installer's icons of 16 and 32 px",
             sorted(by_size)):
        check_drawn_small_icon(check, "the installer", icon_pixels(by_size[16]),
                               dib_pixels(by_size[32]))


def install_by_hand(installer):
    """Steps through the installer's pages with the keyboard, as a person would; each page
    must be German."""
    started = time.monotonic()
    setup = start(installer)
    window = until(lambda: windows_named("^" + INSTALLER_CAPTION + "$"), 60)
    check(window, f"an installer window captioned {INSTALLER_CAPTION!r}",
          [run("xdotool", "getwindowname", w).stdout.strip() for w in windows_named(".")])
    if not window:
        return
    run("xdotool", "windowfocus", "--sync", window[0])
    # The folder page's Return goes to its folder box: there Alt+I, "&Installieren".
    for page, words, keys in (("installer-welcome", ["Willkommen", "um fortzufahren"], "Return"),
                              ("installer-licence", ["Lizenz", "Annehmen"], "Return"),
                              ("installer-folder", ["Zielverzeichnis", "Installieren"], "alt+i"),
                              ("installer-finish", ["abgeschlossen", "Fertig"], "Return")):
        seen = wait_for_text(page, words)
        if not check(all(word in seen for word in words), f"the page {page} in German "
                     f"({', '.join(words)})", seen):
            break
        # The full-window pages (welcome, finish) have no branding line.
        branding = branding_text(page) if page in ("installer-licence",
                                                   "installer-folder") else BRANDING
        check(BRANDING in branding and "Nullsoft" not in seen,
              f"the page {page} branded {BRANDING!r}", branding)
        key(keys)
    status = ended(setup, 60)
    print(f"installed by hand in {time.monotonic() - started:.1f} s, status {status}")
    check(status == 0, "the installer to end with status 0 after Fertig stellen", status)


def check_installed(members, version):
    exe = os.path.join(program_dir, "ventarion.exe")
    if check(os.path.isfile(exe), "ventarion.exe in the 64-bit Program Files",
             sorted(os.listdir(os.path.dirname(program_dir)))):
        check(os.path.getsize(exe) == members.get("ventarion.exe"),
              "the installed program to be the one in the ZIP", os.path.getsize(exe))
    licence = os.path.join(program_dir, "COPYING.txt")
    if check(os.path.isfile(licence), "the licence beside it",
             os.listdir(program_dir) if os.path.isdir(program_dir) else None):
        check_line_ends("the installed COPYING.txt", open(licence, "rb").read())
    check(not os.path.exists(os.path.join(drive_c, "Program Files (x86)", "Ventarion")),
          "nothing in the 32-bit Program Files", "a Ventarion folder there")
    links = sorted(os.listdir(start_menu)) if os.path.isdir(start_menu) else None
    check(links == ["Ventarion deinstallieren.lnk", "Ventarion.lnk"],
          "the Start-menu entries Ventarion and Ventarion deinstallieren", links)
    entry = registry(UNINSTALL_KEY) or {}
    print("uninstall entry:", entry)
    for name, want in dict(UNINSTALL_ENTRY, DisplayVersion=("REG_SZ", version)).items():
        check(entry.get(name) == want, f"{name} {want} in the uninstall entry", entry.get(name))
    size_type, size = entry.get("EstimatedSize", (None, "0"))
    kib = int(size, 16) if size.startswith("0x") else 0
    check(size_type == "REG_DWORD" and abs(kib - members.get("ventarion.exe", 0) // 1024) < 200,
          "EstimatedSize as a REG_DWORD of about the program's size in KB", (size_type, size))


def check_start_menu_entry():
    """The entry points at the installed program, shows its icon, and starts it."""
    link = os.path.join(start_menu, "Ventarion.lnk")
    if not os.path.isfile(link):
        return
    target, icon, index = shell_link(link)
    print(f"Ventarion.lnk: target {target!r}, icon {icon!r} {index}")
    check(target is not None and target.lower() == PROGRAM.lower(),
          f"the Start-menu entry to point at {PROGRAM}", target)
    check(icon is not None and icon.lower() == PROGRAM.lower() and index == 0,
          f"the Start-menu entry to show the program's icon ({PROGRAM}, 0)", (icon, index))

    started = time.monotonic()
    starter = start("start", "/unix", link)
    window = until(lambda: windows_named("^" + CAPTION + "$"), 60)
    print(f"window through the Start-menu entry after {time.monotonic() - started:.1f} s")
    if check(window, f"the Start-menu entry to open the window {CAPTION!r}",
             screen_text("start-menu-entry")):
        wine("taskkill", "/im", "ventarion.exe", timeout=30)
        check(until(lambda: not windows_named("^" + CAPTION + "$"), 30),
              "the program to end when asked to close", "its window still open")
    if starter.poll() is None:
        starter.kill()


def check_upgrades(installer, newer, members):
    # Run by hand over itself: a German question first, German buttons included; cancelled,
    # nothing changes.
    setup = start(installer)
    seen = wait_for_text("installer-installed", ["bereits installiert", "Abbrechen"])
    check("bereits installiert" in seen and "Abbrechen" in seen and "Cancel" not in seen,
          "the installer to ask in German, buttons included, before it replaces the "
          "installed version", seen)
    check("um fortzufahren" in seen, f"the upgrade's welcome page to end with {CLICK_NEXT!r}",
          seen)
    key("Escape")
    status = ended(setup, 30)
    check(isinstance(status, int), "the installer to end when the question is cancelled", status)
    check(os.path.isfile(os.path.join(program_dir, "ventarion.exe")),
          "the installed program to stay", None)

    for name, package, version in (("the same version", installer, VERSION),
                                   ("a newer version", newer, NEWER)):
        started = time.monotonic()
        result = wine(package, "/S")
        print(f"{name} over the installed one in {time.monotonic() - started:.1f} s, "
              f"status {result.returncode}")
        check(result.returncode == 0, f"{name} to install silently with status 0",
              result.returncode)
        entry = registry(UNINSTALL_KEY) or {}
        check(entry.get("DisplayVersion") == ("REG_SZ", version) and
              entry.get("InstallLocation") == ("REG_SZ", INSTALL_DIR),
              f"{name} in place, as {version} in {INSTALL_DIR}", entry)
    check_installed(members, NEWER)

    # The older one over the newer: refused in German by hand, with status 2 under /S.
    setup = start(installer)
    seen = wait_for_text("installer-older", ["abgebrochen"])
    check("abgebrochen" in seen, "the older installer to refuse in German", seen)
    key("Return")
    check(ended(setup, 30) == 2, "the refused installer to end with status 2", setup.poll())
    result = wine(installer, "/S")
    check(result.returncode == 2, "the older installer with /S to end with status 2",
          result.returncode)
    entry = registry(UNINSTALL_KEY) or {}
    check(entry.get("DisplayVersion") == ("REG_SZ", NEWER) and
          os.path.isfile(os.path.join(program_dir, "ventarion.exe")),
          f"{NEWER} still installed", entry)


def quiet_uninstall():
    """Runs the uninstall entry's QuietUninstallString as a tool would, through cmd (Wine
    would quote its _?= argument); its exit status."""
    entry = registry(UNINSTALL_KEY) or {}
    command = entry.get("QuietUninstallString", ("", ""))[1]
    if not check(command, "a QuietUninstallString", entry):
        return None
    with open(os.path.join(drive_c, "quiet-uninstall.cmd"), "w", newline="\r\n") as f:
        f.write(f"@{command}\n@exit /b %ERRORLEVEL%\n")
    return wine("cmd", "/c", "C:\\quiet-uninstall.cmd").returncode


def installed_state():
    """What an installer or uninstaller that refuses must leave as it is."""
    exe = os.path.join(program_dir, "ventarion.exe")
    return {"files": sorted(os.listdir(program_dir)) if os.path.isdir(program_dir) else None,
            "program": (os.path.getsize(exe), os.path.getmtime(exe)) if os.path.isfile(exe)
            else None,
            "links": sorted(os.listdir(start_menu)) if os.path.isdir(start_menu) else None,
            "entry": registry(UNINSTALL_KEY)}


def start_program():
    program = start(PROGRAM)
    check(until(lambda: windows_named("^" + CAPTION + "$"), 60), "the installed program to run",
          "no window")
    return program


def stop_program(program):
    wine("taskkill", "/im", "ventarion.exe", timeout=30)
    check(until(lambda: not windows_named("^" + CAPTION + "$"), 30),
          "the program to end when asked to close", "its window still open")
    ended(program, 30)


def check_while_running(newer):
    """Neither the uninstaller nor an upgrade changes anything while the program runs: by
    hand they ask first, on a page of their own, with /S they end with status 2."""
    program = start_program()
    before = installed_state()
    for name, package in (("the uninstaller", INSTALL_DIR + "\\Uninstall.exe"),
                          ("the upgrade", newer)):
        action = "Deinstallation" if package != newer else "Installation"
        setup = start(package)
        words = [RUNNING, f"{action} abzubrechen", "Wiederholen", "Abbrechen"]
        seen = wait_for_text(f"running-{action.lower()}", words)
        check(all(word in seen for word in words) and "Retry" not in seen and
              "Cancel" not in seen, f"{name} by hand to ask in German, buttons included, "
              "to close the program first", seen)
        # Wiederholen while it still runs stays on the question.
        key("Return")
        time.sleep(1)
        seen = wait_for_text(f"running-{action.lower()}-again", [RUNNING])
        check(RUNNING in seen, f"{name} to ask again while the program still runs", seen)
        if package == newer:
            # Closed, Wiederholen goes on to the welcome page, where Abbrechen ends it all.
            stop_program(program)
            key("Return")
            seen = wait_for_text("running-closed", ["bereits installiert"])
            check("bereits installiert" in seen, "Wiederholen, once the program is closed, "
                  "to go on to the welcome page", seen)
        key("Escape")
        status = ended(setup, 30)
        # The uninstaller runs on from a copy of itself, whose question is the one answered.
        check(until(lambda: not windows_named("^(Deinstallation|Installation) von Ventarion$"),
                    30), f"{name} to end once cancelled", status)
        check(installed_state() == before, f"{name}, cancelled, to change nothing", before)
        if package == newer:
            program = start_program()

    result = wine(newer, "/S")
    check(result.returncode == 2, "the upgrade with /S while the program runs to end with 2",
          result.returncode)
    check(installed_state() == before, "the refused upgrade to change nothing", before)
    status = quiet_uninstall()
    check(status == 2, "the silent uninstall while the program runs to end with 2", status)
    check(installed_state() == before, "the refused uninstall to change nothing", before)
    stop_program(program)


def check_file_held():
    """Another program holds the installed program open: the uninstall says so and keeps
    everything, so that it can be run again."""
    holder = subprocess.Popen(["wine", file_holder, PROGRAM, "120"], env=env,
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True)
    held = holder.stdout.readline().strip()
    if not check(held == "held", "the program file held open", held):
        return
    before = installed_state()
    setup = start(INSTALL_DIR + "\\Uninstall.exe")
    seen = wait_for_text("held-confirm", ["Deinstallieren"])
    key("alt+d")
    seen = wait_for_text("held-message", ["konnte nicht", "entfernt werden"])
    check("konnte nicht" in seen and "entfernt werden" in seen and "ventarion.exe" in seen,
          "the uninstaller to say in German that it could not remove ventarion.exe", seen)
    key("Return")
    seen = wait_for_text("held-aborted", ["Abbruch der Deinstallation"])
    check("Abbruch der Deinstallation" in seen and "erfolgreich" not in seen,
          "the uninstaller to end its page as not done, never as a success", seen)
    key("Return")
    ended(setup, 30)
    check(until(lambda: not windows_named("^Deinstallation von Ventarion$"), 30),
          "the uninstaller to end when closed", "its window still open")
    check(installed_state() == before, "the failed uninstall to keep the files, the links and "
          "the uninstall entry", installed_state())
    status = quiet_uninstall()
    check(status == 2, "the silent uninstall that cannot delete the program to end with 2",
          status)
    check(installed_state() == before, "the failed silent uninstall to keep everything",
          installed_state())
    wine("taskkill", "/f", "/im", "file_holder.exe", timeout=30)
    holder.wait(timeout=30)


def check_old_windows(installer):
    """Windows XP (x64): refused in German by hand, with status 2 under /S."""
    wine("winecfg", "-v", "winxp64")
    setup = start(installer)
    seen = wait_for_text("installer-old-windows", ["Windows 7 mit Service Pack 1"])
    check("Windows 7 mit Service Pack 1" in seen and "abgebrochen" in seen,
          "the installer to refuse Windows XP in German", seen)
    key("Return")
    check(ended(setup, 30) == 2, "the refusal by hand to end with status 2", setup.poll())
    result = wine(installer, "/S")
    check(result.returncode == 2, "the installer with /S on Windows XP to end with status 2",
          result.returncode)
    check(installed_state()["files"] is None and registry(UNINSTALL_KEY) is None,
          "nothing installed on Windows XP", installed_state())
    wine("winecfg", "-v", "win7")


def check_uninstall():
    started = time.monotonic()
    status = quiet_uninstall()
    # Its own file and folder go once it has ended.
    gone = until(lambda: not os.path.exists(program_dir) and registry(UNINSTALL_KEY) is None, 60)
    print(f"uninstalled in {time.monotonic() - started:.1f} s, status {status}")
    check(status == 0, "the silent uninstall to end with status 0", status)
    check(gone, "the program folder and the uninstall entry gone within 60 s",
          os.listdir(program_dir) if os.path.isdir(program_dir) else registry(UNINSTALL_KEY))
    check(not os.path.exists(start_menu), "the Start-menu folder gone",
          os.listdir(start_menu) if os.path.isdir(start_menu) else None)
    check(registry(VENDOR_KEY) is None, f"no {VENDOR_KEY} key left", registry(VENDOR_KEY))


def main():
    global env
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    started = time.monotonic()
    installer, archive, newer = pack()
    print(f"packed in {time.monotonic() - started:.1f} s")
    if not all(os.path.isfile(package) for package in (installer, archive, newer)):
        print("FAIL: expected two installers and a ZIP named with the version and win64, saw",
              sorted(glob.glob(os.path.join(work, "**", "*.*"), recursive=True)))
        return 1
    for package in installer, archive, newer:
        print(f"{os.path.basename(package)}: {os.path.getsize(package)} bytes")
    members = check_zip(archive)
    check_installer_record(installer)

    server, display = start_xvfb()
    # English as the Windows display language: the installer must speak German all the same.
    env = {k: v for k, v in os.environ.items() if not k.startswith("QT_")}
    env.update(DISPLAY=display, WINEPREFIX=prefix, WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=", LC_ALL="en_US.UTF-8", LANG="en_US.UTF-8")
    try:
        subprocess.run(["sh", prefix_script, prefix, "x11"], env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True,
                       timeout=120)
        locale = registry(r"HKCU\Control Panel\International") or {}
        check(locale.get("LocaleName", ("", ""))[1].startswith("en-"),
              "an English Windows display language for the test", locale.get("LocaleName"))
        install_by_hand(installer)
        check_installed(members, VERSION)
        check_start_menu_entry()
        check_while_running(newer)
        check_file_held()
        check_upgrades(installer, newer, members)
        check_uninstall()
        check_old_windows(installer)
    finally:
        subprocess.run(["wineserver", "-k"], env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        server.terminate()
        server.wait(timeout=10)
    print(f"checked in {time.monotonic() - started:.1f} s")
    return check.report()


if __name__ == "__main__":
    sys.exit(main())
