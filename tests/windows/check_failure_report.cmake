# Runs failure_report_test in one mode and checks that the program ended with status 1 after
# its German report, which names the failure.
#   cmake -DRUN=<wine-run> -DPROGRAM=<exe> -DMODE=handler|thread -DDETAIL=<text> -P ...
execute_process(COMMAND "${RUN}" "${PROGRAM}" "${MODE}" RESULT_VARIABLE status
                OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
set(report "Laufzeitfehler: Im Programm ist ein unerwarteter Fehler aufgetreten. Das Programm wird beendet.")
string(FIND "${out}" "${report}" at)
string(FIND "${out}" "${DETAIL}" detail_at)
if(NOT status EQUAL 1 OR at EQUAL -1 OR detail_at EQUAL -1 OR NOT out MATCHES "title: Ventarion")
    message(FATAL_ERROR "expected status 1 after the German report titled Ventarion that names "
                        "'${DETAIL}'; saw status ${status}, output:\n${out}\n${err}")
endif()
message("${MODE}: status 1 after the report\n${out}")
