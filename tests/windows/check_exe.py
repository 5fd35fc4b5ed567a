#!/usr/bin/python3
"""Checks ventarion.exe as Windows sees it: the version record, the application manifest and
the icons that Explorer shows, the GUI subsystem and the Terminal-Server mark, the oldest
Windows its header names (7, as its manifest), the stack protector's checks, that it needs
no DLL but Windows' own, and that the Windows versions its manifest names are exactly those
that have every function it imports.

    check_exe.py EXE --name NAME --company COMPANY --version VERSION --version-text TEXT
"""
import struct
import sys
import xml.etree.ElementTree as ElementTree
import zlib

import pefile

from xsession import Checks, arguments, version_numbers

# Windows' own DLLs that a native Win32 program may import (case-insensitive); no graphics
# devices (d3d9, d3d11, dxgi), which a window of GDI controls never uses.
WINDOWS_DLLS = {
    "advapi32.dll", "comctl32.dll", "comdlg32.dll", "gdi32.dll", "imm32.dll", "kernel32.dll",
    "msvcrt.dll", "ole32.dll", "oleacc.dll", "oleaut32.dll", "shell32.dll", "shlwapi.dll",
    "user32.dll", "uxtheme.dll", "version.dll", "shcore.dll",
}
# Windows' API sets, which its loader maps onto its own DLLs.
API_SET_PREFIX = "api-ms-win-"

# The supported versions, oldest first, as the manifest names them.
VERSIONS = ["Windows 7", "Windows 8", "Windows 8.1", "Windows 10 and 11"]
# Functions and DLLs that came after Windows 7, by the version that brought them. The program
# calls these only through GetProcAddress; an import of one would keep it from starting on
# the versions before.
NEWER_FUNCTIONS = {
    "Windows 8": {
        "GetSystemTimePreciseAsFileTime", "WaitOnAddress", "WakeByAddressSingle",
        "WakeByAddressAll", "CreateFile2", "GetCurrentPackageFullName", "GetCurrentPackageId",
        "PrefetchVirtualMemory", "RoInitialize", "RoUninitialize", "WindowsCreateString",
        "SetDefaultDllDirectories", "AddDllDirectory", "RemoveDllDirectory",
        "CreateFileMappingFromApp", "GetPointerType", "InitializeTouchInjection",
        "GetOverlappedResultEx", "GetFirmwareType",
    },
    "Windows 8.1": {
        "GetDpiForMonitor", "SetProcessDpiAwareness", "GetProcessDpiAwareness",
        "GetScaleFactorForMonitor", "PhysicalToLogicalPointForPerMonitorDPI",
        "LogicalToPhysicalPointForPerMonitorDPI",
    },
    "Windows 10 and 11": {
        "GetDpiForWindow", "GetDpiForSystem", "AdjustWindowRectExForDpi",
        "SetProcessDpiAwarenessContext", "SetThreadDpiAwarenessContext",
        "GetThreadDpiAwarenessContext", "GetWindowDpiAwarenessContext",
        "AreDpiAwarenessContextsEqual", "EnableNonClientDpiScaling", "GetSystemMetricsForDpi",
        "SystemParametersInfoForDpi", "GetDpiForShellUIComponent", "SetThreadDescription",
        "GetThreadDescription",
    },
}
NEWER_DLLS = {
    "shcore.dll": "Windows 8.1", "api-ms-win-core-synch-l1-2-0.dll": "Windows 8",
    "api-ms-win-core-winrt-l1-1-0.dll": "Windows 8", "d3d12.dll": "Windows 10 and 11",
    "dcomp.dll": "Windows 8",
}

# The manifest's supportedOS entries, by the Windows version they name.
SUPPORTED_OS = {
    "Windows 7": "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
    "Windows 8": "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
    "Windows 8.1": "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
    "Windows 10 and 11": "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
}
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
RT_MANIFEST = 24
# The icon sizes beside the 32 x 32 one, for Explorer's views and the taskbar at high DPI.
LARGER_AND_SMALLER_ICONS = (16, 48, 256)

# The header's oldest Windows to load the program on: 7 (6.1), as the manifest.
HEADER_VERSIONS = (("MajorSubsystemVersion", 6), ("MinorSubsystemVersion", 1),
                   ("MajorOperatingSystemVersion", 6), ("MinorOperatingSystemVersion", 1))
# The functions that check a stack canary before they return: far more than a handful (the
# runtime's own) once the program is built with -fstack-protector-strong.
STACK_CHECKED_CALLS = 20


def coff_symbols(pe):
    """The program file's COFF symbols (the linker keeps them until the file is stripped):
    each name's address relative to the image base."""
    data, header = pe.__data__, pe.FILE_HEADER
    table, count = header.PointerToSymbolTable, header.NumberOfSymbols
    strings = table + 18 * count
    symbols, index = {}, 0
    while table and index < count:
        raw = data[table + 18 * index:table + 18 * index + 18]
        if raw[:4] == b"\0\0\0\0":
            start = strings + struct.unpack_from("<I", raw, 4)[0]
            name = data[start:data.find(b"\0", start)]
        else:
            name = raw[:8].rstrip(b"\0")
        value, section, _, _, auxiliary = struct.unpack_from("<IhHBB", raw, 8)
        if 0 < section <= len(pe.sections):
            symbols[name.decode(errors="replace")] = pe.sections[section - 1].VirtualAddress + value
        index += 1 + auxiliary
    return symbols


def calls_to(pe, address):
    """How often the code calls address directly (call rel32)."""
    calls = 0
    for section in pe.sections:
        if not section.Characteristics & 0x20000000:  # IMAGE_SCN_MEM_EXECUTE
            continue
        code, base = section.get_data(), section.VirtualAddress
        at = code.find(b"\xe8")
        while 0 <= at <= len(code) - 5:
            if base + at + 5 + struct.unpack_from("<i", code, at + 1)[0] == address:
                calls += 1
            at = code.find(b"\xe8", at + 1)
    return calls


def check_hardening(check, pe):
    """Windows 7 in the header, and the stack protector's canary checked in the program's
    functions, each failing into __stack_chk_fail."""
    header = pe.OPTIONAL_HEADER
    for field, value in HEADER_VERSIONS:
        check(getattr(header, field) == value, f"{field} {value} in the PE header",
              getattr(header, field))
    symbols = coff_symbols(pe)
    failure = symbols.get("__stack_chk_fail")
    if check(failure is not None, "__stack_chk_fail linked into the program (its symbols)",
             sorted(name for name in symbols if "stack_chk" in name) or f"{len(symbols)} symbols"):
        calls = calls_to(pe, failure)
        check(calls >= STACK_CHECKED_CALLS,
              f"at least {STACK_CHECKED_CALLS} functions that check their stack canary", calls)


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


def resources(pe, kind):
    """The resources of one type, by id: the bytes of each one's first language."""
    found = {}
    for entry in getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None) and \
            pe.DIRECTORY_ENTRY_RESOURCE.entries or []:
        if entry.id == kind:
            for item in entry.directory.entries:
                data = item.directory.entries[0].data.struct
                found[item.id] = pe.get_data(data.OffsetToData, data.Size)
    return found


def first_icon_group(pe):
    """The entries of the first RT_GROUP_ICON, the one Explorer shows, and the icons by id."""
    groups = resources(pe, pefile.RESOURCE_TYPE["RT_GROUP_ICON"])
    if not groups:
        return [], {}
    raw = next(iter(groups.values()))
    _, _, count = struct.unpack_from("<HHH", raw)
    group = [struct.unpack_from("<BBBBHHIH", raw, 6 + 14 * i) for i in range(count)]
    return group, resources(pe, pefile.RESOURCE_TYPE["RT_ICON"])


def png_pixels(data):
    """The RGBA rows of an 8-bit RGBA PNG, as icons hold them."""
    width, height, depth, kind = struct.unpack_from(">IIBB", data, 16)
    if (depth, kind) != (8, 6):
        raise ValueError(f"a PNG of depth {depth}, colour type {kind}")
    at, packed = 8, b""
    while at < len(data):
        length, name = struct.unpack_from(">I4s", data, at)
        if name == b"IDAT":
            packed += data[at + 8:at + 8 + length]
        at += 12 + length
    raw, stride, rows, previous = zlib.decompress(packed), width * 4, [], bytearray(width * 4)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for x in range(stride):
            left = row[x - 4] if x >= 4 else 0
            up, corner = previous[x], previous[x - 4] if x >= 4 else 0
            if kind == 1:
                row[x] = (row[x] + left) & 0xFF
            elif kind == 2:
                row[x] = (row[x] + up) & 0xFF
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                near = min((abs(p - left), left), (abs(p - up), up), (abs(p - corner), corner),
                           key=lambda pair: pair[0])[1]
                row[x] = (row[x] + near) & 0xFF
        rows.append([tuple(row[x:x + 4]) for x in range(0, stride, 4)])
        previous = row
    return rows


def dib_pixels(data):
    """The RGBA rows, top first, of an icon's 4-bit or 32-bit bitmap and its mask."""
    size, width, height, _, bits = struct.unpack_from("<IiiHH", data)
    height //= 2
    colours = 1 << bits if bits <= 8 else 0
    palette = [struct.unpack_from("<BBBx", data, size + 4 * i) for i in range(colours)]
    at = size + 4 * colours
    stride = (width * bits + 31) // 32 * 4
    mask_at, mask_stride = at + stride * height, (width + 31) // 32 * 4
    rows = []
    for y in reversed(range(height)):
        line, row = data[at + y * stride:], []
        for x in range(width):
            masked = data[mask_at + y * mask_stride + x // 8] >> (7 - x % 8) & 1
            if bits == 32:
                b, g, r, a = line[4 * x:4 * x + 4]
            elif bits == 4:
                b, g, r = palette[line[x // 2] >> (4 if x % 2 == 0 else 0) & 0xF]
                a = 0 if masked else 255
            else:
                raise ValueError(f"a bitmap of {bits} bits per pixel")
            row.append((r, g, b, a))
        rows.append(row)
    return rows


def icon_pixels(data):
    return png_pixels(data) if data.startswith(b"\x89PNG") else dib_pixels(data)


def averaged(rows, size):
    """The picture averaged down to size x size, colours weighted by their opacity."""
    block = len(rows) // size
    out = []
    for y in range(size):
        for x in range(size):
            cells = [rows[y * block + j][x * block + i]
                     for j in range(block) for i in range(block)]
            alpha = sum(c[3] for c in cells)
            out.append(tuple(sum(c[k] * c[3] for c in cells) / max(alpha, 1) for k in range(3)) +
                       (alpha / len(cells),))
    return out


def edge_colours(rows):
    """The colours of the picture's outer edge: opaque pixels beside a clear one or the border."""
    size = len(rows)

    def clear(x, y):
        return not (0 <= x < size and 0 <= y < size) or rows[y][x][3] == 0

    return {rows[y][x][:3] for y in range(size) for x in range(size)
            if rows[y][x][3] and any(clear(x + dx, y + dy)
                                     for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))}


def check_drawn_small_icon(check, name, small, large):
    """A 16 px icon drawn for its size from the 32 px picture: opaque or clear where the
    picture is, in the picture's own colours, its edge in the picture's edge colours. A
    scale-down shows as half-clear edges and colours between two of the picture's."""
    alphas = {pixel[3] for row in large for pixel in row}
    colours = {pixel[:3] for row in large for pixel in row if pixel[3]}
    pixels = [(x, y, pixel) for y, row in enumerate(small) for x, pixel in enumerate(row)]
    half = [(x, y, pixel[3]) for x, y, pixel in pixels if pixel[3] not in alphas]
    check(not half, f"{name}'s 16 px icon without the half-clear pixels the 32 px picture "
          f"has none of (alpha {sorted(alphas)})", f"{len(half)}, first {half[:3]}")
    tones = [(x, y, pixel[:3]) for x, y, pixel in pixels if pixel[3] and pixel[:3] not in colours]
    check(not tones, f"{name}'s 16 px icon in the 32 px picture's colours, no half-tones",
          f"{len(tones)} other colours, first {tones[:3]}")
    edges, wanted = edge_colours(small), edge_colours(large)
    check(edges and edges <= wanted, f"{name}'s 16 px icon edged in the 32 px picture's edge "
          f"colours {sorted(wanted)}", sorted(edges))


def check_icons(check, pe):
    """The first icon is the 32 x 32, 16-colour one; the others are the same picture at the
    sizes Explorer and the taskbar ask for, the 16 px one drawn for its size."""
    group, icons = first_icon_group(pe)
    print("first icon group:", group)
    if not check(group, "an icon group", group):
        return
    width, height, colours, _, _, bits, _, icon_id = group[0]
    check((width, height, colours, bits) == (32, 32, 16, 4),
          "a first icon of 32 x 32 in 16 colours (4 bits)", (width, height, colours, bits))
    header = icons.get(icon_id, b"")[:16]
    if not check(len(header) == 16, f"icon {icon_id} of the group", sorted(icons)):
        return
    _, w, h, _, bpp = struct.unpack_from("<IiiHH", header)
    if not check((w, h, bpp) == (32, 64, 4), "a 32 x 32 4-bit DIB behind it", (w, h, bpp)):
        return
    large = dib_pixels(icons[icon_id])
    reference = averaged(large, 16)
    sizes = {entry[0] or 256: entry for entry in group[1:]}
    check(sorted(sizes) == sorted(LARGER_AND_SMALLER_ICONS),
          f"besides it icons of {LARGER_AND_SMALLER_ICONS} px", sorted(sizes))
    for size in LARGER_AND_SMALLER_ICONS:
        if size not in sizes:
            continue
        entry = sizes[size]
        check(entry[5] == 32, f"the {size} px icon in 32-bit colour", entry[5])
        try:
            rows = icon_pixels(icons.get(entry[7], b""))
        except (ValueError, struct.error, zlib.error) as error:
            check.fail(f"expected a readable {size} px icon, saw {error}")
            continue
        if not check(len(rows) == size and len(rows[0]) == size, f"a {size} x {size} image",
                     (len(rows[0]) if rows else 0, len(rows))):
            continue
        if size == 16:
            check_drawn_small_icon(check, "the program", rows, large)
            continue
        worst = max(max(abs(a - b) for a, b in zip(mine, theirs)) if theirs[3] or mine[3] > 8
                    else 0 for mine, theirs in zip(averaged(rows, 16), reference))
        check(worst <= 8, f"the {size} px icon, averaged to 16 px, to match the 32 px one "
              "within 8 levels", round(worst, 1))


def check_manifest(check, pe):
    """The manifest tells Windows which versions the program knows, that it scales its
    window itself per monitor, that it draws with the common controls of version 6 and that
    it needs no elevation; returns the supportedOS ids it names."""
    manifests = resources(pe, RT_MANIFEST)
    if not check(1 in manifests, "an application manifest (RT_MANIFEST 1)", sorted(manifests)):
        return set()
    try:
        root = ElementTree.fromstring(manifests[1])
    except ElementTree.ParseError as error:
        check.fail(f"expected a manifest in XML, saw {error}")
        return set()
    known = {node.get("Id").lower() for node in root.iter(COMPATIBILITY + "supportedOS")}
    awareness = [node.text for node in root.iter(SETTINGS_2016 + "dpiAwareness")]
    check(awareness == ["PerMonitorV2"], "dpiAwareness PerMonitorV2", awareness)
    aware = [node.text for node in root.iter(SETTINGS_2005 + "dpiAware")]
    check(aware == ["true/pm"], "dpiAware true/pm for Windows before 10", aware)
    levels = [node.get("level") for node in root.iter(ASM_V3 + "requestedExecutionLevel")]
    check(levels == ["asInvoker"], "requestedExecutionLevel asInvoker", levels)
    controls = [node.get("version") for node in root.iter("{urn:schemas-microsoft-com:asm.v1}"
                                                          "assemblyIdentity")
                if node.get("name") == "Microsoft.Windows.Common-Controls"]
    check(controls == ["6.0.0.0"], "the common controls of version 6 (the system's look)",
          controls)
    return known


def check_versions(check, pe, named):
    """The oldest version that has every imported function, and the manifest's list from
    there on: neither a version the program cannot start on nor one left out."""
    oldest = VERSIONS[0]
    needs = []
    for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []):
        dll = entry.dll.decode().lower()
        if dll in NEWER_DLLS:
            needs.append((NEWER_DLLS[dll], dll))
        for function in entry.imports:
            name = function.name.decode() if function.name else ""
            for version, functions in NEWER_FUNCTIONS.items():
                if name in functions:
                    needs.append((version, f"{dll}!{name}"))
    for version, what in needs:
        if VERSIONS.index(version) > VERSIONS.index(oldest):
            oldest = version
    print("oldest Windows with every import:", oldest, needs or "")
    expected = {SUPPORTED_OS[v] for v in VERSIONS[VERSIONS.index(oldest):]}
    check(named == expected,
          f"the manifest to name {VERSIONS[VERSIONS.index(oldest):]}, the versions with every "
          "function the program imports",
          sorted(v for v, guid in SUPPORTED_OS.items() if guid in named))
    check(not needs, "no import of a function newer than Windows 7", needs)


def main():
    parser = arguments(__doc__, "name", "company", "version", "version-text")
    parser.add_argument("exe")
    facts = parser.parse_args()
    exe = facts.exe
    check = Checks()
    pe = pefile.PE(exe)

    check(pe.FILE_HEADER.Machine == pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"],
          "an x86-64 program", hex(pe.FILE_HEADER.Machine))
    check(pe.OPTIONAL_HEADER.Subsystem == pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"],
          "the GUI subsystem (2)", pe.OPTIONAL_HEADER.Subsystem)
    aware = pefile.DLL_CHARACTERISTICS["IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE"]
    check(pe.OPTIONAL_HEADER.DllCharacteristics & aware, "marked Terminal-Server aware",
          hex(pe.OPTIONAL_HEADER.DllCharacteristics))
    check_hardening(check, pe)

    fixed = getattr(pe, "VS_FIXEDFILEINFO", [None])[0]
    check(fixed is not None, "a version record", None)
    if fixed is not None:
        for name, ms, ls in (("file", fixed.FileVersionMS, fixed.FileVersionLS),
                             ("product", fixed.ProductVersionMS, fixed.ProductVersionLS)):
            version = (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
            check(version == version_numbers(facts.version), f"{name} version {facts.version}",
                  version)
    strings, translations = version_record(pe)
    check(list(strings) == ["040704B0"], "one string table, German (Germany) in UTF-16",
          list(strings))
    record = strings.get("040704B0", {})
    for field, value in (("ProductName", facts.name), ("CompanyName", facts.company),
                         ("FileVersion", facts.version_text),
                         ("ProductVersion", facts.version_text),
                         ("OriginalFilename", "ventarion.exe")):
        check(record.get(field) == value, f"{field} {value!r}", record.get(field))
    check(translations == ["0x0407 0x04b0"], "translation 0x0407, code page 1200", translations)

    check_icons(check, pe)
    check_versions(check, pe, check_manifest(check, pe))

    imports = sorted(entry.dll.decode().lower() for entry in
                     getattr(pe, "DIRECTORY_ENTRY_IMPORT", []) +
                     getattr(pe, "DIRECTORY_ENTRY_DELAY_IMPORT", []))
    foreign = [dll for dll in imports
               if dll not in WINDOWS_DLLS and not dll.startswith(API_SET_PREFIX)]
    check(not foreign, "only Windows' own DLLs", foreign)

    print(f"{exe}: {len(pe.__data__)} bytes, subsystem {pe.OPTIONAL_HEADER.Subsystem}")
    print("version record:", ", ".join(f"{k}={v}" for k, v in sorted(record.items())))
    print("imports:", " ".join(imports))

    return check.report()


if __name__ == "__main__":
    sys.exit(main())
