#!/usr/bin/python3
"""Builds the Windows packages, signed with a certificate made for the test, and uses them as
a Windows user and an administrator would, under Wine on an X display of its own (Xvfb), with
English as the Windows display language:
  - the ZIP holds the program and its licence; the program, the installer, the uninstaller it
    writes and the MSI carry signatures that verify against the test's certificate;
  - the installer asks for no more rights than the account has (highest, not admin); run by
    hand and stepped through with the keyboard, it speaks German, greys Back on its first
    page, asks for whom to install, and puts the program into the 64-bit Program Files, with a
    Start-menu entry and an uninstall entry as Apps & features shows it;
  - the Start-menu entry points at the installed program, carries its icon and starts it;
  - run again, the installer says that the same version is installed again; Esc asks before
    it cancels (status 1); the same version and a newer one (built here with another version
    number) replace it in place with /S; the older one over the newer is refused in German
    (status 4);
  - a silent redeploy to another folder (/D) leaves the installed folder where it is;
  - every page shows NSIS's whole welcome text and the program's own branding line;
  - while the program runs, neither the installer (upgrade) nor the uninstaller changes
    anything: by hand they ask in German to close it, with /S they end with status 3;
  - an uninstall that cannot delete the program (another program holds it open) says so,
    keeps the files, the link and the uninstall entry, and ends with status 2 under /S;
  - the uninstaller greys Back on its first page and asks before it cancels (status 1); run
    silently through its QuietUninstallString as a tool would, it ends with its real status
    and leaves nothing behind;
  - chosen by hand on the scope page, and with /CurrentUser, the installer installs for the
    user alone (the user's programs folder, HKCU) and writes nothing for all users; its upgrade, even with /AllUsers, stays there, and its uninstall
    leaves nothing;
  - the MSI installs silently for all users, with the folder and the size in its uninstall
    entry, and starts from its Start-menu entry; while the program runs, neither its removal
    nor an upgrade changes anything (status 1603); it is replaced by a release that differs
    in the fourth version field only, refuses the older one, and leaves nothing once removed;
  - a Windows older than 7 SP1 is refused in German, with status 5 under /S;
  - COPYING.txt has CRLF line ends, and the installer's 16 px icon is drawn for its size.
Screenshots of the installer's pages stay in WORK_DIR.

    check_installer.py --name NAME --company COMPANY --version VERSION --version-text TEXT
        --caption CAPTION --homepage URL --email ADDRESS --newer-version VERSION
        --newer-version-text TEXT --sign-script SIGN_SH
        BUILD_DIR WORK_DIR WINE_PREFIX_SCRIPT FILE_HOLDER WINDOW_PROBE
"""
import datetime
import glob
import os
import re
import shutil
import subprocess
import sys
import time

import zipfile

import pefile

from installer_desktop import PackageChecks, WineDesktop, shell_link
from xsession import Checks, Failure, arguments, until, version_numbers, wine_desktop

# The last line of NSIS's German welcome text, and the question while the program runs.
CLICK_NEXT = "Klicken Sie auf Weiter, um fortzufahren."
RUNNING = "wird gerade ausge"  # OCR reads the ü as it likes
# The installer's exit status for each cause, as packaging/windows/README.md lists them.
EXIT_CANCELLED, EXIT_FAILED, EXIT_RUNNING, EXIT_NEWER_INSTALLED, EXIT_OLD_WINDOWS = 1, 2, 3, 4, 5
WS_DISABLED = 0x08000000
UNINSTALL = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"


class InstallerTest(WineDesktop, PackageChecks):
    """The packages of one build, a Wine prefix of the test's own to install them into, and
    what was found wrong."""

    def __init__(self, args):
        self.build, self.work = args.build_dir, args.work_dir
        self.prefix_script, self.file_holder = args.wine_prefix_script, args.file_holder
        self.probe = args.window_probe
        self.name, self.company = args.name, args.company
        self.version, self.version_text = args.version, args.version_text
        # The version of the second installer, built by this test.
        self.newer, self.newer_text = args.newer_version, args.newer_version_text
        self.caption = args.caption
        self.homepage, self.email = args.homepage, args.email
        self.sign_script = args.sign_script
        self.installer_caption = f"Installation von {self.name}"
        # The line that every page but the first and the last shows left above its buttons.
        self.branding = f"{self.name} - {self.company}"
        self.prefix = os.path.join(self.work, "wine")
        self.drive_c = os.path.join(self.prefix, "drive_c")
        self.check = Checks()
        self.env = {}
        self.for_all_users()

    def for_all_users(self):
        """The places of an installation for all users, which the checks below look at."""
        self.scope = "HKLM"
        self.install_dir = f"C:\\Program Files\\{self.name}"
        self.program_dir = os.path.join(self.drive_c, "Program Files", self.name)
        self.programs_menu = os.path.join(self.drive_c, "ProgramData", "Microsoft", "Windows",
                                          "Start Menu", "Programs")
        self.set_places()

    def for_this_user(self):
        """The places of an installation for the current user alone."""
        users = [u for u in os.listdir(os.path.join(self.drive_c, "users")) if u != "Public"]
        profile = os.path.join(self.drive_c, "users", users[0])
        self.scope = "HKCU"
        self.install_dir = f"C:\\users\\{users[0]}\\AppData\\Local\\Programs\\{self.name}"
        self.program_dir = os.path.join(profile, "AppData", "Local", "Programs", self.name)
        self.programs_menu = os.path.join(profile, "AppData", "Roaming", "Microsoft", "Windows",
                                          "Start Menu", "Programs")
        self.set_places()

    def set_places(self):
        self.program = self.install_dir + "\\ventarion.exe"
        self.link = os.path.join(self.programs_menu, f"{self.name}.lnk")
        self.uninstall_key = f"{self.scope}\\{UNINSTALL}\\{self.name}"
        self.vendor_key = f"{self.scope}\\Software\\{self.company}"
        # What Apps & features shows, with the registry type of each value.
        self.uninstall_entry = {
            "DisplayName": ("REG_SZ", self.name),
            "DisplayVersion": ("REG_SZ", self.version),
            "VersionMajor": ("REG_DWORD", hex(version_numbers(self.version)[0])),
            "VersionMinor": ("REG_DWORD", hex(version_numbers(self.version)[1])),
            "Publisher": ("REG_SZ", self.company),
            "DisplayIcon": ("REG_SZ", self.program + ",0"),
            "InstallLocation": ("REG_SZ", self.install_dir),
            "Language": ("REG_DWORD", "0x407"),
            "URLInfoAbout": ("REG_SZ", self.homepage),
            "HelpLink": ("REG_SZ", self.homepage),
            "URLUpdateInfo": ("REG_SZ", self.homepage),
            "Contact": ("REG_SZ", self.email),
            "UninstallString": ("REG_SZ", '"' + self.install_dir + '\\Uninstall.exe"'),
            "QuietUninstallString": ("REG_SZ", '"' + self.install_dir + '\\Uninstall.exe" /S _?='
                                     + self.install_dir),
            "NoModify": ("REG_DWORD", "0x1"),
            "NoRepair": ("REG_DWORD", "0x1"),
        }

    def pack(self):
        """This build's installer, ZIP and MSI, signed with a certificate made here, and beside
        them an installer of a newer version and an MSI whose version differs in the fourth
        field only: the build's CPack settings with another version (cpack's -D would come
        before them)."""
        self.certificate = self.make_certificate()
        config = os.path.join(self.build, "CPackConfig.cmake")
        signer = os.path.join(self.work, "sign.sh")
        with open(signer, "w") as f:
            f.write(f'exec sh "{self.sign_script}" "{self.certificate}.p12" "{self.certificate}'
                    f'.password" "{self.name}" "{self.homepage}" "$1"\n')
        numbers = version_numbers(self.version)
        self.tweaked = ".".join(map(str, numbers[:3] + (numbers[3] + 1,)))
        jobs, packages = [], {}
        for kind, version, text, generators in (("this", self.version, self.version_text,
                                                 "NSIS;ZIP"),
                                                ("newer", self.newer, self.newer_text, "NSIS"),
                                                ("tweaked", self.tweaked, self.version_text,
                                                 "ZIP")):
            out = os.path.join(self.work, kind)
            os.makedirs(out)
            own = os.path.join(out, "CPackConfig.cmake")
            with open(own, "w") as f:
                f.write(f'include("{config}")\n'
                        f'set(CPACK_PACKAGE_VERSION "{version}")\n'
                        f'set(CPACK_VENTARION_VERSION_TEXT "{text}")\n'
                        f'set(CPACK_PACKAGE_FILE_NAME "ventarion_{version}_win64")\n'
                        f'set(CPACK_VENTARION_SIGN_SCRIPT "{signer}")\n')
            jobs.append(subprocess.Popen(["cpack", "-G", generators, "--config", own, "-B", out],
                                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                         text=True))
            for suffix in "exe", "zip", "msi":
                packages[f"{kind}.{suffix}"] = os.path.join(out, f"ventarion_{version}_win64."
                                                            + suffix)
        for job in jobs:
            output = job.communicate(timeout=240)[0]
            if job.returncode != 0:
                print(output)
        return packages

    def make_certificate(self):
        """A throw-away code-signing certificate and its key, as a PKCS#12 file with a
        password: the path without its suffixes."""
        base = os.path.join(self.work, "signing")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                        "-subj", f"/CN={self.company} (test)", "-addext",
                        "extendedKeyUsage=codeSigning", "-keyout", base + ".key", "-out",
                        base + ".pem"], check=True, capture_output=True, timeout=60)
        with open(base + ".password", "w") as f:
            f.write("Testkennwort\n")
        subprocess.run(["openssl", "pkcs12", "-export", "-inkey", base + ".key", "-in",
                        base + ".pem", "-out", base + ".p12", "-passout",
                        "file:" + base + ".password"], check=True, capture_output=True, timeout=60)
        return base

    def check_signed(self, name, path):
        """The file's Authenticode signature verifies against the test's certificate."""
        result = subprocess.run(["osslsigncode", "verify", "-CAfile", self.certificate + ".pem",
                                 "-in", path], capture_output=True, text=True, timeout=60)
        self.check(result.returncode == 0 and "Signature verification: ok" in result.stdout,
                   f"{name} signed by the test's certificate",
                   (result.stdout + result.stderr).strip().splitlines()[-3:])

    def check_execution_level(self, installer):
        """A standard user runs the installer without elevation: its manifest asks for the
        account's highest rights, not for an administrator's."""
        pe = pefile.PE(installer)
        manifest = b""
        for kind in getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None).entries:
            if kind.id == pefile.RESOURCE_TYPE["RT_MANIFEST"]:
                entry = kind.directory.entries[0].directory.entries[0].data.struct
                manifest = pe.get_data(entry.OffsetToData, entry.Size)
        levels = re.findall(rb'requestedExecutionLevel\s+level="(\w+)"', manifest)
        self.check(levels == [b"highestAvailable"],
                   "the installer's requestedExecutionLevel highestAvailable", levels)

    def probe_button(self, caption, label):
        """The style of the button whose text holds label in the window captioned caption,
        and what the probe reported."""
        report = ""

        def probe():
            nonlocal report
            report = self.wine(self.probe, caption, "10").stdout
            for line in report.splitlines():
                fields = line.split(" ", 7)
                if fields[0] == "child" and len(fields) == 8 and \
                        label in fields[7].replace("&", ""):
                    return int(fields[6], 16)
            return None

        return until(probe, 20, pause=0.5), report

    def check_back_greyed(self, caption, page):
        style, report = self.probe_button(caption, "Zurück")
        self.check(style and style & WS_DISABLED, f"the {page}'s Zurück button greyed",
                   hex(style) if style else report)

    def install_by_hand(self, installer, for_me=False):
        """Steps through the installer's pages with the keyboard, as a person would, for all
        users or (for_me) for this user alone; each page must be German, and the folder page
        must offer the scope's folder."""
        check = self.check
        started = time.monotonic()
        setup = self.start(installer)
        window = until(lambda: self.windows_named("^" + self.installer_caption + "$"), 60)
        check(window, f"an installer window captioned {self.installer_caption!r}",
              [self.run("xdotool", "getwindowname", w).stdout.strip()
               for w in self.windows_named(".")])
        if not window:
            return
        self.run("xdotool", "windowfocus", "--sync", window[0])
        # The folder page's Return goes to its folder box: there Alt+I, "&Installieren". On
        # the scope page, Tab twice reaches the chosen button, Down the other one.
        # The folder as the page's box shows it. The user's own is named by its last two
        # parts: after a short user name ("ci"), OCR reads the A of AppData as a 4.
        folder = "Local\\Programs" if for_me else "Program Files"
        for page, words, keys in (
                ("installer-welcome", ["Willkommen", "um fortzufahren"], "Return"),
                ("installer-licence", ["Lizenz", "Annehmen"], "Return"),
                ("installer-scope", ["alle Benutzer", "Installation nur"],
                 "Tab Tab Down Return" if for_me else "Return"),
                ("installer-folder", ["Zielverzeichnis", "Installieren", folder], "alt+i"),
                ("installer-finish", ["abgeschlossen", "Fertig"], "Return")):
            seen = self.wait_for_text(page, words)
            if not check(all(word in seen for word in words), f"the page {page} in German "
                         f"({', '.join(words)})", seen):
                break
            if page == "installer-welcome":
                self.check_back_greyed(self.installer_caption, "welcome page")
            # The full-window pages (welcome, finish) have no branding line.
            full_window = page in ("installer-welcome", "installer-finish")
            branding = self.branding if full_window else self.branding_text(page, self.branding)
            check(self.branding in branding and "Nullsoft" not in seen,
                  f"the page {page} branded {self.branding!r}", branding)
            self.run("xdotool", "key", *keys.split(), timeout=30)
        status = self.ended(setup, 60)
        print(f"installed by hand in {time.monotonic() - started:.1f} s, status {status}")
        check(status == 0, "the installer to end with status 0 after Fertig stellen", status)

    def check_installed(self, program, version):
        """The installation in the current scope: the program (program, its bytes), the
        licence, the one Start-menu entry and the uninstall entry of version."""
        check = self.check
        exe = os.path.join(self.program_dir, "ventarion.exe")
        if check(os.path.isfile(exe), f"ventarion.exe in {self.install_dir}",
                 sorted(os.listdir(os.path.dirname(self.program_dir)))
                 if os.path.isdir(os.path.dirname(self.program_dir)) else None):
            check(open(exe, "rb").read() == program,
                  "the installed program to be the one in the ZIP, byte for byte",
                  os.path.getsize(exe))
            self.check_signed("the installed uninstaller",
                              os.path.join(self.program_dir, "Uninstall.exe"))
        licence = os.path.join(self.program_dir, "COPYING.txt")
        if check(os.path.isfile(licence), "the licence beside it",
                 os.listdir(self.program_dir) if os.path.isdir(self.program_dir) else None):
            self.check_line_ends("the installed COPYING.txt", open(licence, "rb").read())
        check(not os.path.exists(os.path.join(self.drive_c, "Program Files (x86)", self.name)),
              "nothing in the 32-bit Program Files", "a Ventarion folder there")
        ours = sorted(name for name in os.listdir(self.programs_menu) if self.name in name)
        check(ours == [f"{self.name}.lnk"], f"the one Start-menu entry {self.name}.lnk, no "
              "uninstaller link and no folder", ours)
        entry = self.registry(self.uninstall_key) or {}
        print("uninstall entry:", entry)
        numbers = version_numbers(version)
        for name, want in dict(self.uninstall_entry, DisplayVersion=("REG_SZ", version),
                               VersionMajor=("REG_DWORD", hex(numbers[0])),
                               VersionMinor=("REG_DWORD", hex(numbers[1]))).items():
            check(entry.get(name) == want, f"{name} {want} in the uninstall entry", entry.get(name))
        size_type, size = entry.get("EstimatedSize", (None, "0"))
        kib = int(size, 16) if size.startswith("0x") else 0
        check(size_type == "REG_DWORD" and abs(kib - len(program) // 1024) < 200,
              "EstimatedSize as a REG_DWORD of about the program's size in KB", (size_type, size))
        date = entry.get("InstallDate", ("", ""))
        today = {(datetime.date.today() + datetime.timedelta(days)).strftime("%Y%m%d")
                 for days in (-1, 0, 1)}
        check(date[0] == "REG_SZ" and date[1] in today, "InstallDate as today's YYYYMMDD", date)

    def check_start_menu_entry(self, link=None):
        """The entry points at the installed program, shows its icon, and starts it."""
        check = self.check
        link = link or self.link
        if not check(os.path.isfile(link), f"the Start-menu entry {link}", None):
            return
        target, icon, index = shell_link(link)
        print(f"{os.path.basename(link)}: target {target!r}, icon {icon!r} {index}")
        check(target is not None and target.lower() == self.program.lower(),
              f"the Start-menu entry to point at {self.program}", target)
        if link == self.link:
            check(icon is not None and icon.lower() == self.program.lower() and index == 0,
                  f"the Start-menu entry to show the program's icon ({self.program}, 0)",
                  (icon, index))

        started = time.monotonic()
        starter = self.start("start", "/unix", link)
        window = until(lambda: self.windows_named("^" + self.caption + "$"), 60)
        print(f"window through the Start-menu entry after {time.monotonic() - started:.1f} s")
        if check(window, f"the Start-menu entry to open the window {self.caption!r}",
                 self.screen_text("start-menu-entry")):
            self.wine("taskkill", "/im", "ventarion.exe", timeout=30)
            check(until(lambda: not self.windows_named("^" + self.caption + "$"), 30),
                  "the program to end when asked to close", "its window still open")
        if starter.poll() is None:
            starter.kill()

    def check_upgrades(self, installer, newer, program):
        check = self.check
        # Run by hand over itself: a German note that the same version is installed again,
        # German buttons included; Esc asks first, and cancelled, nothing changes.
        setup = self.start(installer)
        seen = self.wait_for_text("installer-installed", ["bereits installiert", "Abbrechen"])
        check("bereits installiert" in seen and "erneut installiert" in seen and
              "wird durch Version" not in seen and "Abbrechen" in seen and "Cancel" not in seen,
              "the installer to say in German, buttons included, that the installed version "
              "is installed again", seen)
        check("um fortzufahren" in seen, f"the upgrade's welcome page to end with {CLICK_NEXT!r}",
              seen)
        self.key("Escape")
        seen = self.wait_for_text("installer-cancel", ["abbrechen"])
        check("Installation" in seen and "abbrechen" in seen,
              "Esc to ask in German before it cancels the installation", seen)
        self.key("Return")
        status = self.ended(setup, 30)
        check(status == EXIT_CANCELLED, f"the cancelled installer to end with {EXIT_CANCELLED}",
              status)
        check(os.path.isfile(os.path.join(self.program_dir, "ventarion.exe")),
              "the installed program to stay", None)

        for name, package, version in (("the same version", installer, self.version),
                                       ("a newer version", newer, self.newer)):
            started = time.monotonic()
            result = self.wine(package, "/S")
            print(f"{name} over the installed one in {time.monotonic() - started:.1f} s, "
                  f"status {result.returncode}")
            check(result.returncode == 0, f"{name} to install silently with status 0",
                  result.returncode)
            entry = self.registry(self.uninstall_key) or {}
            check(entry.get("DisplayVersion") == ("REG_SZ", version) and
                  entry.get("InstallLocation") == ("REG_SZ", self.install_dir),
                  f"{name} in place, as {version} in {self.install_dir}", entry)
        self.check_installed(program, self.newer)

        # The older one over the newer: refused in German by hand, with its own status.
        setup = self.start(installer)
        seen = self.wait_for_text("installer-older", ["abgebrochen"])
        check("abgebrochen" in seen, "the older installer to refuse in German", seen)
        self.key("Return")
        check(self.ended(setup, 30) == EXIT_NEWER_INSTALLED,
              f"the refused installer to end with status {EXIT_NEWER_INSTALLED}", setup.poll())
        result = self.wine(installer, "/S")
        check(result.returncode == EXIT_NEWER_INSTALLED,
              f"the older installer with /S to end with status {EXIT_NEWER_INSTALLED}",
              result.returncode)
        entry = self.registry(self.uninstall_key) or {}
        check(entry.get("DisplayVersion") == ("REG_SZ", self.newer) and
              os.path.isfile(os.path.join(self.program_dir, "ventarion.exe")),
              f"{self.newer} still installed", entry)

    def check_redeploy(self, newer):
        """/S /D=another folder over an installed version: the installed folder wins, and no
        second copy is made."""
        check = self.check
        before = self.installed_state()
        result = self.wine(newer, "/S", "/D=C:\\Anders")
        check(result.returncode == 0, "the redeploy with /D to end with status 0",
              result.returncode)
        check(not os.path.exists(os.path.join(self.drive_c, "Anders")),
              "no copy in C:\\Anders", os.listdir(os.path.join(self.drive_c, "Anders"))
              if os.path.isdir(os.path.join(self.drive_c, "Anders")) else None)
        after = self.installed_state()
        check(after["files"] == before["files"] and after["entry"] == before["entry"],
              f"the installation and its entry to stay in {self.install_dir}", after)

    def quiet_uninstall(self):
        """Runs the uninstall entry's QuietUninstallString as a tool would, through cmd (Wine
        would quote its _?= argument); its exit status."""
        check = self.check
        entry = self.registry(self.uninstall_key) or {}
        command = entry.get("QuietUninstallString", ("", ""))[1]
        if not check(command, "a QuietUninstallString", entry):
            return None
        with open(os.path.join(self.drive_c, "quiet-uninstall.cmd"), "w", newline="\r\n") as f:
            f.write(f"@{command}\n@exit /b %ERRORLEVEL%\n")
        return self.wine("cmd", "/c", "C:\\quiet-uninstall.cmd").returncode

    def installed_state(self):
        """What an installer or uninstaller that refuses must leave as it is."""
        exe = os.path.join(self.program_dir, "ventarion.exe")
        return {"files": sorted(os.listdir(self.program_dir)) if os.path.isdir(self.program_dir)
                else None,
                "program": (os.path.getsize(exe), os.path.getmtime(exe)) if os.path.isfile(exe)
                else None,
                "link": os.path.isfile(self.link),
                "entry": self.registry(self.uninstall_key)}

    def start_program(self):
        check = self.check
        program = self.start(self.program)
        check(until(lambda: self.windows_named("^" + self.caption + "$"), 60),
              "the installed program to run", "no window")
        return program

    def stop_program(self, program):
        check = self.check
        self.wine("taskkill", "/im", "ventarion.exe", timeout=30)
        check(until(lambda: not self.windows_named("^" + self.caption + "$"), 30),
              "the program to end when asked to close", "its window still open")
        self.ended(program, 30)

    def check_while_running(self, newer):
        """Neither the uninstaller nor an upgrade changes anything while the program runs: by
        hand they ask first, on a page of their own, with /S they end with their own status."""
        check = self.check
        program = self.start_program()
        before = self.installed_state()
        for name, package in (("the uninstaller", self.install_dir + "\\Uninstall.exe"),
                              ("the upgrade", newer)):
            action = "Deinstallation" if package != newer else "Installation"
            setup = self.start(package)
            words = [RUNNING, f"{action} abzubrechen", "Wiederholen", "Abbrechen"]
            seen = self.wait_for_text(f"running-{action.lower()}", words)
            check(all(word in seen for word in words) and "Retry" not in seen and
                  "Cancel" not in seen, f"{name} by hand to ask in German, buttons included, "
                  "to close the program first", seen)
            # Wiederholen while it still runs stays on the question.
            self.key("Return")
            time.sleep(1)
            seen = self.wait_for_text(f"running-{action.lower()}-again", [RUNNING])
            check(RUNNING in seen, f"{name} to ask again while the program still runs", seen)
            if package == newer:
                # Closed, Wiederholen goes on to the welcome page, where Back is greyed (it
                # would lead to the question again) and Abbrechen ends it all.
                self.stop_program(program)
                self.key("Return")
                seen = self.wait_for_text("running-closed", ["bereits installiert"])
                check("bereits installiert" in seen, "Wiederholen, once the program is closed, "
                      "to go on to the welcome page", seen)
                self.check_back_greyed(self.installer_caption, "welcome page after the question")
            self.key("Escape")
            self.wait_for_text(f"running-{action.lower()}-cancel", ["abbrechen"])
            self.key("Return")
            status = self.ended(setup, 30)
            # The uninstaller runs on from a copy of itself, whose question is the one answered.
            setups = f"^(Deinstallation|Installation) von {self.name}$"
            check(until(lambda: not self.windows_named(setups), 30),
                  f"{name} to end once cancelled", status)
            check(self.installed_state() == before, f"{name}, cancelled, to change nothing", before)
            if package == newer:
                program = self.start_program()

        result = self.wine(newer, "/S")
        check(result.returncode == EXIT_RUNNING,
              f"the upgrade with /S while the program runs to end with {EXIT_RUNNING}",
              result.returncode)
        check(self.installed_state() == before, "the refused upgrade to change nothing", before)
        status = self.quiet_uninstall()
        check(status == EXIT_RUNNING,
              f"the silent uninstall while the program runs to end with {EXIT_RUNNING}", status)
        check(self.installed_state() == before, "the refused uninstall to change nothing", before)
        self.stop_program(program)

    def check_uninstaller_pages(self):
        """The uninstaller's first page greys Back, and Esc asks before it cancels."""
        check = self.check
        before = self.installed_state()
        setup = self.start(self.install_dir + "\\Uninstall.exe")
        seen = self.wait_for_text("uninstaller-confirm", ["Deinstallieren"])
        check("Deinstallieren" in seen, "the uninstaller's first page in German", seen)
        # The uninstaller's caption ends with the page's subcaption, which MUI makes a space.
        self.check_back_greyed(f"Deinstallation von {self.name} ", "uninstaller's first page")
        self.key("Escape")
        seen = self.wait_for_text("uninstaller-cancel", ["abbrechen"])
        check("Deinstallation" in seen and "abbrechen" in seen,
              "Esc to ask in German before it cancels the uninstall", seen)
        self.key("Return")
        self.ended(setup, 30)
        check(until(lambda: not self.windows_named(f"^Deinstallation von {self.name}$"), 60),
              "the uninstaller to end once cancelled", "its window still open")
        check(self.installed_state() == before, "the cancelled uninstall to change nothing",
              self.installed_state())

    def check_file_held(self):
        """Another program holds the installed program open: the uninstall says so and keeps
        everything, so that it can be run again."""
        check = self.check
        holder = subprocess.Popen(["wine", self.file_holder, self.program, "120"], env=self.env,
                                  stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, text=True)
        held = holder.stdout.readline().strip()
        if not check(held == "held", "the program file held open", held):
            return
        before = self.installed_state()
        setup = self.start(self.install_dir + "\\Uninstall.exe")
        seen = self.wait_for_text("held-confirm", ["Deinstallieren"])
        self.key("alt+d")
        seen = self.wait_for_text("held-message", ["konnte nicht", "entfernt werden"])
        check("konnte nicht" in seen and "entfernt werden" in seen and "ventarion.exe" in seen,
              "the uninstaller to say in German that it could not remove ventarion.exe", seen)
        self.focus_box(f"Deinstallation von {self.name}")
        self.key("Return")
        seen = self.wait_for_text("held-aborted", ["Abbruch der Deinstallation"])
        check("Abbruch der Deinstallation" in seen and "erfolgreich" not in seen,
              "the uninstaller to end its page as not done, never as a success", seen)
        self.key("Return")
        self.ended(setup, 30)
        check(until(lambda: not self.windows_named(f"^Deinstallation von {self.name}$"), 60),
              "the uninstaller to end when closed", "its window still open")
        check(self.installed_state() == before, "the failed uninstall to keep the files, the "
              "link and the uninstall entry", self.installed_state())
        status = self.quiet_uninstall()
        check(status == EXIT_FAILED,
              f"the silent uninstall that cannot delete the program to end with {EXIT_FAILED}",
              status)
        check(self.installed_state() == before, "the failed silent uninstall to keep everything",
              self.installed_state())
        self.wine("taskkill", "/f", "/im", "file_holder.exe", timeout=30)
        holder.wait(timeout=30)

    def check_old_windows(self, installer):
        """Windows XP (x64): refused in German by hand, with its own status under /S."""
        check = self.check
        self.wine("winecfg", "-v", "winxp64")
        setup = self.start(installer)
        seen = self.wait_for_text("installer-old-windows", ["Windows 7 mit Service Pack 1"])
        check("Windows 7 mit Service Pack 1" in seen and "abgebrochen" in seen,
              "the installer to refuse Windows XP in German", seen)
        self.key("Return")
        check(self.ended(setup, 30) == EXIT_OLD_WINDOWS,
              f"the refusal by hand to end with status {EXIT_OLD_WINDOWS}", setup.poll())
        result = self.wine(installer, "/S")
        check(result.returncode == EXIT_OLD_WINDOWS,
              f"the installer with /S on Windows XP to end with status {EXIT_OLD_WINDOWS}",
              result.returncode)
        check(self.installed_state()["files"] is None and self.registry(self.uninstall_key) is None,
              "nothing installed on Windows XP", self.installed_state())
        self.wine("winecfg", "-v", "win7")

    def check_uninstall(self):
        check = self.check
        started = time.monotonic()
        status = self.quiet_uninstall()
        # Its own file and folder go once it has ended.
        gone = until(lambda: not os.path.exists(self.program_dir) and
                     self.registry(self.uninstall_key) is None, 60)
        print(f"uninstalled in {time.monotonic() - started:.1f} s, status {status}")
        check(status == 0, "the silent uninstall to end with status 0", status)
        check(gone, "the program folder and the uninstall entry gone within 60 s",
              os.listdir(self.program_dir) if os.path.isdir(self.program_dir)
              else self.registry(self.uninstall_key))
        self.check_nothing_left()

    def user_programs_menu(self):
        users = [u for u in os.listdir(os.path.join(self.drive_c, "users")) if u != "Public"]
        return os.path.join(self.drive_c, "users", users[0], "AppData", "Roaming", "Microsoft",
                            "Windows", "Start Menu", "Programs")

    def check_nothing_left(self):
        check = self.check
        check(not os.path.exists(self.program_dir), f"{self.install_dir} gone",
              os.listdir(self.program_dir) if os.path.isdir(self.program_dir) else None)
        left = sorted(name for menu in (self.programs_menu, self.user_programs_menu())
                      for name in os.listdir(menu) if self.name in name)
        check(not left, "nothing of the program's left in the Start menu", left)
        check(self.registry(self.vendor_key) is None, f"no {self.vendor_key} key left",
              self.registry(self.vendor_key))
        entries = [key for key in self.uninstall_keys("HKLM") + self.uninstall_keys("HKCU")
                   if (self.registry(key) or {}).get("DisplayName", ("", ""))[1] == self.name]
        check(not entries, "no uninstall entry of the program left", entries)

    def uninstall_keys(self, root):
        result = self.wine("reg", "query", f"{root}\\{UNINSTALL}")
        return [line.strip() for line in result.stdout.splitlines()
                if line.startswith("HKEY_") and "\\UNINSTALL\\" in line.upper()]

    def check_per_user(self, installer, newer, program):
        """For this user alone, by hand and with /CurrentUser: the user's programs folder and
        HKCU, nothing for all users; upgraded (with /AllUsers, which the installed scope
        overrides) and uninstalled there."""
        check = self.check
        self.for_this_user()
        # Chosen by hand on the scope page, then with /CurrentUser.
        self.install_by_hand(installer, for_me=True)
        self.check_installed(program, self.version)
        self.check_uninstall()
        result = self.wine(installer, "/S", "/CurrentUser")
        check(result.returncode == 0, "the per-user install with /S to end with status 0",
              result.returncode)
        self.check_installed(program, self.version)
        machine_entry = self.registry(f"HKLM\\{UNINSTALL}\\{self.name}")
        check(machine_entry is None and
              not os.path.exists(os.path.join(self.drive_c, "Program Files", self.name)),
              "nothing written for all users", machine_entry)
        self.check_start_menu_entry()
        result = self.wine(newer, "/S", "/AllUsers")
        check(result.returncode == 0, "the per-user upgrade to end with status 0",
              result.returncode)
        self.check_installed(program, self.newer)
        check(self.registry(f"HKLM\\{UNINSTALL}\\{self.name}") is None,
              "the upgrade to stay with the user's installation",
              self.registry(f"HKLM\\{UNINSTALL}\\{self.name}"))
        self.check_uninstall()
        self.for_all_users()
        self.check_nothing_left()

    def msi_entries(self):
        """The MSI's uninstall entries of the program: {key: DisplayVersion}."""
        return {key: (self.registry(key) or {}).get("DisplayVersion", ("", ""))[1]
                for key in self.uninstall_keys("HKLM")
                if (self.registry(key) or {}).get("DisplayName", ("", ""))[1] == self.name}

    def msiexec(self, *args):
        """msiexec with /qn. One that has not ended after 180 s fails the test with the Windows
        processes that were running then (a removal that a major upgrade starts is a process
        of its own), and everything in the prefix is stopped."""
        try:
            return self.wine("msiexec", *args, "/qn", timeout=180)
        except subprocess.TimeoutExpired:
            running = self.run("winedbg", "--command", "info proc", timeout=60).stdout
            self.run("wineserver", "-k", timeout=30)
            raise Failure(f"expected msiexec {' '.join(args)} /qn to end within 180 s, saw it "
                          f"still running, beside:\n{running}")

    def check_msi(self, msi, tweaked):
        """msiexec /i /qn, the Start-menu entry, a major upgrade by a release that differs in
        the fourth version field, the older one refused, msiexec /x /qn, nothing left."""
        check = self.check
        self.for_all_users()
        windows_path = "Z:" + os.path.abspath(msi).replace("/", "\\")
        result = self.msiexec("/i", windows_path)
        check(result.returncode == 0, "msiexec /i /qn to end with status 0", result.returncode)
        exe = os.path.join(self.program_dir, "ventarion.exe")
        check(os.path.isfile(exe) and os.path.isfile(os.path.join(self.program_dir,
                                                                  "COPYING.txt")),
              f"the MSI to install ventarion.exe and COPYING.txt into {self.install_dir}",
              os.listdir(self.program_dir) if os.path.isdir(self.program_dir) else None)
        properties = subprocess.run(["msiinfo", "export", msi, "Property"], capture_output=True,
                                    text=True, timeout=60).stdout.splitlines()
        check("ALLUSERS\t1" in properties, "the MSI to install for all users (ALLUSERS 1)",
              [line for line in properties if line.startswith("ALL")])
        first = self.msi_entries()
        print("MSI entries:", first)
        major, minor, patch, tweak = version_numbers(self.version)
        msi_version = f"{major}.{minor}.{patch * 1000 + tweak}"
        check(list(first.values()) == [msi_version],
              f"one MSI entry, of the MSI version {msi_version} for {self.version}", first)
        self.check_msi_entry(next(iter(first), None))
        # Wine 8 puts the links of an ALLUSERS=1 package into the user's Start menu; Windows puts
        # them into the one of all users.
        links = [os.path.join(menu, f"{self.name}.lnk") for menu in
                 (self.programs_menu, self.user_programs_menu())]
        self.check_start_menu_entry(next((link for link in links if os.path.isfile(link)),
                                         links[0]))

        tweaked_path = "Z:" + os.path.abspath(tweaked).replace("/", "\\")
        self.check_msi_while_running(windows_path, tweaked_path)
        result = self.msiexec("/i", tweaked_path)
        check(result.returncode == 0, f"the MSI of {self.tweaked} to upgrade with status 0",
              result.returncode)
        second = self.msi_entries()
        print("MSI entries after the upgrade:", second)
        check(len(second) == 1 and set(second) != set(first),
              f"the MSI of {self.tweaked} to replace the one of {self.version}", second)
        check(os.path.isfile(exe), "the program still installed after the upgrade", None)

        result = self.msiexec("/i", windows_path)
        check(result.returncode != 0 and self.msi_entries() == second,
              "the older MSI to be refused over the newer", (result.returncode,
                                                             self.msi_entries()))

        result = self.msiexec("/x", tweaked_path)
        check(result.returncode == 0, "msiexec /x /qn to end with status 0", result.returncode)
        self.check_nothing_left()

    def check_msi_entry(self, key):
        """The MSI's uninstall entry names the installation folder and the installed files'
        size in KiB, as Apps & features shows them."""
        entry = self.registry(key) if key else {}
        sizes = [os.path.getsize(os.path.join(self.program_dir, name))
                 for name in ("ventarion.exe", "COPYING.txt")
                 if os.path.isfile(os.path.join(self.program_dir, name))]
        for name, value in (("InstallLocation", ("REG_SZ", self.install_dir + "\\")),
                            ("EstimatedSize", ("REG_DWORD", hex(-(-sum(sizes) // 1024))))):
            self.check(entry.get(name) == value, f"the MSI's uninstall entry with {name} {value}",
                       entry.get(name))

    def check_msi_while_running(self, msi_path, newer_path):
        """While the program runs, msiexec /x /qn and an upgrade by a newer MSI both refuse:
        Windows Installer's 1603, the files, the link and the entry as they were."""
        check = self.check
        program = self.start_program()
        # Wine 8 puts the links of an ALLUSERS=1 package into the user's Start menu.
        links = lambda: [os.path.isfile(os.path.join(menu, f"{self.name}.lnk"))
                         for menu in (self.programs_menu, self.user_programs_menu())]
        state = lambda: (self.installed_state(), self.msi_entries(), links())
        before = state()
        # A process's exit status keeps the low 8 bits of Windows' 1603.
        failed = 1603 & 0xFF
        for what, args in (("msiexec /x /qn", ("/x", msi_path)),
                           ("the newer MSI's upgrade", ("/i", newer_path))):
            result = self.msiexec(*args)
            check(result.returncode == failed,
                  f"{what} while the program runs to end with 1603 ({failed})", result.returncode)
            after = state()
            check(after == before, f"{what} while the program runs to change nothing", after)
        self.stop_program(program)

    def run_all(self):
        """Packs, then installs, uses, upgrades and uninstalls; the exit status."""
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.work)
        started = time.monotonic()
        packages = self.pack()
        print(f"packed in {time.monotonic() - started:.1f} s")
        wanted = ["this.exe", "this.zip", "this.msi", "newer.exe", "tweaked.msi"]
        if not all(os.path.isfile(packages[kind]) for kind in wanted):
            print("FAIL: expected installers, a ZIP and MSIs named with the version and win64, "
                  "saw", sorted(glob.glob(os.path.join(self.work, "**", "*.*"), recursive=True)))
            return 1
        for kind in wanted:
            print(f"{os.path.basename(packages[kind])}: {os.path.getsize(packages[kind])} bytes")
        installer, newer = packages["this.exe"], packages["newer.exe"]
        members = self.check_zip(packages["this.zip"])
        with zipfile.ZipFile(packages["this.zip"]) as zipped:
            program = zipped.read("ventarion.exe") if "ventarion.exe" in members else b""
        program_file = os.path.join(self.work, "ventarion.exe")
        with open(program_file, "wb") as f:
            f.write(program)
        for name, path in (("the program in the ZIP", program_file), ("the installer", installer),
                           ("the MSI", packages["this.msi"])):
            self.check_signed(name, path)
        self.check_installer_record(installer)
        self.check_execution_level(installer)

        try:
            # English as the Windows display language: the installer must speak German all
            # the same.
            with wine_desktop(self.prefix, self.prefix_script, "en_US") as self.env:
                locale = self.registry(r"HKCU\Control Panel\International") or {}
                self.check(locale.get("LocaleName", ("", ""))[1].startswith("en-"),
                           "an English Windows display language for the test",
                           locale.get("LocaleName"))
                self.install_by_hand(installer)
                self.check_installed(program, self.version)
                self.check_start_menu_entry()
                self.check_uninstaller_pages()
                self.check_while_running(newer)
                self.check_file_held()
                self.check_upgrades(installer, newer, program)
                self.check_redeploy(newer)
                self.check_uninstall()
                self.check_per_user(installer, newer, program)
                self.check_msi(packages["this.msi"], packages["tweaked.msi"])
                self.check_old_windows(installer)
        except Failure as failure:
            self.check.fail(str(failure))
        print(f"checked in {time.monotonic() - started:.1f} s")
        return self.check.report()


def main():
    parser = arguments(__doc__, "name", "company", "version", "version-text", "caption",
                       "homepage")
    parser.add_argument("--email", required=True, help="the maker's address")
    parser.add_argument("--newer-version", required=True,
                        help="the version of a second installer that the test builds")
    parser.add_argument("--newer-version-text", required=True,
                        help="that version as the program writes it")
    parser.add_argument("--sign-script", required=True, help="packaging/windows/sign.sh")
    for name in ("build_dir", "work_dir", "wine_prefix_script", "file_holder", "window_probe"):
        parser.add_argument(name)
    return InstallerTest(parser.parse_args()).run_all()


if __name__ == "__main__":
    sys.exit(main())
