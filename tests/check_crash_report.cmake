# Runs unhandled_failure_test so that it crashes, and checks that it ended with status 1 after
# the German line that names the crash, instead of the shell's "Speicherzugriffsfehler".
#   cmake -DPROGRAM=<unhandled_failure_test> -P check_crash_report.cmake
execute_process(COMMAND "${PROGRAM}" crash RESULT_VARIABLE status
                OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
set(report "ventarion: Laufzeitfehler: Im Programm ist ein unerwarteter Fehler aufgetreten "
           "(Speicherzugriffsfehler). Das Programm wird beendet.")
string(JOIN "" report ${report})
string(FIND "${err}" "${report}" at)
if(NOT status STREQUAL "1" OR at EQUAL -1)
    message(FATAL_ERROR "expected status 1 after '${report}' on stderr; saw status ${status}, "
                        "stdout:\n${out}\nstderr:\n${err}")
endif()
message("status 1 after the German line")
