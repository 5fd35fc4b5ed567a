#!/usr/bin/python3
"""Checks ventarion.exe as Windows sees it: the version record and the icon that Explorer
shows, the GUI subsystem, that it needs no DLL but Windows' own, and which Qt plugins it links.

    check_exe.py EXE [NM]
"""
import struct
import subprocess
import sys

import pefile

# Windows' own DLLs that a static Qt program may import (case-insensitive).
WINDOWS_DLLS = {
    "advapi32.dll", "authz.dll", "comdlg32.dll", "crypt32.dll", "d3d11.dll", "d3d9.dll",
    "dwmapi.dll", "dwrite.dll", "dxgi.dll", "gdi32.dll", "imm32.dll", "kernel32.dll",
    "mpr.dll", "msvcrt.dll", "netapi32.dll", "ole32.dll", "oleaut32.dll", "rpcrt4.dll",
    "setupapi.dll", "shell32.dll", "shlwapi.dll", "user32.dll", "userenv.dll", "uxtheme.dll",
    "version.dll", "winmm.dll", "ws2_32.dll", "wtsapi32.dll", "d3d12.dll", "dcomp.dll",
    "bcrypt.dll", "ntdll.dll", "secur32.dll", "winspool.drv", "oleacc.dll", "uiautomationcore.dll",
    "shcore.dll",
}
# Windows' API sets, which its loader maps onto its own DLLs.
API_SET_PREFIX = "api-ms-win-"
WANTED_PLUGINS = {"QWindowsIntegrationPlugin", "QWindowsVistaStylePlugin"}

failures = []


def check(condition, expected, seen):
    if not condition:
        failures.append(f"expected {expected}, saw {seen!r}")


def version_record(pe):
    strings, translations = {}, []
    for info in getattr(pe, "FileInfo", [[]])[0]:
        if info.Key == b"StringFileInfo":
            for table in info.StringTable:
                strings[table.LangID.decode().upper()] = {
                    k.decode(): v.decode() for k, v in table.entries.items()}
        elif info.Key == b"VarFileInfo":
            for var in info.Var:
                translations.append(var.entry.get(b"Translation"))
    return strings, translations


def first_icon_group(pe):
    """The entries of the first RT_GROUP_ICON, the one Explorer shows, and the icons by id."""
    groups, icons = None, {}
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return [], {}
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        for entry in kind.directory.entries:
            data = entry.directory.entries[0].data.struct
            raw = pe.get_data(data.OffsetToData, data.Size)
            if kind.id == pefile.RESOURCE_TYPE["RT_GROUP_ICON"] and groups is None:
                _, _, count = struct.unpack_from("<HHH", raw)
                groups = [struct.unpack_from("<BBBBHHIH", raw, 6 + 14 * i) for i in range(count)]
            elif kind.id == pefile.RESOURCE_TYPE["RT_ICON"]:
                icons[entry.id] = raw
    return groups or [], icons


def main():
    exe = sys.argv[1]
    nm = sys.argv[2] if len(sys.argv) > 2 else ""
    pe = pefile.PE(exe)

    check(pe.FILE_HEADER.Machine == pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"],
          "an x86-64 program", hex(pe.FILE_HEADER.Machine))
    check(pe.OPTIONAL_HEADER.Subsystem == pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"],
          "the GUI subsystem (2)", pe.OPTIONAL_HEADER.Subsystem)

    fixed = getattr(pe, "VS_FIXEDFILEINFO", [None])[0]
    check(fixed is not None, "a version record", None)
    if fixed is not None:
        for name, ms, ls in (("file", fixed.FileVersionMS, fixed.FileVersionLS),
                             ("product", fixed.ProductVersionMS, fixed.ProductVersionLS)):
            version = (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
            check(version == (1, 2, 0, 1), f"{name} version 1.2.0.1", version)
    strings, translations = version_record(pe)
    check(list(strings) == ["040704B0"], "one string table, German (Germany) in UTF-16",
          list(strings))
    record = strings.get("040704B0", {})
    for field, value in (("ProductName", "Ventarion"), ("CompanyName", "Brisholm Software"),
                         ("FileVersion", "1.02.0001"), ("ProductVersion", "1.02.0001"),
                         ("OriginalFilename", "ventarion.exe")):
        check(record.get(field) == value, f"{field} {value!r}", record.get(field))
    check(translations == ["0x0407 0x04b0"], "translation 0x0407, code page 1200", translations)

    group, icons = first_icon_group(pe)
    check(len(group) >= 1, "an icon group", group)
    if group:
        width, height, colours, _, _, bits, _, icon_id = group[0]
        check((width, height, colours, bits) == (32, 32, 16, 4),
              "a first icon of 32 x 32 in 16 colours (4 bits)", (width, height, colours, bits))
        header = icons.get(icon_id, b"")[:16]
        if len(header) == 16:
            _, w, h, _, bpp = struct.unpack_from("<IiiHH", header)
            check((w, h, bpp) == (32, 64, 4), "a 32 x 32 4-bit DIB behind it", (w, h, bpp))
        else:
            failures.append(f"icon {icon_id} of the group is missing")

    imports = sorted(entry.dll.decode().lower() for entry in
                     getattr(pe, "DIRECTORY_ENTRY_IMPORT", []) +
                     getattr(pe, "DIRECTORY_ENTRY_DELAY_IMPORT", []))
    foreign = [dll for dll in imports
               if dll not in WINDOWS_DLLS and not dll.startswith(API_SET_PREFIX)]
    check(not foreign, "only Windows' own DLLs", foreign)

    print(f"{exe}: {len(pe.__data__)} bytes, subsystem {pe.OPTIONAL_HEADER.Subsystem}")
    print("version record:", ", ".join(f"{k}={v}" for k, v in sorted(record.items())))
    print("first icon group:", group)
    print("imports:", " ".join(imports))

    if nm:
        symbols = subprocess.run([nm, "--defined-only", exe], capture_output=True, text=True,
                                 check=True).stdout
        plugins = sorted({line.rsplit("qt_static_plugin_", 1)[1].rstrip("v")
                          for line in symbols.splitlines() if "qt_static_plugin_" in line})
        print("static Qt plugins:", " ".join(plugins))
        missing = WANTED_PLUGINS - set(plugins)
        check(not missing, f"the plugins {sorted(WANTED_PLUGINS)} linked", plugins)

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
