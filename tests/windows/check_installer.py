#!/usr/bin/python3
"""Builds the Windows packages and checks them: the ZIP holds the program and its licence;
the NSIS installer, installed silently into a fresh Wine prefix, puts the program into the
64-bit Program Files with a Start menu entry and an uninstall entry, and its uninstaller,
run silently, leaves nothing behind.

    check_installer.py BUILD_DIR WORK_DIR WINE_PREFIX_SCRIPT
"""
import glob
import os
import shutil
import subprocess
import sys
import time
import zipfile

UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Ventarion"
VENDOR_KEY = r"HKLM\Software\Brisholm Software"

build, work, prefix_script = sys.argv[1:4]
prefix = os.path.join(work, "wine")
env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
drive_c = os.path.join(prefix, "drive_c")
program_dir = os.path.join(drive_c, "Program Files", "Ventarion")
start_menu = os.path.join(drive_c, "ProgramData", "Microsoft", "Windows", "Start Menu",
                          "Programs", "Ventarion")
failures = []


def check(condition, expected, seen):
    if not condition:
        failures.append(f"expected {expected}, saw {seen!r}")
    return condition


def wine(*args, timeout=120):
    return subprocess.run(["wine", *args], env=env, stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, errors="replace", timeout=timeout)


def registry(key):
    """The values under a key, or None when the key is not there."""
    result = wine("reg", "query", key)
    if result.returncode != 0:
        return None
    return result.stdout


def until(condition, seconds):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.25)
    return True


def main():
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    packed = subprocess.run(["cpack", "-G", "NSIS;ZIP", "--config",
                             os.path.join(build, "CPackConfig.cmake"), "-B", work],
                            capture_output=True, text=True)
    installer = os.path.join(work, "ventarion_1.2.0.1_win64.exe")
    archive = os.path.join(work, "ventarion_1.2.0.1_win64.zip")
    if packed.returncode != 0 or not os.path.isfile(installer) or not os.path.isfile(archive):
        print(packed.stdout, packed.stderr)
        print("FAIL: expected an installer and a ZIP named with the version and win64, saw",
              sorted(glob.glob(os.path.join(work, "*.*"))))
        return 1
    for package in installer, archive:
        print(f"{os.path.basename(package)}: {os.path.getsize(package)} bytes")
    with zipfile.ZipFile(archive) as zipped:
        members = {info.filename: info.file_size for info in zipped.infolist()}
    print("ZIP:", members)
    check(sorted(members) == ["COPYING.txt", "ventarion.exe"],
          "the ZIP to hold ventarion.exe and COPYING.txt at its top", sorted(members))
    check(members.get("COPYING.txt") == os.path.getsize("/usr/share/common-licenses/GPL-3"),
          "the GPL-3 text as COPYING.txt", members.get("COPYING.txt"))

    subprocess.run(["sh", prefix_script, prefix, "null"], env=env, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=120)
    try:
        started = time.monotonic()
        result = wine(installer, "/S")
        print(f"installed in {time.monotonic() - started:.1f} s, status {result.returncode}")
        check(result.returncode == 0, "the silent install to end with status 0", result.returncode)

        exe = os.path.join(program_dir, "ventarion.exe")
        if check(os.path.isfile(exe), "ventarion.exe in the 64-bit Program Files",
                 sorted(os.listdir(os.path.dirname(program_dir)))):
            check(os.path.getsize(exe) == members.get("ventarion.exe"),
                  "the installed program to be the one in the ZIP", os.path.getsize(exe))
        check(os.path.isfile(os.path.join(program_dir, "COPYING.txt")), "the licence beside it",
              os.listdir(program_dir) if os.path.isdir(program_dir) else None)
        check(not os.path.exists(os.path.join(drive_c, "Program Files (x86)", "Ventarion")),
              "nothing in the 32-bit Program Files", "a Ventarion folder there")
        link = os.path.join(start_menu, "Ventarion.lnk")
        if check(os.path.isfile(link), "the Start menu entry Ventarion",
                 os.listdir(start_menu) if os.path.isdir(start_menu) else None):
            target = open(link, "rb").read()
            check(b"ventarion.exe" in target.lower() or "ventarion.exe".encode("utf-16-le") in
                  target.lower(), "the Start menu entry to start ventarion.exe", target[:80])
        entry = registry(UNINSTALL_KEY) or ""
        for want in ("DisplayName", "Ventarion", "DisplayVersion", "1.2.0.1",
                     "UninstallString", "Uninstall.exe"):
            check(want in entry, f"{want} in the uninstall entry", entry)

        uninstaller = "C:\\Program Files\\Ventarion\\Uninstall.exe"
        started = time.monotonic()
        result = wine(uninstaller, "/S")
        # The uninstaller runs on from a copy of itself in the temporary folder.
        gone = until(lambda: not os.path.exists(program_dir) and registry(UNINSTALL_KEY) is None,
                     60)
        print(f"uninstalled in {time.monotonic() - started:.1f} s, status {result.returncode}")
        check(gone, "the program folder and the uninstall entry gone within 60 s",
              os.listdir(program_dir) if os.path.isdir(program_dir) else registry(UNINSTALL_KEY))
        check(not os.path.exists(start_menu), "the Start menu folder gone",
              os.listdir(start_menu) if os.path.isdir(start_menu) else None)
        vendor = registry(VENDOR_KEY)
        check(vendor is None or "Ventarion" not in vendor, "no Ventarion key left", vendor)
    finally:
        subprocess.run(["wineserver", "-k"], env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
