# Builds the Debian package, checks its control data and contents, and has lintian check it
# pedantically: any error or warning fails.
#   cmake -DBUILD=... -DWORK=... -DAPP_ID=... -P check_package.cmake
find_program(DPKG_DEB dpkg-deb)
if(NOT DPKG_DEB)
    message("dpkg-deb not found: skipped")
    return()
endif()
find_program(LINTIAN lintian)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND cpack -G DEB --config "${BUILD}/CPackConfig.cmake" -B "${WORK}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cpack failed:\n${output}")
endif()
file(GLOB debs "${WORK}/*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one package, found: ${debs}")
endif()
execute_process(COMMAND "${DPKG_DEB}" --field "${debs}" Package Version Section Depends Recommends
                OUTPUT_VARIABLE fields)
execute_process(COMMAND "${DPKG_DEB}" --contents "${debs}" OUTPUT_VARIABLE contents)
foreach(want "Package: ventarion" "Version: ${VERSION}" "Section: math"
        "Recommends: fonts-wine, qt6-wayland" "libqt6widgets6")
    string(FIND "${fields}" "${want}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "package control lacks ${want}:\n${fields}")
    endif()
endforeach()
foreach(want "./usr/bin/ventarion" "./usr/share/applications/${APP_ID}.desktop"
        "./usr/share/metainfo/${APP_ID}.metainfo.xml"
        "./usr/share/icons/hicolor/scalable/apps/${APP_ID}.svg"
        "./usr/share/doc/ventarion/copyright" "./usr/share/doc/ventarion/changelog.gz"
        "./usr/share/man/man1/ventarion.1.gz")
    string(FIND "${contents}" "${want}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "package lacks ${want}:\n${contents}")
    endif()
endforeach()
message("${debs}\n${fields}")

if(NOT LINTIAN)
    message("lintian not found: skipped")
    return()
endif()
execute_process(COMMAND "${LINTIAN}" --pedantic --display-info "${debs}"
                RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE report)
message("lintian --pedantic --display-info:\n${report}")
if(status GREATER 1)
    message(FATAL_ERROR "lintian could not check the package (status ${status})")
endif()
string(REGEX MATCHALL "(^|\n)[EW]: [^\n]*" faults "${report}")
if(faults)
    string(REPLACE ";" "" faults "${faults}")
    message(FATAL_ERROR "lintian reports errors or warnings:${faults}")
endif()
