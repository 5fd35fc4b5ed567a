# Validates the AppStream metainfo pedantically and fails on any note beyond two known ones:
# the upper-case letter in the application id, which the id keeps for the desktop, and the
# <developer> element, which AppStream 0.16.1 (Debian 12) does not know yet but 1.0 (Debian 13)
# requires in place of <developer_name>, which it reports as deprecated.
#   cmake -DAPPSTREAMCLI=... -DMETAINFO=... -P check_metainfo.cmake
if(NOT APPSTREAMCLI)
    message("appstreamcli not found (appstream): skipped")
    return()
endif()
execute_process(COMMAND "${APPSTREAMCLI}" validate --pedantic --no-net "${METAINFO}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(REGEX MATCHALL "(^|\n)[EWIP]: [^\n]*" notes "${output}")
set(unexpected "")
foreach(note IN LISTS notes)
    string(STRIP "${note}" note)
    if(NOT note MATCHES "^P: [^ ]+: cid-contains-uppercase-letter "
       AND NOT note MATCHES "^I: [^ ]+: unknown-tag developer$")
        string(APPEND unexpected "\n  ${note}")
    endif()
endforeach()
if(NOT status EQUAL 0 OR unexpected)
    message(FATAL_ERROR "appstreamcli (status ${status}) reports:${unexpected}\n${output}")
endif()
message("${output}")
