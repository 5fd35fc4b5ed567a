#!/bin/sh
# The Windows program's start-up under Wine against a plain Win32 window with the same
# controls, in alternating pairs with a warm wineserver, and the size of the program file as
# the packages ship it (stripped). Run it on an X display without a window manager.
#
#   windows_bench.sh WINDOWS_BUILD_DIR STARTUP_BENCH PAIRS [PASTE_BENCH]
#
# With PASTE_BENCH, a long paste into the program against the plain window's box as well.
set -eu
build=$(cd "$1" && pwd)
bench=$2
pairs=$3
paste_bench=${4:-}
here=$(cd "$(dirname "$0")" && pwd)

export WINEPREFIX="$build/bench/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
stripped=$(mktemp -d)
trap 'rm -rf "$stripped"; wineserver -k 2>/dev/null || :' EXIT

# The programs as they ship: stripped, as CPack installs them.
for exe in "$build/bin/ventarion.exe" "$build/bench/win32_window.exe" \
           "$build/bench/win32_window_v6.exe"; do
    x86_64-w64-mingw32-strip -o "$stripped/${exe##*/}" "$exe"
done
program=$stripped/ventarion.exe
baseline=$stripped/win32_window.exe

# The prefix shows windows on this display; its server stays up between the starts.
sh "$here/../tests/windows/wine-prefix.sh" "$WINEPREFIX" x11
"$bench" "$pairs" "$baseline" "$program" wine

# The share of the common controls of version 6 (the program's manifest asks for them): the
# same plain window with that manifest, against the plain window.
echo
echo "the plain window with the program's manifest (common controls 6) as the program:"
"$bench" "$pairs" "$baseline" "$stripped/win32_window_v6.exe" wine

if [ -n "$paste_bench" ]; then
    echo
    "$paste_bench" 3 "$baseline" "$program" wine
fi

size() { stat -c %s "$1"; }
echo
echo "program file as shipped: ventarion.exe $(size "$program") bytes," \
     "win32_window.exe $(size "$baseline") bytes"
# The installer, where `make windows` (cpack) has made it.
for installer in "$build"/ventarion_*_win64.exe; do
    if [ -e "$installer" ]; then
        echo "installer: ${installer##*/} $(size "$installer") bytes"
    fi
done
