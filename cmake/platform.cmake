# The one place that asks which platform the build is for. It includes that platform's file
# from platforms/, which sets
#   VENTARION_TOOLKIT         the folder of toolkit/ that implements the toolkit's classes
#   VENTARION_TOOLKIT_EXTRAS  further folders of toolkit/ that the implementation builds in
#   VENTARION_PLATFORM_TESTS  the file of tests/ with the tests only that platform has
#   VENTARION_TEST_SETUP      a file of tests/ that provides GoogleTest itself, if any
#   VENTARION_PACKAGING       the file of packaging/ with the platform's packages
#   VENTARION_DESKTOP_FILES   whether the desktop entry, metainfo and icon theme are installed
# and defines
#   ventarion_platform_toolkit()         finds what the toolkit is built with
#   ventarion_platform_program(target)   adds what the platform's program file holds besides
# The build reads these and asks nothing else about the platform.
if(WIN32)
    include("${CMAKE_CURRENT_LIST_DIR}/platforms/windows.cmake")
else()
    include("${CMAKE_CURRENT_LIST_DIR}/platforms/unix.cmake")
endif()
