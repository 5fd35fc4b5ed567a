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

    check_installer.py --name NAME --company COMPANY --version VERSION --version-text TEXT
        --caption CAPTION --homepage URL --newer-version VERSION --newer-version-text TEXT
        BUILD_DIR WORK_DIR WINE_PREFIX_SCRIPT FILE_HOLDER
"""
import glob
import os
import shutil
import subprocess
import sys
import time

from installer_desktop import PackageChecks, WineDesktop, shell_link
from xsession import Checks, Failure, arguments, until, wine_desktop

# The last line of NSIS's German welcome text, and the question while the program runs.
CLICK_NEXT = "Klicken Sie auf Weiter, um fortzufahren."
RUNNING = "wird gerade ausge"  # OCR reads the ü as it likes


class InstallerTest(WineDesktop, PackageChecks):
    """The packages of one build, a Wine prefix of the test's own to install them into, and
    what was found wrong."""

    def __init__(self, args):
        self.build, self.work = args.build_dir, args.work_dir
        self.prefix_script, self.file_holder = args.wine_prefix_script, args.file_holder
        self.name, self.company = args.name, args.company
        self.version, self.version_text = args.version, args.version_text
        # The version of the second installer, built by this test.
        self.newer, self.newer_text = args.newer_version, args.newer_version_text
        self.caption = args.caption
        self.installer_caption = f"Installation von {self.name}"
        self.install_dir = f"C:\\Program Files\\{self.name}"
        self.program = self.install_dir + "\\ventarion.exe"
        self.uninstall_key = ("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
                              + self.name)
        self.vendor_key = "HKLM\\Software\\" + self.company
        # What Programs and Features shows, with the registry type of each value.
        self.uninstall_entry = {
            "DisplayName": ("REG_SZ", self.name),
            "DisplayVersion": ("REG_SZ", self.version),
            "Publisher": ("REG_SZ", self.company),
            "DisplayIcon": ("REG_SZ", self.program + ",0"),
            "InstallLocation": ("REG_SZ", self.install_dir),
            "URLInfoAbout": ("REG_SZ", args.homepage),
            "UninstallString": ("REG_SZ", '"' + self.install_dir + '\\Uninstall.exe"'),
            "QuietUninstallString": ("REG_SZ", '"' + self.install_dir + '\\Uninstall.exe" /S _?='
                                     + self.install_dir),
            "NoModify": ("REG_DWORD", "0x1"),
            "NoRepair": ("REG_DWORD", "0x1"),
        }
        # The line that every page but the first and the last shows left above its buttons.
        self.branding = f"{self.name} - {self.company}"
        self.prefix = os.path.join(self.work, "wine")
        self.drive_c = os.path.join(self.prefix, "drive_c")
        self.program_dir = os.path.join(self.drive_c, "Program Files", self.name)
        self.start_menu = os.path.join(self.drive_c, "ProgramData", "Microsoft", "Windows",
                                       "Start Menu", "Programs", self.name)
        self.check = Checks()
        self.env = {}

    def pack(self):
        """This build's installer and ZIP, and an installer of a newer version beside them: the
        build's CPack settings with another version (cpack's -D would come before them)."""
        config = os.path.join(self.build, "CPackConfig.cmake")
        newer_dir = os.path.join(self.work, "newer")
        os.makedirs(newer_dir)
        newer_config = os.path.join(newer_dir, "CPackConfig.cmake")
        with open(newer_config, "w") as f:
            f.write(f'include("{config}")\n'
                    f'set(CPACK_PACKAGE_VERSION "{self.newer}")\n'
                    f'set(CPACK_VENTARION_VERSION_TEXT "{self.newer_text}")\n'
                    f'set(CPACK_PACKAGE_FILE_NAME "ventarion_{self.newer}_win64")\n')
        jobs = [subprocess.Popen(["cpack", "-G", generators, "--config", path, "-B", out],
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
                for generators, path, out in (("NSIS;ZIP", config, self.work),
                                              ("NSIS", newer_config, newer_dir))]
        for job in jobs:
            output = job.communicate(timeout=240)[0]
            if job.returncode != 0:
                print(output)
        return (os.path.join(self.work, f"ventarion_{self.version}_win64.exe"),
                os.path.join(self.work, f"ventarion_{self.version}_win64.zip"),
                os.path.join(newer_dir, f"ventarion_{self.newer}_win64.exe"))

    def install_by_hand(self, installer):
        """Steps through the installer's pages with the keyboard, as a person would; each page
        must be German."""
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
        # The folder page's Return goes to its folder box: there Alt+I, "&Installieren".
        for page, words, keys in (
                ("installer-welcome", ["Willkommen", "um fortzufahren"], "Return"),
                ("installer-licence", ["Lizenz", "Annehmen"], "Return"),
                ("installer-folder", ["Zielverzeichnis", "Installieren"], "alt+i"),
                ("installer-finish", ["abgeschlossen", "Fertig"], "Return")):
            seen = self.wait_for_text(page, words)
            if not check(all(word in seen for word in words), f"the page {page} in German "
                         f"({', '.join(words)})", seen):
                break
            # The full-window pages (welcome, finish) have no branding line.
            branding = self.branding_text(page) if page in ("installer-licence",
                                                            "installer-folder") else self.branding
            check(self.branding in branding and "Nullsoft" not in seen,
                  f"the page {page} branded {self.branding!r}", branding)
            self.key(keys)
        status = self.ended(setup, 60)
        print(f"installed by hand in {time.monotonic() - started:.1f} s, status {status}")
        check(status == 0, "the installer to end with status 0 after Fertig stellen", status)

    def check_installed(self, members, version):
        check = self.check
        exe = os.path.join(self.program_dir, "ventarion.exe")
        if check(os.path.isfile(exe), "ventarion.exe in the 64-bit Program Files",
                 sorted(os.listdir(os.path.dirname(self.program_dir)))):
            check(os.path.getsize(exe) == members.get("ventarion.exe"),
                  "the installed program to be the one in the ZIP", os.path.getsize(exe))
        licence = os.path.join(self.program_dir, "COPYING.txt")
        if check(os.path.isfile(licence), "the licence beside it",
                 os.listdir(self.program_dir) if os.path.isdir(self.program_dir) else None):
            self.check_line_ends("the installed COPYING.txt", open(licence, "rb").read())
        check(not os.path.exists(os.path.join(self.drive_c, "Program Files (x86)", self.name)),
              "nothing in the 32-bit Program Files", "a Ventarion folder there")
        links = sorted(os.listdir(self.start_menu)) if os.path.isdir(self.start_menu) else None
        wanted = [f"{self.name} deinstallieren.lnk", f"{self.name}.lnk"]
        check(links == wanted, f"the Start-menu entries {wanted}", links)
        entry = self.registry(self.uninstall_key) or {}
        print("uninstall entry:", entry)
        for name, want in dict(self.uninstall_entry, DisplayVersion=("REG_SZ", version)).items():
            check(entry.get(name) == want, f"{name} {want} in the uninstall entry", entry.get(name))
        size_type, size = entry.get("EstimatedSize", (None, "0"))
        kib = int(size, 16) if size.startswith("0x") else 0
        check(size_type == "REG_DWORD" and abs(kib - members.get("ventarion.exe", 0) // 1024) < 200,
              "EstimatedSize as a REG_DWORD of about the program's size in KB", (size_type, size))

    def check_start_menu_entry(self):
        """The entry points at the installed program, shows its icon, and starts it."""
        check = self.check
        link = os.path.join(self.start_menu, f"{self.name}.lnk")
        if not os.path.isfile(link):
            return
        target, icon, index = shell_link(link)
        print(f"{self.name}.lnk: target {target!r}, icon {icon!r} {index}")
        check(target is not None and target.lower() == self.program.lower(),
              f"the Start-menu entry to point at {self.program}", target)
        check(icon is not None and icon.lower() == self.program.lower() and index == 0,
              f"the Start-menu entry to show the program's icon ({self.program}, 0)", (icon, index))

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

    def check_upgrades(self, installer, newer, members):
        check = self.check
        # Run by hand over itself: a German question first, German buttons included; cancelled,
        # nothing changes.
        setup = self.start(installer)
        seen = self.wait_for_text("installer-installed", ["bereits installiert", "Abbrechen"])
        check("bereits installiert" in seen and "Abbrechen" in seen and "Cancel" not in seen,
              "the installer to ask in German, buttons included, before it replaces the "
              "installed version", seen)
        check("um fortzufahren" in seen, f"the upgrade's welcome page to end with {CLICK_NEXT!r}",
              seen)
        self.key("Escape")
        status = self.ended(setup, 30)
        check(isinstance(status, int), "the installer to end when the question is cancelled",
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
        self.check_installed(members, self.newer)

        # The older one over the newer: refused in German by hand, with status 2 under /S.
        setup = self.start(installer)
        seen = self.wait_for_text("installer-older", ["abgebrochen"])
        check("abgebrochen" in seen, "the older installer to refuse in German", seen)
        self.key("Return")
        check(self.ended(setup, 30) == 2, "the refused installer to end with status 2",
              setup.poll())
        result = self.wine(installer, "/S")
        check(result.returncode == 2, "the older installer with /S to end with status 2",
              result.returncode)
        entry = self.registry(self.uninstall_key) or {}
        check(entry.get("DisplayVersion") == ("REG_SZ", self.newer) and
              os.path.isfile(os.path.join(self.program_dir, "ventarion.exe")),
              f"{self.newer} still installed", entry)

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
                "links": sorted(os.listdir(self.start_menu)) if os.path.isdir(self.start_menu)
                else None,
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
        hand they ask first, on a page of their own, with /S they end with status 2."""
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
                # Closed, Wiederholen goes on to the welcome page, where Abbrechen ends it all.
                self.stop_program(program)
                self.key("Return")
                seen = self.wait_for_text("running-closed", ["bereits installiert"])
                check("bereits installiert" in seen, "Wiederholen, once the program is closed, "
                      "to go on to the welcome page", seen)
            self.key("Escape")
            status = self.ended(setup, 30)
            # The uninstaller runs on from a copy of itself, whose question is the one answered.
            setups = f"^(Deinstallation|Installation) von {self.name}$"
            check(until(lambda: not self.windows_named(setups), 30),
                  f"{name} to end once cancelled", status)
            check(self.installed_state() == before, f"{name}, cancelled, to change nothing", before)
            if package == newer:
                program = self.start_program()

        result = self.wine(newer, "/S")
        check(result.returncode == 2, "the upgrade with /S while the program runs to end with 2",
              result.returncode)
        check(self.installed_state() == before, "the refused upgrade to change nothing", before)
        status = self.quiet_uninstall()
        check(status == 2, "the silent uninstall while the program runs to end with 2", status)
        check(self.installed_state() == before, "the refused uninstall to change nothing", before)
        self.stop_program(program)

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
        self.key("Return")
        seen = self.wait_for_text("held-aborted", ["Abbruch der Deinstallation"])
        check("Abbruch der Deinstallation" in seen and "erfolgreich" not in seen,
              "the uninstaller to end its page as not done, never as a success", seen)
        self.key("Return")
        self.ended(setup, 30)
        check(until(lambda: not self.windows_named(f"^Deinstallation von {self.name}$"), 30),
              "the uninstaller to end when closed", "its window still open")
        check(self.installed_state() == before, "the failed uninstall to keep the files, the "
              "links and the uninstall entry", self.installed_state())
        status = self.quiet_uninstall()
        check(status == 2, "the silent uninstall that cannot delete the program to end with 2",
              status)
        check(self.installed_state() == before, "the failed silent uninstall to keep everything",
              self.installed_state())
        self.wine("taskkill", "/f", "/im", "file_holder.exe", timeout=30)
        holder.wait(timeout=30)

    def check_old_windows(self, installer):
        """Windows XP (x64): refused in German by hand, with status 2 under /S."""
        check = self.check
        self.wine("winecfg", "-v", "winxp64")
        setup = self.start(installer)
        seen = self.wait_for_text("installer-old-windows", ["Windows 7 mit Service Pack 1"])
        check("Windows 7 mit Service Pack 1" in seen and "abgebrochen" in seen,
              "the installer to refuse Windows XP in German", seen)
        self.key("Return")
        check(self.ended(setup, 30) == 2, "the refusal by hand to end with status 2", setup.poll())
        result = self.wine(installer, "/S")
        check(result.returncode == 2, "the installer with /S on Windows XP to end with status 2",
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
        check(not os.path.exists(self.start_menu), "the Start-menu folder gone",
              os.listdir(self.start_menu) if os.path.isdir(self.start_menu) else None)
        check(self.registry(self.vendor_key) is None, f"no {self.vendor_key} key left",
              self.registry(self.vendor_key))

    def run_all(self):
        """Packs, then installs, uses, upgrades and uninstalls; the exit status."""
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.work)
        started = time.monotonic()
        installer, archive, newer = self.pack()
        print(f"packed in {time.monotonic() - started:.1f} s")
        if not all(os.path.isfile(package) for package in (installer, archive, newer)):
            print("FAIL: expected two installers and a ZIP named with the version and win64, saw",
                  sorted(glob.glob(os.path.join(self.work, "**", "*.*"), recursive=True)))
            return 1
        for package in installer, archive, newer:
            print(f"{os.path.basename(package)}: {os.path.getsize(package)} bytes")
        members = self.check_zip(archive)
        self.check_installer_record(installer)

        try:
            # English as the Windows display language: the installer must speak German all
            # the same.
            with wine_desktop(self.prefix, self.prefix_script, "en_US") as self.env:
                locale = self.registry(r"HKCU\Control Panel\International") or {}
                self.check(locale.get("LocaleName", ("", ""))[1].startswith("en-"),
                           "an English Windows display language for the test",
                           locale.get("LocaleName"))
                self.install_by_hand(installer)
                self.check_installed(members, self.version)
                self.check_start_menu_entry()
                self.check_while_running(newer)
                self.check_file_held()
                self.check_upgrades(installer, newer, members)
                self.check_uninstall()
                self.check_old_windows(installer)
        except Failure as failure:
            self.check.fail(str(failure))
        print(f"checked in {time.monotonic() - started:.1f} s")
        return self.check.report()


def main():
    parser = arguments(__doc__, "name", "company", "version", "version-text", "caption",
                       "homepage")
    parser.add_argument("--newer-version", required=True,
                        help="the version of a second installer that the test builds")
    parser.add_argument("--newer-version-text", required=True,
                        help="that version as the program writes it")
    for name in ("build_dir", "work_dir", "wine_prefix_script", "file_holder"):
        parser.add_argument(name)
    return InstallerTest(parser.parse_args()).run_all()


if __name__ == "__main__":
    sys.exit(main())
