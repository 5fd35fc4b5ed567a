# Builds the Debian packages twice with dpkg-buildpackage, in two different folders, as
# `make deb` does but without the package's own checks, and expects the same bytes both
# times: the source package, the .deb and its -dbgsym. Then checks that the program in it is
# hardened. The two builds are separate steps, so that ctest runs them side by side; the
# package test checks the first build's packages further.
#   cmake -DSOURCE=... -DWORK=... -DJOBS=... -DFOLDER=one|two -P check_reproducible.cmake
#   cmake -DWORK=... -P check_reproducible.cmake      compares the two
foreach(tool dpkg-buildpackage dh dpkg-deb readelf git)
    find_program(found_${tool} ${tool})
    if(NOT found_${tool})
        message("${tool} not found: skipped")
        return()
    endif()
endforeach()
execute_process(COMMAND git -C "${SOURCE}" rev-parse --git-dir
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(NOT status EQUAL 0)
    message("git checkout not found: skipped")
    return()
endif()

if(FOLDER)
    execute_process(COMMAND "${CMAKE_COMMAND}" -DBUILD=${WORK}/${FOLDER} -DJOBS=${JOBS}
                            -DCHECK=OFF -P "${SOURCE}/packaging/build_deb.cmake"
                    RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "the package build in ${WORK}/${FOLDER} failed:\n${log}")
    endif()
    message("built in ${WORK}/${FOLDER}")
    return()
endif()

set(differ "")
foreach(kind ventarion_*.dsc ventarion_*.tar.xz ventarion_*.deb ventarion-dbgsym_*.deb)
    foreach(folder one two)
        file(GLOB file_${folder} "${WORK}/${folder}/${kind}")
        list(LENGTH file_${folder} count)
        if(NOT count EQUAL 1)
            message(FATAL_ERROR "expected one ${kind} in ${WORK}/${folder}, found: "
                    "${file_${folder}}: its build step failed")
        endif()
        file(SHA256 "${file_${folder}}" sum_${folder})
        message("${sum_${folder}}  ${file_${folder}}")
    endforeach()
    if(NOT sum_one STREQUAL sum_two)
        string(APPEND differ "\n  ${file_one}\n  ${file_two}")
    endif()
    if(kind STREQUAL "ventarion_*.deb")
        set(deb_one "${file_one}")
        set(deb_two "${file_two}")
    endif()
endforeach()
if(differ)
    # Name what differs in the program's package: the file list with its times, or the
    # program.
    foreach(folder one two)
        execute_process(COMMAND dpkg-deb --contents "${deb_${folder}}" OUTPUT_VARIABLE list_${folder})
        file(REMOVE_RECURSE "${WORK}/x_${folder}")
        execute_process(COMMAND dpkg-deb -x "${deb_${folder}}" "${WORK}/x_${folder}")
        file(SHA256 "${WORK}/x_${folder}/usr/bin/ventarion" program_${folder})
    endforeach()
    message(FATAL_ERROR "the two builds differ in:${differ}\n"
            "program: ${program_one} and ${program_two}\n"
            "contents, first:\n${list_one}\ncontents, second:\n${list_two}")
endif()

# Hardened: immediate binding, read-only relocations, a stack protector; no search path.
file(REMOVE_RECURSE "${WORK}/unpacked")
execute_process(COMMAND dpkg-deb -x "${deb_one}" "${WORK}/unpacked")
execute_process(COMMAND readelf --dynamic --program-headers --dyn-syms -W
                        "${WORK}/unpacked/usr/bin/ventarion" OUTPUT_VARIABLE elf)
foreach(want "BIND_NOW" "GNU_RELRO" "__stack_chk_fail" "Flags: NOW PIE")
    string(FIND "${elf}" "${want}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the packaged program lacks ${want}:\n${elf}")
    endif()
endforeach()
if(elf MATCHES "RUNPATH|RPATH")
    message(FATAL_ERROR "the packaged program carries a search path")
endif()
# Only the package's parts were built.
file(GLOB tests "${WORK}/one/ventarion-*/obj-*/tests")
if(tests)
    message(FATAL_ERROR "the package build built the tests too")
endif()
message("identical and hardened")
