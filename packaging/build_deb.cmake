# Builds the Debian package as Debian builds its own: from an empty folder, with the
# hardening flags of dpkg-buildflags, and reproducibly, so that the same commit gives the same
# bytes wherever it is built. Only what the package holds is built.
#   cmake -DBUILD=<folder> [-DJOBS=n] -P packaging/build_deb.cmake
# The package lands in <folder>, which is emptied first. SOURCE_DATE_EPOCH, when set, wins
# over the last commit's time.
get_filename_component(source "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
if(NOT BUILD)
    message(FATAL_ERROR "usage: cmake -DBUILD=<folder> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
get_filename_component(build "${BUILD}" ABSOLUTE)
# Empties only a folder that is missing, empty or an earlier build.
file(GLOB existing "${build}/*")
string(FIND "${source}/" "${build}/" holds_source)
if(holds_source EQUAL 0 OR (existing AND NOT EXISTS "${build}/CMakeCache.txt"))
    message(FATAL_ERROR "${build} is not a build folder: not emptying it")
endif()
file(REMOVE_RECURSE "${build}")
if(NOT JOBS)
    cmake_host_system_information(RESULT JOBS QUERY NUMBER_OF_LOGICAL_CORES)
endif()

# Every time stamp in the package, the archive's and rcc's alike, is the last commit's.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    find_program(GIT git)
    if(GIT)
        execute_process(COMMAND "${GIT}" -C "${source}" log -1 --format=%ct
                        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                        RESULT_VARIABLE status ERROR_QUIET)
    endif()
    if(NOT GIT OR NOT status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
        message(FATAL_ERROR "no git history to date the package from: set SOURCE_DATE_EPOCH")
    endif()
    set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()

# dpkg-buildflags maps the folder it runs in to "."; the build folder gets the same, so
# that neither path leaves a trace in the program.
set(ENV{DEB_BUILD_MAINT_OPTIONS} "hardening=+all")
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND dpkg-buildflags --get ${kind} WORKING_DIRECTORY "${source}"
                    OUTPUT_VARIABLE ${kind} OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "dpkg-buildflags failed (Debian: dpkg-dev)")
    endif()
endforeach()
set(cxxflags "${CPPFLAGS} ${CXXFLAGS} -ffile-prefix-map=${build}=.")

function(run what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${what} failed (status ${status})")
    endif()
endfunction()
run(configure "${CMAKE_COMMAND}" -S "${source}" -B "${build}" -Wno-dev
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DVENTARION_BUILD_BENCH=OFF
    "-DCMAKE_CXX_FLAGS=${cxxflags}" "-DCMAKE_EXE_LINKER_FLAGS=${LDFLAGS}")
run(build "${CMAKE_COMMAND}" --build "${build}" -j ${JOBS})
run(cpack cpack -G DEB --config "${build}/CPackConfig.cmake" -B "${build}")
file(GLOB debs "${build}/*.deb")
message("${debs} (SOURCE_DATE_EPOCH=$ENV{SOURCE_DATE_EPOCH})")
