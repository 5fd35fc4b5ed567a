# The Windows build's tests run under Wine, in a prefix inside the build folder; Googletest is
# built from Debian's source, since no MinGW build of it is packaged.
set(VENTARION_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine")
configure_file("${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in" "${CMAKE_CURRENT_BINARY_DIR}/wine-run" @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_BINARY_DIR}/wine-run")
endif()

set(VENTARION_GOOGLETEST_SOURCE "/usr/src/googletest" CACHE PATH "Googletest's source (libgtest-dev)")
if(NOT EXISTS "${VENTARION_GOOGLETEST_SOURCE}/CMakeLists.txt")
    return()
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory("${VENTARION_GOOGLETEST_SOURCE}" "${CMAKE_CURRENT_BINARY_DIR}/googletest"
                 EXCLUDE_FROM_ALL)
if(NOT TARGET GTest::gtest_main)
    add_library(GTest::gtest_main ALIAS gtest_main)
endif()
