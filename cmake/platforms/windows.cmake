# Windows: the system's own controls (toolkit/win32), no Qt.
set(VENTARION_TOOLKIT win32)
set(VENTARION_TOOLKIT_EXTRAS "")
# Its tests run only in a cross build, under Wine.
if(CMAKE_CROSSCOMPILING)
    set(VENTARION_PLATFORM_TESTS windows/windows_tests.cmake)
    set(VENTARION_TEST_SETUP windows/wine.cmake)
else()
    set(VENTARION_PLATFORM_TESTS "")
    set(VENTARION_TEST_SETUP "")
endif()

# The installer, the ZIP and the MSI; Windows has no desktop entry or icon theme.
set(VENTARION_PACKAGING windows/windows.cmake)
set(VENTARION_DESKTOP_FILES OFF)

# A Windows program sits at the top of its folder.
set(CMAKE_INSTALL_BINDIR "." CACHE PATH "User executables")
if(NOT MSVC)
    # A small program file: optimised for size (a window that waits for its user gains
    # nothing measurable from -O2), and the linker leaves out every function and datum
    # nothing uses.
    add_compile_options(-Os -ffunction-sections -fdata-sections)
    add_link_options(-Wl,--gc-sections)
    # A canary in every function with an array or an address taken of a local: an overrun
    # of the stack ends the program (__stack_chk_fail) before it returns through it.
    add_compile_options(-fstack-protector-strong)
    add_link_options(-fstack-protector-strong)
    # The header names Windows 7 (6.1), the oldest Windows the manifest names, as the
    # oldest to load the program on; the linker's default is XP x64 (5.2).
    add_link_options(-Wl,--major-subsystem-version,6,--minor-subsystem-version,1
                     -Wl,--major-os-version,6,--minor-os-version,1)
endif()

macro(ventarion_platform_toolkit)
endmacro()

# The version record and the program file's icon.
function(ventarion_platform_program target)
    get_target_property(rc resources VENTARION_RC)
    get_target_property(manifest resources VENTARION_MANIFEST)
    target_sources(${target} PRIVATE "${rc}")
    get_target_property(icons resources VENTARION_ICON_DIR)
    # The resource compiler reads the manifest and the icon as well.
    set_source_files_properties("${rc}" PROPERTIES OBJECT_DEPENDS "${manifest};${icons}/ventarion.ico")
    # Terminal-Server aware: on a remote desktop server Windows gives the program the user's
    # own Windows folder and INI files, not a per-session copy made for programs of old.
    target_link_options(${target} PRIVATE -Wl,--tsaware)
endfunction()
