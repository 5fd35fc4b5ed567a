#!/bin/sh
# Runs the program on an X server of its own, for a machine without a desktop: Xvfb, a
# session bus of its own, a picture of the screen once the window is shown, and the
# program's end, by Ctrl+C, by closing it, or after SECONDS when given.
#   docs/run_headless.sh <program> <picture.png> [SECONDS]     (or: make run-headless)
# Needs Xvfb, dbus-daemon, xdotool and ImageMagick's import.
set -eu
program=$1 out=$2 seconds=${3:-}
. "$(dirname "$0")/../tests/support/wait_for.sh"
for tool in Xvfb dbus-daemon xdotool import; do
    command -v "$tool" >/dev/null || { echo "$tool not found (make run-headless installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
pids=
# The program first, then its bus, the X server last.
finish() {
    for pid in $pids; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT TERM

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
pids="$!"
wait_for 100 test -s "$work/display" || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
[ -n "${XDG_RUNTIME_DIR:-}" ] || { export XDG_RUNTIME_DIR="$work"; chmod 700 "$work"; }

dbus-daemon --session --nofork --print-address 3 3>"$work/bus" 2>"$work/bus.log" &
pids="$! $pids"
wait_for 50 test -s "$work/bus" || { echo "the session bus did not start: $(cat "$work/bus.log")" >&2; exit 1; }
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS
"$program" &
pids="$! $pids"
window=$(timeout 20 xdotool search --sync --onlyvisible --name Ventarion | head -n 1) || true
[ -n "$window" ] || { echo "the window did not appear within 20 s" >&2; exit 1; }
# The first frame may still be on its way: the picture is taken once two agree.
shoot() { import -window root "$1" 2>>"$work/import.log"; }
settled() {
    shoot "$work/b.png" && cmp -s "$work/a.png" "$work/b.png" || { mv "$work/b.png" "$work/a.png"; false; }
}
shoot "$work/a.png"
wait_for 50 settled || { echo "the screen did not settle within 5 s" >&2; exit 1; }
cp "$work/a.png" "$out"

echo "The program runs on the X server $DISPLAY; a picture of its screen is in $out."
echo "Another picture, from another terminal: DISPLAY=$DISPLAY import -window root shot.png"
echo "To watch and use it live: x11vnc -display $DISPLAY -localhost, then a VNC viewer on localhost:5900."
if [ -n "$seconds" ]; then
    echo "It ends in $seconds s."
    sleep "$seconds"
    exit 0
fi
echo "Ctrl+C ends it."
wait "${pids%% *}" 2>/dev/null || true
pids=${pids#* }
