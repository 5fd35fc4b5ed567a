# Starts the program without a display it can reach: none named, none listening, an X11 and a
# Wayland one that never answer, one that refuses access, one that goes away while a message
# box is up, and a platform that Qt has no plugin for.
# Each time it must end within seconds with status 1 and one German line naming the cause,
# also where QT_QPA_PLATFORM names the displays Qt is to try.
#   cmake -DPROGRAM=... -DFAULT=display_fault.py -P check_no_display.cmake
unset(ENV{QT_QPA_PLATFORM})
set(unset --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=WAYLAND_SOCKET --unset=QT_QPA_PLATFORM
          LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8)
# Free X display numbers from the one given on.
function(free_display first out)
    set(number ${first})
    while(EXISTS "/tmp/.X11-unix/X${number}" OR EXISTS "/tmp/.X${number}-lock")
        math(EXPR number "${number} + 1")
    endwhile()
    set(${out} ${number} PARENT_SCOPE)
endfunction()
# An X display and a Wayland socket that nobody serves.
free_display(77 x11)
set(x11 ":${x11}")
set(wayland "ventarion-nobody")
set(runtime "XDG_RUNTIME_DIR=/nonexistent/ventarion-runtime")

# Runs the program with the environment given, under the display fault given as
# "FAULT=<fault>" (see display_fault.py), and expects status 1 and only the line within
# seconds. Under a fault, the display is the one display_fault.py claimed: "@DISPLAY@" in
# `what` and in `report` stands for its name.
set(in_seconds 10)
set(display_name "${CMAKE_CURRENT_BINARY_DIR}/no_display_fault_display")
function(expect_report what report)
    set(launcher)
    set(env ${ARGN})
    if(ARGV2 MATCHES "^FAULT=(.*)$")
        set(launcher /usr/bin/python3 "${FAULT}" ${CMAKE_MATCH_1} "${display_name}")
        list(REMOVE_AT env 0)
        file(REMOVE "${display_name}")
    endif()
    set(cleared ${unset})
    if(DEFINED ENV{QT_QPA_PLATFORM})
        list(REMOVE_ITEM cleared --unset=QT_QPA_PLATFORM)
    endif()
    string(TIMESTAMP started "%s" UTC)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${cleared} ${env} ${launcher} "${PROGRAM}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
    string(TIMESTAMP ended "%s" UTC)
    math(EXPR took "${ended} - ${started}")
    if(launcher)
        if(NOT EXISTS "${display_name}")
            message(FATAL_ERROR "${what}: the fault's display was not set up, status ${status}, "
                    "stderr:\n${err}")
        endif()
        file(READ "${display_name}" display)
        string(REPLACE "@DISPLAY@" "${display}" what "${what}")
        string(REPLACE "@DISPLAY@" "${display}" report "${report}")
    endif()
    if(NOT status STREQUAL "1" OR NOT err STREQUAL "${report}\n" OR out)
        message(FATAL_ERROR "${what}: expected status 1 and only the line\n  ${report}\n"
                "got status ${status} after ${took} s, stderr:\n${err}\nstdout:\n${out}")
    endif()
    if(took GREATER in_seconds)
        message(FATAL_ERROR "${what}: expected the line within ${in_seconds} s, it took ${took} s")
    endif()
    message("${what}: status ${status} after ${took} s, ${err}")
endfunction()

set(prefix "ventarion: Keine Anzeige erreichbar:")
expect_report("without a display"
    "${prefix} weder DISPLAY (X11) noch WAYLAND_DISPLAY (Wayland) ist gesetzt.")
expect_report("X display ${x11} unreachable"
    "${prefix} die X11-Anzeige ${x11} (DISPLAY) antwortet nicht." DISPLAY=${x11})
expect_report("Wayland display ${wayland} unreachable"
    "${prefix} die Wayland-Anzeige ${wayland} (WAYLAND_DISPLAY) antwortet nicht."
    WAYLAND_DISPLAY=${wayland} ${runtime})
expect_report("both unreachable"
    "${prefix} weder die X11-Anzeige ${x11} (DISPLAY) noch die Wayland-Anzeige ${wayland} (WAYLAND_DISPLAY) antwortet."
    DISPLAY=${x11} WAYLAND_DISPLAY=${wayland} ${runtime})

# Qt's list of platforms to try, where it names displays.
expect_report("with QT_QPA_PLATFORM=xcb, no DISPLAY"
    "${prefix} DISPLAY (X11) ist nicht gesetzt." QT_QPA_PLATFORM=xcb)
expect_report("with QT_QPA_PLATFORM=xcb, X display ${x11} unreachable"
    "${prefix} die X11-Anzeige ${x11} (DISPLAY) antwortet nicht." QT_QPA_PLATFORM=xcb
    DISPLAY=${x11})
# A list of platforms cannot pass through a CMake list: it comes from this script's own
# environment.
set(ENV{QT_QPA_PLATFORM} "wayland;xcb")
expect_report("with QT_QPA_PLATFORM=wayland;xcb, both unreachable"
    "${prefix} weder die X11-Anzeige ${x11} (DISPLAY) noch die Wayland-Anzeige wayland-0 antwortet."
    DISPLAY=${x11} ${runtime})
unset(ENV{QT_QPA_PLATFORM})
# A platform that Qt has no plugin for: Qt would abort with its English report.
expect_report("with QT_QPA_PLATFORM=nichts"
    "ventarion: Qt kann das Anzeigemodul „nichts“ nicht laden; die Qt-Installation ist unvollständig, oder QT_QPA_PLATFORM nennt ein unbekanntes Modul."
    QT_QPA_PLATFORM=nichts)

# Displays that are there but fail.
expect_report("X display @DISPLAY@ a socket that never answers"
    "${prefix} die X11-Anzeige @DISPLAY@ (DISPLAY) antwortet nicht." "FAULT=silent")
set(ENV{QT_QPA_PLATFORM} "wayland")
expect_report("Wayland display, a socket that never answers"
    "${prefix} die Wayland-Anzeige @DISPLAY@ (WAYLAND_DISPLAY) antwortet nicht."
    "FAULT=wayland")
unset(ENV{QT_QPA_PLATFORM})
if(NOT EXISTS /usr/bin/Xvfb OR NOT EXISTS /usr/bin/xdpyinfo OR NOT EXISTS /usr/bin/xauth
   OR NOT EXISTS /usr/bin/xdotool)
    message("Xvfb, xdpyinfo, xauth or xdotool missing: the X server's faults are not tried")
    return()
endif()
expect_report("X display @DISPLAY@ stopped"
    "${prefix} die X11-Anzeige @DISPLAY@ (DISPLAY) antwortet nicht." "FAULT=stopped")
expect_report("X display @DISPLAY@ refusing access"
    "${prefix} die X11-Anzeige @DISPLAY@ (DISPLAY) verweigert den Zugang." "FAULT=refused")
expect_report("X display @DISPLAY@ killed while a message box is up"
    "ventarion: Die Verbindung zur X11-Anzeige @DISPLAY@ (DISPLAY) ist abgebrochen; das Programm wird beendet."
    "FAULT=killed")
