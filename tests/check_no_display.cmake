# Starts the program without a display it can reach. With QT_QPA_PLATFORM unset it must end at
# once with status 1 and one German line naming what it tried; with QT_QPA_PLATFORM set the
# choice, and its report, are Qt's.
#   cmake -DPROGRAM=... -P check_no_display.cmake
set(unset --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=WAYLAND_SOCKET --unset=QT_QPA_PLATFORM
          LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8)
# An X display and a Wayland socket that nobody serves.
set(x11 77)
while(EXISTS "/tmp/.X11-unix/X${x11}")
    math(EXPR x11 "${x11} + 1")
endwhile()
set(x11 ":${x11}")
set(wayland "ventarion-nobody")
set(runtime "XDG_RUNTIME_DIR=/nonexistent/ventarion-runtime")

# Runs the program with the environment given and expects status 1 and only the line.
function(expect_report what report)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${unset} ${ARGN} "${PROGRAM}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
    if(NOT status STREQUAL "1" OR NOT err STREQUAL "${report}\n" OR out)
        message(FATAL_ERROR "${what}: expected status 1 and only the line\n  ${report}\n"
                "got status ${status}, stderr:\n${err}\nstdout:\n${out}")
    endif()
    message("${what}: status ${status}, ${err}")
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

# xcb without DISPLAY: Qt's own abort, not ours.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${unset} QT_QPA_PLATFORM=xcb "${PROGRAM}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
string(FIND "${err}" "Keine Anzeige" ours)
if(status STREQUAL "0" OR NOT ours EQUAL -1 OR NOT err MATCHES "xcb")
    message(FATAL_ERROR "with QT_QPA_PLATFORM=xcb: expected Qt's failure to reach X11, "
            "got status ${status}, stderr:\n${err}")
endif()
message("with QT_QPA_PLATFORM=xcb: status ${status}, Qt reports:\n${err}")
