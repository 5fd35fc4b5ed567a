# Builds the Debian packages with dpkg-buildpackage from a clean copy of the tree, so that
# nothing lands beside the checkout: the copy holds the files git keeps or would keep, as
# they are in the working tree, and dpkg-buildpackage writes its results next to the copy.
#   cmake -DBUILD=<folder> [-DJOBS=n] [-DCHECK=OFF] -P packaging/build_deb.cmake
# <folder>, emptied first, receives ventarion-<version>/ (the copy) and the .dsc, the source
# archive, the .deb, the -dbgsym .deb, the .buildinfo, the .changes and the build's log.
# CHECK=OFF builds with the nocheck option and profile; DEB_BUILD_OPTIONS from the
# environment is passed on, its parallel=n replaced by JOBS.
get_filename_component(source "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
if(NOT BUILD)
    message(FATAL_ERROR "usage: cmake -DBUILD=<folder> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
get_filename_component(build "${BUILD}" ABSOLUTE)
# Empties only a folder that is missing, empty or an earlier package build.
file(GLOB existing "${build}/*")
file(GLOB earlier "${build}/ventarion_*.changes" "${build}/ventarion_*.log")
string(FIND "${source}/" "${build}/" holds_source)
if(holds_source EQUAL 0 OR (existing AND NOT earlier))
    message(FATAL_ERROR "${build} is not a package build folder: not emptying it")
endif()
file(REMOVE_RECURSE "${build}")
if(NOT JOBS)
    cmake_host_system_information(RESULT JOBS QUERY NUMBER_OF_LOGICAL_CORES)
endif()

file(STRINGS "${source}/debian/changelog" top LIMIT_COUNT 1)
if(NOT top MATCHES "^ventarion \\(([^)]+)\\) ")
    message(FATAL_ERROR "debian/changelog starts with '${top}'")
endif()
set(tree "${build}/ventarion-${CMAKE_MATCH_1}")
find_program(GIT git)
if(NOT GIT)
    message(FATAL_ERROR "git not found: it names the files of the source package")
endif()
execute_process(COMMAND "${GIT}" -C "${source}" -c core.quotePath=false ls-files
                        --cached --others --exclude-standard
                OUTPUT_VARIABLE files RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${source} is no git checkout: git ls-files failed")
endif()
# One name a line; none of the project's holds a semicolon or a line break.
string(REPLACE "\n" ";" files "${files}")
foreach(file IN LISTS files)
    # A file deleted in the working tree but not yet in git is left out, as it will be.
    if(file AND EXISTS "${source}/${file}" AND NOT IS_DIRECTORY "${source}/${file}")
        get_filename_component(folder "${tree}/${file}" DIRECTORY)
        file(COPY "${source}/${file}" DESTINATION "${folder}")
    endif()
endforeach()

set(options "parallel=${JOBS}")
set(profiles "")
if(DEFINED ENV{DEB_BUILD_OPTIONS})
    string(REGEX REPLACE "(^| )parallel=[0-9]+" "" given "$ENV{DEB_BUILD_OPTIONS}")
    string(APPEND options " ${given}")
endif()
if(DEFINED CHECK AND NOT CHECK)
    string(APPEND options " nocheck")
    set(profiles "-Pnocheck")
endif()
string(STRIP "${options}" options)
set(ENV{DEB_BUILD_OPTIONS} "${options}")
# The build's log beside the packages, as Debian's build daemons keep it.
set(log "${build}/ventarion_build.log")
message("dpkg-buildpackage in ${tree} (DEB_BUILD_OPTIONS=${options})")
execute_process(COMMAND dpkg-buildpackage --no-sign ${profiles} WORKING_DIRECTORY "${tree}"
                RESULT_VARIABLE status OUTPUT_FILE "${log}" ERROR_FILE "${log}")
if(NOT status EQUAL 0)
    file(READ "${log}" text)
    message(FATAL_ERROR "dpkg-buildpackage failed (status ${status}):\n${text}")
endif()
file(GLOB results "${build}/ventarion*.dsc" "${build}/ventarion*.tar.*" "${build}/*.deb"
     "${build}/*.buildinfo" "${build}/*.changes")
string(REPLACE ";" "\n  " results "${results}")
message("built:\n  ${results}")
