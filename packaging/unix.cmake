# Linux and other Unix systems: the manual page, and the facts that debian/ restates where
# Debian's tools read them, which must agree with the project's. The package itself is dh's
# (debian/rules).
# The package's version is the project's, unchanged: the package is native, and dpkg
# orders 1.2.0.1 < 1.2.0.2 < 1.2.1.0 as the releases follow each other.
set(debian "${PROJECT_SOURCE_DIR}/debian")
file(STRINGS "${debian}/changelog" top LIMIT_COUNT 1)
file(STRINGS "${debian}/changelog" trailer REGEX "^ -- " LIMIT_COUNT 1)
file(READ "${debian}/control" control)
file(READ "${debian}/copyright" copyright)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${debian}/changelog" "${debian}/control" "${debian}/copyright")
set(mismatches "")
function(debian_states file text pattern)
    if(NOT text MATCHES "${pattern}")
        string(REPLACE "\n" "" line "${pattern}")
        set(mismatches "${mismatches}\n  debian/${file} lacks a line ${line}" PARENT_SCOPE)
    endif()
endfunction()
debian_states(changelog "${top}" "^ventarion \\(${PROJECT_VERSION}\\) ")
debian_states(changelog "${trailer}" "^ -- ${VENTARION_CONTACT}  ")
debian_states(control "${control}" "\nMaintainer: ${VENTARION_CONTACT}\n")
debian_states(control "${control}" "\nHomepage: ${VENTARION_HOMEPAGE}\n")
debian_states(copyright "${copyright}" "\nUpstream-Contact: ${VENTARION_CONTACT}\n")
debian_states(copyright "${copyright}" "\nSource: ${VENTARION_HOMEPAGE}\n")
if(mismatches)
    message(FATAL_ERROR "debian/ disagrees with the project's facts:${mismatches}")
endif()

# The manual page; dh compresses it in the package.
configure_file(ventarion.1.in "${CMAKE_CURRENT_BINARY_DIR}/ventarion.1" @ONLY)
add_custom_target(manual)
set_target_properties(manual PROPERTIES
    VENTARION_MANUAL_PAGE "${CMAKE_CURRENT_BINARY_DIR}/ventarion.1")
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/ventarion.1"
        DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
