# Builds the Windows packages twice, each from its own copy of the source in a folder of
# another name (as two clones would be), as `make windows` does, and expects the same bytes
# both times: the program as shipped, the ZIP, the installer and the MSI. Only the program
# and its packages are built. The two builds are separate steps, so that ctest runs them side
# by side.
#   cmake -DSOURCE=... -DWORK=... -DJOBS=... -DFOLDER=one|two -P check_reproducible.cmake
#   cmake -DWORK=... -P check_reproducible.cmake      compares the two
cmake_minimum_required(VERSION 3.22)
set(packages zip exe msi)

if(FOLDER)
    find_program(GIT git)
    if(GIT)
        execute_process(COMMAND "${GIT}" -C "${SOURCE}" -c core.quotePath=false ls-files
                                --cached --others --exclude-standard
                        OUTPUT_VARIABLE files RESULT_VARIABLE status ERROR_QUIET)
    endif()
    if(NOT GIT OR NOT status EQUAL 0)
        message("git history not found: skipped")
        return()
    endif()
    if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
        execute_process(COMMAND "${GIT}" -C "${SOURCE}" log -1 --format=%ct
                        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE)
        set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
    endif()
    # The source as it is, committed or not, under another name in each folder.
    if(FOLDER STREQUAL "one")
        set(copy "${WORK}/one/ventarion")
    else()
        set(copy "${WORK}/two/a-clone/of-the-source")
    endif()
    file(REMOVE_RECURSE "${WORK}/${FOLDER}")
    string(REPLACE "\n" ";" files "${files}")
    foreach(file IN LISTS files)
        if(EXISTS "${SOURCE}/${file}" AND NOT IS_DIRECTORY "${SOURCE}/${file}")
            get_filename_component(folder "${copy}/${file}" DIRECTORY)
            file(COPY "${SOURCE}/${file}" DESTINATION "${folder}")
        endif()
    endforeach()

    set(build "${WORK}/${FOLDER}/build")
    foreach(step configure build pack)
        if(step STREQUAL "configure")
            set(command "${CMAKE_COMMAND}" -S "${copy}" -B "${build}" -G Ninja -Wno-dev
                "-DCMAKE_TOOLCHAIN_FILE=${copy}/packaging/windows/toolchain-mingw64.cmake"
                -DBUILD_TESTING=OFF)
        elseif(step STREQUAL "build")
            # The program and the MSI's custom actions: what the packages hold.
            set(command "${CMAKE_COMMAND}" --build "${build}" --target ventarion msi_actions
                -j ${JOBS})
        else()
            set(command cpack --config "${build}/CPackConfig.cmake" -B "${build}")
        endif()
        execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_VARIABLE log
                        ERROR_VARIABLE log)
        # cpack ends with status 0 even when a generator has failed.
        if(NOT status EQUAL 0 OR log MATCHES "CPack Error")
            message(FATAL_ERROR "the ${step} step in ${build} failed:\n${log}")
        endif()
    endforeach()
    message("built in ${build} (SOURCE_DATE_EPOCH=$ENV{SOURCE_DATE_EPOCH})")
    return()
endif()

set(differ "")
foreach(kind IN LISTS packages)
    foreach(folder one two)
        file(GLOB package "${WORK}/${folder}/build/ventarion_*_win64.${kind}")
        if(NOT package)
            message(FATAL_ERROR "no .${kind} package in ${WORK}/${folder}/build: its build "
                    "step failed or was skipped")
        endif()
        file(SHA256 "${package}" sum_${folder})
        message("${sum_${folder}}  ${package}")
    endforeach()
    if(NOT sum_one STREQUAL sum_two)
        list(APPEND differ ${kind})
    endif()
endforeach()
if(differ)
    # Name whether the program differs, or only the packing.
    foreach(folder one two)
        file(GLOB program "${WORK}/${folder}/build/_CPack_Packages/win64/ZIP/*/ventarion.exe")
        file(SHA256 "${program}" program_${folder})
    endforeach()
    message(FATAL_ERROR "the two builds differ in their ${differ} packages\n"
            "the program as packed: ${program_one} and ${program_two}")
endif()
message("identical")
