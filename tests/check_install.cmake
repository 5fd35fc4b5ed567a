# Installs into a scratch DESTDIR and checks the tree a desktop expects.
#   cmake -DBUILD=... -DWORK=... -DAPP_ID=... -P check_install.cmake
file(REMOVE_RECURSE "${WORK}")
set(ENV{DESTDIR} "${WORK}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix /usr
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed")
endif()
set(expected
    usr/bin/ventarion
    usr/share/applications/${APP_ID}.desktop
    usr/share/metainfo/${APP_ID}.metainfo.xml
    usr/share/icons/hicolor/32x32/apps/${APP_ID}.png
    usr/share/icons/hicolor/48x48/apps/${APP_ID}.png
    usr/share/icons/hicolor/64x64/apps/${APP_ID}.png
    usr/share/icons/hicolor/128x128/apps/${APP_ID}.png
    usr/share/icons/hicolor/256x256/apps/${APP_ID}.png
    usr/share/icons/hicolor/scalable/apps/${APP_ID}.svg
    usr/share/man/man1/ventarion.1
)
file(GLOB_RECURSE installed RELATIVE "${WORK}" "${WORK}/*")
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
    string(REPLACE ";" "\n  " installed "${installed}")
    message(FATAL_ERROR "installed tree differs; it holds:\n  ${installed}")
endif()
if(NOT IS_DIRECTORY "${WORK}/usr/bin" OR NOT EXISTS "${WORK}/usr/bin/ventarion")
    message(FATAL_ERROR "program missing")
endif()
# The program finds Qt where the system keeps it, not through a search path of its own.
find_program(READELF readelf REQUIRED)
execute_process(COMMAND "${READELF}" --dynamic "${WORK}/usr/bin/ventarion"
                OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR dynamic MATCHES "RUNPATH|RPATH")
    message(FATAL_ERROR "the installed program carries a search path:\n${dynamic}")
endif()
string(REPLACE ";" "\n  " installed "${installed}")
message("installed:\n  ${installed}")
