#!/bin/sh
# Takes the README's picture from the real program: under Xvfb with openbox, German
# settings, and "Papst Lüfter 8412/12 80mm" picked from the list by typing its first letters.
#   docs/screenshot.sh <program> <picture.png>        (or: make screenshot)
# Needs Xvfb, openbox, xdotool and ImageMagick's import; Tahoma comes from fonts-wine.
set -eu
program=$1 out=$2
. "$(dirname "$0")/../tests/support/wait_for.sh"
for tool in Xvfb openbox xdotool import; do
    command -v "$tool" >/dev/null || { echo "$tool not found (make screenshot installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
pids=
finish() {
    for pid in $pids; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
pids="$!"
wait_for 100 test -s "$work/display" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
XDG_CACHE_HOME=$work openbox --startup "touch $work/wm-ready" >"$work/openbox.log" 2>&1 &
pids="$! $pids"
wait_for 100 test -e "$work/wm-ready" || { echo "openbox did not start" >&2; exit 1; }

LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 LANGUAGE=de XDG_RUNTIME_DIR=$work "$program" &
pids="$! $pids"
window=$(timeout 15 xdotool search --sync --onlyvisible --pid "$!" | head -n 1)
[ -n "$window" ] || { echo "the window did not appear within 15 s" >&2; exit 1; }
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]; }
wait_for 50 focused || { echo "the window did not get the focus within 5 s" >&2; exit 1; }

# The focus starts in txtCFM; four Tabs reach cmbLüfter. Alt+Down opens its list, typing
# the start of the list text selects the fan, and Return picks it.
xdotool key --window "$window" --delay 50 Tab Tab Tab Tab alt+Down
xdotool type --window "$window" --delay 50 "Papst"
xdotool key --window "$window" Return

# Waits until two pictures in a row agree, so that the last pick has been drawn.
shoot() { import -frame -window "$window" "$1" 2>>"$work/import.log"; }
settled() {
    shoot "$work/b.png" && cmp -s "$work/a.png" "$work/b.png" || { mv "$work/b.png" "$work/a.png"; false; }
}
shoot "$work/a.png"
wait_for 50 settled || { echo "the window did not settle within 5 s" >&2; exit 1; }
# Without the time stamps ImageMagick writes, the picture changes only when the window does.
convert "$work/a.png" -strip -define png:exclude-chunks=date,time "$out"
echo "wrote $out"
