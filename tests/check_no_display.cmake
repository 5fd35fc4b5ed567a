# Starts the program without a display. With QT_QPA_PLATFORM unset it must end at once with
# status 1 and one German line; with QT_QPA_PLATFORM set the choice, and its report, are Qt's.
#   cmake -DPROGRAM=... -P check_no_display.cmake
set(report "ventarion: Keine Anzeige erreichbar: weder DISPLAY (X11) noch WAYLAND_DISPLAY (Wayland) ist gesetzt.\n")
set(unset --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
          LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8)

execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${unset} "${PROGRAM}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
if(NOT status STREQUAL "1" OR NOT err STREQUAL report OR out)
    message(FATAL_ERROR "without a display: expected status 1 and only the line\n  ${report}"
            "got status ${status}, stderr:\n${err}\nstdout:\n${out}")
endif()
message("without a display: status ${status}, ${err}")

# xcb without DISPLAY: Qt's own abort, not ours.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${unset} QT_QPA_PLATFORM=xcb "${PROGRAM}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
string(FIND "${err}" "Keine Anzeige" ours)
if(status STREQUAL "0" OR NOT ours EQUAL -1 OR NOT err MATCHES "xcb")
    message(FATAL_ERROR "with QT_QPA_PLATFORM=xcb: expected Qt's failure to reach X11, "
            "got status ${status}, stderr:\n${err}")
endif()
message("with QT_QPA_PLATFORM=xcb: status ${status}, Qt reports:\n${err}")
