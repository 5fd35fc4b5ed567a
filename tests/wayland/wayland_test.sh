#!/bin/sh
# Starts the program under Weston's headless backend, on its own socket and runtime folder,
# with Qt's Wayland platform. The window must name itself with its caption and the desktop
# entry's id, and the program must keep running until this test ends it.
#   wayland_test.sh <program> <Qt's wayland platform plugin> <app id> <caption>
# Exit 77: weston or the plugin is missing (ctest shows "Skipped").
set -u
program=$1 plugin=$2 app_id=$3 caption=$4
. "$(dirname "$0")/../support/wait_for.sh"

command -v weston >/dev/null || { echo "weston not found: skipped"; exit 77; }
[ -e "$plugin" ] || { echo "qt6-wayland not found ($plugin): skipped"; exit 77; }

runtime=$(mktemp -d) && chmod 700 "$runtime" || exit 1
weston_pid= program_pid=
finish() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$runtime"
}
trap finish EXIT
fail() {
    echo "FAIL: $*"
    echo "--- weston:"; cat "$runtime/weston.log"
    echo "--- the program's Wayland requests (last 40 lines):"; tail -n 40 "$runtime/program.log"
    exit 1
}
alive() { kill -0 "$program_pid" 2>/dev/null; }
logged() { grep -qF "$1" "$runtime/program.log"; }
# libwayland writes an object as interface@id, from 1.23 as interface#id.
requested_window() {
    grep -qE "xdg_toplevel[@#]" "$runtime/program.log" &&
        logged ".set_title(\"$caption\")" && logged ".set_app_id(\"$app_id\")"
}
drawn() { grep -q 'wl_surface[@#][0-9]*\.attach(wl_buffer[@#]' "$runtime/program.log"; }

XDG_RUNTIME_DIR=$runtime weston --no-config --backend=headless-backend.so \
    --socket=ventarion-test --idle-time=0 >"$runtime/weston.log" 2>&1 &
weston_pid=$!
wait_for 100 test -S "$runtime/ventarion-test" || fail "weston opened no socket within 10 s"

env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=ventarion-test QT_QPA_PLATFORM=wayland \
    WAYLAND_DEBUG=1 LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 LANGUAGE=de \
    "$program" >"$runtime/program.log" 2>&1 &
program_pid=$!

wait_for 150 requested_window ||
    fail "expected xdg_toplevel set_title(\"$caption\") and set_app_id(\"$app_id\") within 15 s"
wait_for 100 drawn || fail "expected the window's first buffer within 10 s"
grep -E "wl_display[@#]1\.error\(" "$runtime/program.log" && fail "the compositor reported a protocol error"
# Still there a second after its first frame: it waits for the user, not for an error.
sleep 1
alive || { wait "$program_pid"; fail "the program ended by itself with status $?"; }
grep -E 'xdg_toplevel[@#][0-9]+\.set_(title|app_id)' "$runtime/program.log"

kill "$program_pid"
wait "$program_pid"
status=$?
program_pid=
[ "$status" -eq 143 ] || fail "expected the program to end by the test's SIGTERM (143), got $status"
echo "ran under weston until ended; status $status"
