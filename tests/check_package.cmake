# Checks the packages that dpkg-buildpackage made (the reproducibility test's first build):
# the source package, the .deb, its -dbgsym and the .buildinfo are there; the control data and
# contents are what a user needs; lintian finds nothing, pedantically, in any of them; and
# dpkg installs, upgrades and purges the package cleanly in a scratch root of its own.
#   cmake -DPACKAGES=<folder> -DWORK=... -DVERSION=... -DAPP_ID=... -P check_package.cmake
cmake_policy(VERSION 3.22)
foreach(tool dpkg dpkg-deb dpkg-query lintian)
    find_program(found_${tool} ${tool})
    if(NOT found_${tool})
        message("${tool} not found: skipped")
        return()
    endif()
endforeach()
file(GLOB made RELATIVE "${PACKAGES}" "${PACKAGES}/ventarion*_${VERSION}*")
if(NOT made)
    message(FATAL_ERROR "no packages in ${PACKAGES}: the package build step failed")
endif()
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch
                OUTPUT_STRIP_TRAILING_WHITESPACE)
foreach(want ventarion_${VERSION}.dsc ventarion_${VERSION}.tar.xz
        ventarion_${VERSION}_${arch}.deb ventarion-dbgsym_${VERSION}_${arch}.deb
        ventarion_${VERSION}_${arch}.buildinfo ventarion_${VERSION}_${arch}.changes)
    if(NOT want IN_LIST made)
        message(FATAL_ERROR "dpkg-buildpackage did not make ${want}; it made: ${made}")
    endif()
endforeach()
set(deb "${PACKAGES}/ventarion_${VERSION}_${arch}.deb")

# Built-Using names the source package of the Qt catalogue built in, at the version built with.
execute_process(COMMAND dpkg-query --show "--showformat=\${source:Package} (= \${source:Version})"
                        qt6-translations-l10n OUTPUT_VARIABLE qt_source)
execute_process(COMMAND dpkg-deb --field "${deb}" OUTPUT_VARIABLE fields)
execute_process(COMMAND dpkg-deb --contents "${deb}" OUTPUT_VARIABLE contents)
foreach(want "Package: ventarion\n" "Version: ${VERSION}\n" "Section: math\n"
        "Recommends: fonts-wine, qt6-wayland\n" "libqt6widgets6" "Built-Using: ${qt_source}\n")
    string(FIND "${fields}" "${want}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "package control lacks ${want}:\n${fields}")
    endif()
endforeach()
set(files ./usr/bin/ventarion ./usr/share/applications/${APP_ID}.desktop
    ./usr/share/metainfo/${APP_ID}.metainfo.xml
    ./usr/share/doc/ventarion/copyright ./usr/share/doc/ventarion/changelog.gz
    ./usr/share/man/man1/ventarion.1.gz ./usr/share/icons/hicolor/scalable/apps/${APP_ID}.svg)
foreach(size 32 48 64 128 256)
    list(APPEND files ./usr/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
foreach(want IN LISTS files)
    string(FIND "${contents}" " ${want}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "package lacks ${want}:\n${contents}")
    endif()
endforeach()
message("${deb}\n${fields}")

# The .changes names the source package, both binaries and the .buildinfo: lintian checks all.
# A lintian older than the package's Standards-Version (Debian 12's knows 4.6.2) says only that
# it is: newer-standards-version is no fault of the package.
execute_process(COMMAND lintian --pedantic --display-info --display-experimental
                        --suppress-tags newer-standards-version
                        "${PACKAGES}/ventarion_${VERSION}_${arch}.changes"
                RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE report)
message("lintian --pedantic --display-info --display-experimental:\n${report}")
if(status GREATER 1)
    message(FATAL_ERROR "lintian could not check the packages (status ${status})")
endif()
string(REGEX MATCHALL "(^|\n)[EWIPX]: [^\n]*" faults "${report}")
if(faults)
    string(REPLACE ";" "" faults "${faults}")
    message(FATAL_ERROR "lintian reports:${faults}")
endif()

# dpkg in a root of its own: the system's packages stay untouched, and its dependencies are
# not there, so they are not asked for.
set(root "${WORK}/root")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${root}/var/lib/dpkg/info" "${root}/var/lib/dpkg/updates")
file(TOUCH "${root}/var/lib/dpkg/status")
# dpkg wants ldconfig and start-stop-daemon on the PATH, which a user's PATH on Debian leaves
# out (/sbin, /usr/sbin).
set(dpkg ${CMAKE_COMMAND} -E env "PATH=$ENV{PATH}:/usr/local/sbin:/usr/sbin:/sbin"
         dpkg "--root=${root}" --force-depends --force-not-root --force-script-chrootless)
function(dpkg_in_root what)
    execute_process(COMMAND ${dpkg} ${ARGN} RESULT_VARIABLE status
                    OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "dpkg ${what} failed (status ${status}):\n${output}")
    endif()
endfunction()
function(expect_installed version)
    execute_process(COMMAND ${dpkg} --status ventarion OUTPUT_VARIABLE status ERROR_QUIET)
    if(NOT status MATCHES "Status: install ok installed\n" OR
       NOT status MATCHES "\nVersion: ${version}\n")
        message(FATAL_ERROR "expected ventarion ${version} installed, dpkg says:\n${status}")
    endif()
endfunction()
# What the root holds beyond dpkg's own records.
function(tree out)
    file(GLOB_RECURSE held LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*")
    list(FILTER held EXCLUDE REGEX "^var/lib/dpkg/")
    list(SORT held)
    set(${out} "${held}" PARENT_SCOPE)
endfunction()

dpkg_in_root("--install of ${VERSION}" --install "${deb}")
expect_installed(${VERSION})
tree(installed)
list(TRANSFORM files REPLACE "^\\./" "")
foreach(want IN LISTS files)
    if(NOT want IN_LIST installed)
        message(FATAL_ERROR "the installed package lacks ${want}; it holds: ${installed}")
    endif()
endforeach()

# The next release, as dpkg sees one: a higher version, a file changed and one dropped. The
# upgrade replaces the first and removes the second.
string(REGEX MATCH "[0-9]+$" last "${VERSION}")
math(EXPR next "${last} + 1")
string(REGEX REPLACE "[0-9]+$" "${next}" newer "${VERSION}")
set(unpacked "${WORK}/newer")
execute_process(COMMAND dpkg-deb --raw-extract "${deb}" "${unpacked}" RESULT_VARIABLE status)
file(READ "${unpacked}/DEBIAN/control" control)
string(REPLACE "\nVersion: ${VERSION}\n" "\nVersion: ${newer}\n" control "${control}")
file(WRITE "${unpacked}/DEBIAN/control" "${control}")
set(dropped usr/share/icons/hicolor/32x32/apps/${APP_ID}.png)
set(changed usr/share/metainfo/${APP_ID}.metainfo.xml)
file(REMOVE "${unpacked}/${dropped}")
file(APPEND "${unpacked}/${changed}" "<!-- ${newer} -->\n")
file(REMOVE "${unpacked}/DEBIAN/md5sums")
execute_process(COMMAND dpkg-deb --root-owner-group --build "${unpacked}" "${WORK}/newer.deb"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "could not pack the newer package (status ${status})")
endif()
dpkg_in_root("the upgrade to ${newer}" --install "${WORK}/newer.deb")
expect_installed(${newer})
if(EXISTS "${root}/${dropped}")
    message(FATAL_ERROR "the upgrade left ${dropped}, which the newer package no longer has")
endif()
file(READ "${root}/${changed}" text)
if(NOT text MATCHES "<!-- ${newer} -->")
    message(FATAL_ERROR "the upgrade did not replace ${changed}:\n${text}")
endif()
# And back: the same package again over the newer one, as a downgrade by hand does.
dpkg_in_root("the return to ${VERSION}" --install "${deb}")
expect_installed(${VERSION})
tree(again)
if(NOT again STREQUAL installed)
    message(FATAL_ERROR "the return to ${VERSION} gave another tree:\n${again}\nnot\n${installed}")
endif()

dpkg_in_root("--purge" --purge ventarion)
execute_process(COMMAND ${dpkg} --status ventarion OUTPUT_VARIABLE status ERROR_QUIET)
if(status MATCHES "Status: [^\n]*installed")
    message(FATAL_ERROR "ventarion is still known after the purge:\n${status}")
endif()
tree(left)
if(left)
    string(REPLACE ";" "\n  " left "${left}")
    message(FATAL_ERROR "the purge left:\n  ${left}")
endif()
file(GLOB_RECURSE folders LIST_DIRECTORIES true RELATIVE "${root}" "${root}/usr/*")
if(folders)
    message(FATAL_ERROR "the purge left folders: ${folders}")
endif()
message("installed, upgraded to ${newer}, returned to ${VERSION} and purged")
