"""The installer test's Wine desktop: commands run in its prefix on its X display, the
screen read back by OCR, keys pressed there, the registry and Start-menu links read; and the
checks of the packages' files (the ZIP, the licence's line ends, the installer's version
record and icons)."""
import os
import re
import struct
import subprocess
import time
import zipfile

import pefile

from check_exe import (check_drawn_small_icon, dib_pixels, first_icon_group, icon_pixels,
                       version_record)
from xsession import until, version_numbers

LICENCE = "/usr/share/common-licenses/GPL-3"
LINK_HAS_TARGET_ID_LIST, LINK_HAS_LINK_INFO, LINK_IS_UNICODE = 0x1, 0x2, 0x80
# The optional strings of a link, in the order they follow its LinkInfo, by their flag.
LINK_STRINGS = ((0x4, "name"), (0x8, "relative path"), (0x10, "working folder"),
                (0x20, "arguments"), (0x40, "icon"))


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


class WineDesktop:
    """Commands in a Wine prefix on an X display (self.env, set once both run), screenshots in
    self.work, and the failures found (self.check)."""

    def run(self, *args, timeout=120):
        return subprocess.run(list(args), env=self.env, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, errors="replace",
                              timeout=timeout)

    def wine(self, *args, timeout=120):
        return self.run("wine", *args, timeout=timeout)

    def start(self, *args):
        return subprocess.Popen(["wine", *args], env=self.env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def registry(self, key):
        """The values under a key by name, each as (type, data); None when the key is not there."""
        result = self.wine("reg", "query", key)
        if result.returncode != 0:
            return None
        values = {}
        for line in result.stdout.splitlines():
            fields = re.split(r" {4}", line.strip())
            if len(fields) >= 2 and fields[1].startswith("REG_"):
                values[fields[0]] = (fields[1], fields[2] if len(fields) > 2 else "")
        return values

    def screen_text(self, name):
        """The screen as OCR reads it, on one line; the screenshot stays as NAME.png."""
        shot = os.path.join(self.work, name + ".png")
        self.run("import", "-window", "root", shot, timeout=30)
        # Only the windows, cut out of the black screen around them, and enlarged.
        enlarged = os.path.join(self.work, name + "-ocr.png")
        self.run("convert", shot, "-trim", "+repage", "-colorspace", "Gray", "-resize", "200%",
                 enlarged, timeout=30)
        return " ".join(self.run("tesseract", enlarged, "stdout", timeout=60).stdout.split())

    def branding_text(self, name, branding, seconds=20):
        """Waits until the page's branding line, left above the buttons in grey, reads
        branding; what OCR read last. The line is drawn after the page's own texts, so the
        page's picture (NAME.png) is taken again until it shows. OCR reads the line only cut
        out, with its contrast raised, and as one line: the left 45 % of the window, where the
        text lies; a wider cut takes in the top of the Zurück button, and OCR, reading the
        two as a block, took Tahoma's thin V for a Y on Wine 10 (whose theme draws the grey
        text darker, 106 where Wine 8 has 166)."""
        shot = os.path.join(self.work, name + ".png")
        line = os.path.join(self.work, name + "-branding.png")
        seen = ""

        def shows():
            nonlocal seen
            self.run("convert", shot, "-trim", "+repage", "-gravity", "southwest", "-crop",
                     "45%x8%+0+35", "+repage", "-colorspace", "Gray", "-level", "50%,90%",
                     "-resize", "300%", line, timeout=30)
            seen = " ".join(self.run("tesseract", line, "stdout", "--psm", "7",
                                     timeout=60).stdout.split())
            if branding in seen:
                return True
            self.run("import", "-window", "root", shot, timeout=30)
            return False

        until(shows, seconds, pause=0.5)
        return seen

    def wait_for_text(self, name, words, seconds=30):
        """Waits until the screen shows all of words (a page may show its text before its
        buttons); what OCR read last."""
        seen = ""

        def shows():
            nonlocal seen
            seen = self.screen_text(name)
            return all(word in seen for word in words)

        started = time.monotonic()
        until(shows, seconds, pause=0.5)
        print(f"{name}: {time.monotonic() - started:.1f} s until it showed {' and '.join(words)}")
        return seen

    def windows_named(self, pattern):
        return self.run("xdotool", "search", "--name", pattern, timeout=30).stdout.split()

    def key(self, name):
        self.run("xdotool", "key", name, timeout=30)

    def focus_box(self, caption):
        """Gives the smallest window captioned caption (a message box over its page) the
        keyboard, as Windows gives it to the box it opens. NSIS opens the uninstaller's
        box from the thread that removes the files, over the page of the main thread; Wine
        10 without a window manager leaves X's focus on the page's window, and the keys
        would go there."""
        windows = self.windows_named("^" + re.escape(caption) + "$")

        def area(window):
            geometry = self.run("xdotool", "getwindowgeometry", window).stdout
            size = re.search(r"Geometry: (\d+)x(\d+)", geometry)
            return int(size[1]) * int(size[2]) if size else 0

        if windows:
            self.run("xdotool", "windowfocus", "--sync", min(windows, key=area), timeout=30)

    def ended(self, process, seconds):
        """The process's exit status, or a note that it still ran after seconds (then it and
        whatever else runs in the prefix are stopped, so that the next step starts clean)."""
        try:
            return process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            self.run("wineserver", "-k", timeout=30)
            process.wait(timeout=30)
            return f"still running after {seconds} s"


class PackageChecks:
    """The packages' files as they are shipped; mixed into a test with self.check and the
    build's facts."""

    def check_zip(self, archive):
        check = self.check
        with zipfile.ZipFile(archive) as zipped:
            members = {info.filename: info.file_size for info in zipped.infolist()}
            licence = zipped.read("COPYING.txt") if "COPYING.txt" in members else b""
        print("ZIP:", members)
        check(sorted(members) == ["COPYING.txt", "ventarion.exe"],
              "the ZIP to hold ventarion.exe and COPYING.txt at its top", sorted(members))
        self.check_line_ends("COPYING.txt in the ZIP", licence)
        return members

    def check_line_ends(self, name, text):
        """The GPL-3 text with CRLF line ends, which Notepad before Windows 10 1809 needs."""
        check = self.check
        crlf = text.count(b"\r\n")
        bare = text.count(b"\n") - crlf
        check(bare == 0 and crlf > 600, f"{name} with CRLF line ends only",
              f"{crlf} CRLF, {bare} bare LF")
        check(text.replace(b"\r\n", b"\n") == open(LICENCE, "rb").read(),
              f"{name} to be the GPL-3 text", f"{len(text)} bytes")

    def check_installer_record(self, installer):
        check = self.check
        pe = pefile.PE(installer, fast_load=False)
        fixed = getattr(pe, "VS_FIXEDFILEINFO", [None])[0]
        version = fixed and (fixed.ProductVersionMS >> 16, fixed.ProductVersionMS & 0xFFFF,
                             fixed.ProductVersionLS >> 16, fixed.ProductVersionLS & 0xFFFF)
        check(version == version_numbers(self.version),
              f"the installer's product version {self.version}", version)
        strings, _ = version_record(pe)
        german = [table for language, table in strings.items() if language.startswith("0407")]
        check(len(german) == 1, "a German (Germany) string table", sorted(strings))
        record = german[0] if german else {}
        print("installer's version record:", record)
        for field, value in (("ProductName", self.name), ("CompanyName", self.company),
                             ("FileVersion", self.version_text),
                             ("ProductVersion", self.version_text),
                             ("LegalCopyright", f"© {self.company}")):
            check(record.get(field) == value, f"the installer's {field} {value!r}",
                  record.get(field))
        check(record.get("FileDescription"), "the installer's FileDescription", record)
        group, icons = first_icon_group(pe)
        by_size = {entry[0] or 256: icons.get(entry[7], b"") for entry in group}
        if check(16 in by_size and 32 in by_size, "the installer's icons of 16 and 32 px",
                 sorted(by_size)):
            check_drawn_small_icon(check, "the installer", icon_pixels(by_size[16]),
                                   dib_pixels(by_size[32]))
