#!/bin/sh
# Builds a static qtbase for 64-bit Windows from Debian's qt6-base source, with Debian's own
# moc, rcc and uic as host tools, and prints its install prefix. The result is cached under
# ${XDG_CACHE_HOME:-$HOME/.cache}/ventarion/, keyed by Qt's version and the configure options,
# so that later runs on the same machine reuse it.
#
#   QT_JOBS   parallel compile jobs (default: the cores, at most 8)
set -eu
exec 3>&1 1>&2

here=$(cd "$(dirname "$0")" && pwd)
cores=$(nproc 2>/dev/null || echo 2)
jobs=${QT_JOBS:-$((cores < 8 ? cores : 8))}
# The host tools must be the same version as the Qt they serve.
version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
upstream=${version%%+*}
host_cmake=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake

# Core, Gui, Widgets and Test with the windows and offscreen platforms and the windowsvista
# style, built for size. No OpenGL: the window draws with the raster engine; what is left of
# Qt's GPU back ends is Direct3D 11, which Gui always has on Windows and which nothing here
# uses. Tablets are off, since the Debian source has no wintab.
# Without Direct2D, Qt 6.4 leaves the DirectWrite 3 font database out of Gui while the windows
# platform still calls it, so that is off too and the platform keeps its GDI font database.
options="-DCMAKE_BUILD_TYPE=Release
-DBUILD_SHARED_LIBS=OFF
-DFEATURE_static_runtime=ON
-DFEATURE_optimize_size=ON
-DQT_BUILD_EXAMPLES=OFF
-DQT_BUILD_TESTS=OFF
-DQT_BUILD_BENCHMARKS=OFF
-DQT_HOST_PATH=/usr
-DQT_HOST_PATH_CMAKE_DIR=$host_cmake
-DINPUT_opengl=no
-DFEATURE_tabletevent=OFF
-DFEATURE_network=OFF
-DFEATURE_sql=OFF
-DFEATURE_xml=OFF
-DFEATURE_dbus=OFF
-DFEATURE_concurrent=OFF
-DFEATURE_printsupport=OFF
-DFEATURE_direct2d=OFF
-DFEATURE_directwrite3=OFF
-DFEATURE_zstd=OFF
-DFEATURE_jpeg=OFF"
# What the program does not use. Needed all the same: regularexpression (configure wants it),
# toolbar and buttongroup (Qt's own sources use them unguarded), and what the windowsvista
# style uses unguarded: radiobutton, groupbox, textedit, inputdialog, spinbox, stackedwidget,
# tabbar, tabwidget, tableview, treeview. No LTO: objects built with -Wa,-mbig-obj do not
# link with it in Debian's MinGW GCC 12.
unused="textodfwriter textmarkdownreader textmarkdownwriter pdf movie gif ico imageformat_ppm
imageformat_xbm systemtrayicon sessionmanager picture undocommand undostack undogroup
mimetype mimetype_database xmlstream xmlstreamreader xmlstreamwriter sharedmemory
systemsemaphore filesystemwatcher timezone jalalicalendar hijricalendar islamiccivilcalendar
sortfilterproxymodel identityproxymodel transposeproxymodel concatenatetablesproxymodel
sha3_fast gestures treewidget listwidget tablewidget columnview datawidgetmapper undoview
commandlinkbutton datetimeedit calendarwidget textbrowser splashscreen splitter lcdnumber
fontcombobox toolbox dockwidget mdiarea statusbar progressbar dial graphicsview
graphicseffect syntaxhighlighter keysequenceedit colordialog filedialog fontdialog
progressdialog errormessage wizard fscompleter formlayout sizegrip rubberband scroller
style_stylesheet"
for feature in $unused; do
    options="$options
-DFEATURE_$feature=OFF"
done

# Changes to Qt's source, applied where it is unpacked.
#   qt-raster-windows-no-gpu.patch: a window that is not drawn with OpenGL has no need of the
#   GPU's screen; looking for it (for every top-level window) creates a Direct3D 9 device,
#   which under Wine brings up its whole OpenGL stack (libLLVM, swrast, wined3d).
patches="qt-raster-windows-no-gpu.patch"

home=${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}
cache=${XDG_CACHE_HOME:-$home/.cache}/ventarion
# shellcheck disable=SC2086
key=$({ printf '%s\n%s\n' "$version" "$options"
        cd "$here" && cat toolchain-mingw64.cmake $patches; } | sha256sum | cut -c1-12)
prefix=$cache/qt-$upstream-mingw64-static-$key
mkdir -p "$cache"
# One build at a time; a second caller then finds the first one's result.
exec 4>"$cache/.qt-$key.lock"
flock 4
if [ -f "$prefix/.complete" ]; then
    echo "Qt $upstream for Windows: $prefix (cached)"
    echo "$prefix" >&3
    exit 0
fi

work=$cache/qt-$upstream-work-$key
rm -rf "$work" "$prefix"
mkdir -p "$work/lists/partial" "$work/cache" "$work/parts" "$prefix"
# The Qt build records its toolchain file; keep a copy beside the Qt it built.
cp "$here/toolchain-mingw64.cmake" "$prefix/"

# Source lines for the archives that /etc/apt already uses for this release, in a list of
# our own, so that /etc/apt stays as it is.
. "$here/apt-sources.sh"
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
deb_src_lines "$codename" /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
    /etc/apt/sources.list.d/*.sources > "$work/sources.list"
echo "Source lines:"; cat "$work/sources.list"
[ -s "$work/sources.list" ] || { echo "No archive for $codename in /etc/apt"; exit 1; }

apt_private="-o Dir::Etc::sourcelist=$work/sources.list -o Dir::Etc::sourceparts=$work/parts
-o Dir::State::lists=$work/lists -o Dir::Cache=$work/cache"
start=$(date +%s)
# shellcheck disable=SC2086
apt-get $apt_private update -q
# shellcheck disable=SC2086
(cd "$work" && apt-get $apt_private source -q "qt6-base=$version")
src=$(find "$work" -maxdepth 1 -type d -name "qt6-base-*" | head -n 1)
[ -n "$src" ] || { echo "apt-get source gave no qt6-base tree"; exit 1; }
for p in $patches; do
    patch -d "$src" -p1 --forward < "$here/$p"
done
fetched=$(date +%s)

# shellcheck disable=SC2086
cmake -S "$src" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/toolchain-mingw64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" $options
configured=$(date +%s)
cmake --build "$work/build" --parallel "$jobs"
built=$(date +%s)
cmake --install "$work/build"
rm -rf "$work"

printf 'qtbase %s\n%s\n' "$version" "$options" > "$prefix/.complete"
echo "Qt $upstream for Windows in $prefix: fetched in $((fetched - start)) s," \
     "configured in $((configured - fetched)) s, built in $((built - configured)) s," \
     "$(du -sh "$prefix" | cut -f1) installed"
echo "$prefix" >&3
