#!/bin/sh
# Makes (or refreshes) a Wine prefix for the Windows tests and leaves its server running.
#   wine-prefix.sh PREFIX [null|x11]
# null runs windows without any display; x11 shows them on $DISPLAY.
#
# The server and the processes that wineboot leaves behind outlive this script, so they get
# /dev/null for all input and output: holding a caller's pipe, they would keep ctest waiting.
set -eu
prefix=$1
graphics=${2:-null}
# Wine's menu builder stays off, from the first wineboot on: it would write a menu entry, a
# desktop file and icons for every program installed here into the home's XDG folders.
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
mkdir -p "$prefix"

wineserver -p </dev/null >/dev/null 2>&1 || : # already running
wine wineboot --init </dev/null >/dev/null 2>&1

# Debian's Wine does not look in its own font folder. Wine's bold Tahoma draws hairline
# strokes (a 7 reads like a slash), so bold is made from the regular face instead.
fonts="$prefix/drive_c/windows/Fonts"
mkdir -p "$fonts"
for font in /usr/share/wine/fonts/*; do
    case ${font##*/} in
        tahomabd.ttf) ;;
        *) ln -sf "$font" "$fonts/" ;;
    esac
done

# Managed=N: without a window manager, every window that closes would cost about 2 s. The
# menu builder's override is kept in the prefix as well, for every program that runs in it
# with an environment of its own (the installer's shortcuts call it).
cat > "$prefix/drive_c/ventarion-tests.reg" <<REG
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\Wine\\DllOverrides]
"winemenubuilder.exe"=""

[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]
"Graphics"="$graphics"

[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]
"Managed"="N"
REG
wine regedit /S 'C:\ventarion-tests.reg' </dev/null >/dev/null 2>&1

# What wineboot started (the desktop's explorer among them) started with the driver the
# prefix had before. On a new prefix that is X11, which without a display leaves no desktop
# to create windows on: end them all and start them again, with the driver set here and,
# like the first ones, with nothing of a caller's to hold.
wineserver -k </dev/null >/dev/null 2>&1 || :
wineserver -w </dev/null >/dev/null 2>&1 || :
wineserver -p </dev/null >/dev/null 2>&1
wine wineboot </dev/null >/dev/null 2>&1
