# The Qt build's benchmarks: start-up and long pastes under Xvfb against plain Qt windows,
# and the core in ns per call.
find_package(X11 REQUIRED)
find_package(benchmark REQUIRED)

add_executable(startup_bench startup_bench.cpp spawn.h)
target_link_libraries(startup_bench PRIVATE X11::X11 X11::Xdamage)
ventarion_warnings(startup_bench)

# The baseline: one QWidget of the main window's outer size (client area plus menu bar).
qt_add_executable(bare_window bare_window.cpp)
target_link_libraries(bare_window PRIVATE Qt6::Widgets)
target_compile_definitions(bare_window PRIVATE VENTARION_WINDOW_WIDTH=372
                                               VENTARION_WINDOW_HEIGHT=323)
ventarion_warnings(bare_window)

# The baseline with text: a plain Qt window with the same controls at their places, as
# win32_window.c is for Windows.
qt_add_executable(qt_window qt_window.cpp)
target_link_libraries(qt_window PRIVATE Qt6::Widgets)
ventarion_warnings(qt_window)

# A long paste against a plain line edit, measured by the window's answers to _NET_WM_PING.
add_executable(paste_bench paste_bench.cpp spawn.h)
target_link_libraries(paste_bench PRIVATE X11::X11)
ventarion_warnings(paste_bench)
# Both start the programs they measure alike (spawn.h).
target_include_directories(startup_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_include_directories(paste_bench PRIVATE ${PROJECT_SOURCE_DIR})
qt_add_executable(plain_box plain_box.cpp)
target_link_libraries(plain_box PRIVATE Qt6::Widgets)
ventarion_warnings(plain_box)

add_executable(core_bench core_bench.cpp)
target_link_libraries(core_bench PRIVATE conversion_test_support benchmark::benchmark)
ventarion_warnings(core_bench)
