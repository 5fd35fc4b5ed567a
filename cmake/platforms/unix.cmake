# Linux and other Unix systems: Qt Widgets for the window (toolkit/qt), and the guards of its
# start (toolkit/startup_guards).
set(VENTARION_TOOLKIT qt)
set(VENTARION_TOOLKIT_EXTRAS startup_guards)
set(VENTARION_PLATFORM_TESTS unix_tests.cmake)
set(VENTARION_TEST_SETUP "")
# The Debian package (debian/, built by dh) and the manual page; the desktop's own files.
set(VENTARION_PACKAGING unix.cmake)
set(VENTARION_DESKTOP_FILES ON)

macro(ventarion_platform_toolkit)
    find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets)
    qt_standard_project_setup()
    # Qt's set-up adds $ORIGIN/../lib, but the program needs only the system's libraries.
    set(CMAKE_INSTALL_RPATH "")
endmacro()

function(ventarion_platform_program target)
endfunction()
