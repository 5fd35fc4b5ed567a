# Renders the manual page as man does, fails on any complaint of groff, and checks that it
# covers what a user needs to know.
#   cmake -DMAN=... -DPAGE=... -P check_manual_page.cmake
if(NOT MAN)
    message("man not found (man-db): skipped")
    return()
endif()
set(ENV{MANWIDTH} 80)
set(ENV{LC_ALL} C.UTF-8)
execute_process(COMMAND "${MAN}" --warnings --nh --nj -l "${PAGE}"
                RESULT_VARIABLE status OUTPUT_VARIABLE page ERROR_VARIABLE complaints)
if(NOT status EQUAL 0 OR complaints)
    message(FATAL_ERROR "man -l ${PAGE} failed (status ${status}):\n${complaints}")
endif()
string(REGEX REPLACE "[ \n]+" " " flat "${page}")
foreach(want "NAME" "ventarion - convert" "OPTIONS" "takes no options" "ENVIRONMENT" "LC_ALL"
        "LANG" "decimal separator" "QT_QPA_PLATFORM" "QT_SCALE_FACTOR" "EXIT STATUS")
    string(FIND "${flat}" "${want}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the manual page lacks '${want}':\n${page}")
    endif()
endforeach()
message("${page}")
