# The Windows build has only the baselines for the program under Wine: a plain Win32 window,
# built with the same compilers. The measuring runs on Linux (startup_bench).
enable_language(C)
add_executable(win32_window WIN32 win32_window.c)
# The same window with the program's manifest, whose common controls of version 6 draw
# the controls in the system's look: what that look costs on its own.
get_target_property(manifest resources VENTARION_MANIFEST)
set(manifest_rc "${CMAKE_CURRENT_BINARY_DIR}/win32_window_v6.rc")
file(WRITE "${manifest_rc}" "1 24 \"${manifest}\"\n")
set_source_files_properties("${manifest_rc}" PROPERTIES OBJECT_DEPENDS "${manifest}")
add_executable(win32_window_v6 WIN32 win32_window.c "${manifest_rc}")
foreach(reference win32_window win32_window_v6)
    target_compile_options(${reference} PRIVATE -municode -Wall -Wextra -Wpedantic)
    target_link_options(${reference} PRIVATE -municode)
endforeach()
