# What only the Windows build has: the program file as Windows sees it, the installer, and
# the real window under Wine on an X display. The first test makes the build's Wine prefix
# and starts its server, the last one stops it; every test in between runs in that prefix.

# Plain Python serves the window test. The program-file and installer tests read executables
# with pefile, which Debian packages (python3-pefile) for its own interpreter only.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(VENTARION_PYTHON "${Python3_EXECUTABLE}")
set(VENTARION_DEBIAN_PYTHON /usr/bin/python3)
set(VENTARION_WINE_TESTS "${CMAKE_CURRENT_LIST_DIR}")

add_test(NAME wine_prefix
         COMMAND sh "${VENTARION_WINE_TESTS}/wine-prefix.sh" "${VENTARION_WINE_PREFIX}" null)
add_test(NAME wine_stop
         COMMAND sh -c "WINEPREFIX='${VENTARION_WINE_PREFIX}' wineserver -k || :")
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine LABELS windows TIMEOUT 120)
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine LABELS windows TIMEOUT 30)

# The window as a person uses it, driven with window messages (win32_window_driver.cpp): the
# behaviour that both toolkits share (frm_main_behaviour_test.cpp, which the Qt build runs
# with its own driver), and what only the Win32 window has.
add_library(win32_window_driver STATIC windows/win32_window_driver.h
                                       windows/win32_window_driver.cpp)
# A screen reader's side: oleacc's AccessibleObjectFromWindow.
target_link_libraries(win32_window_driver PUBLIC shell oleacc oleaut32)
ventarion_warnings(win32_window_driver)
# The window with one row more in its table (frm_main_added_row_test.cpp) is driven alike.
foreach(test shell/frm_main_behaviour_test shell/frm_main_added_row_test windows/win32_window_test)
    get_filename_component(name ${test} NAME)
    add_executable(${name} ${test}.cpp)
    target_link_libraries(${name} PRIVATE win32_window_driver GTest::gtest_main)
    ventarion_warnings(${name})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS gui TIMEOUT ${VENTARION_QUICK_TIMEOUT})
endforeach()

# A screen reader's side: oleacc's AccessibleObjectFromWindow.
target_link_libraries(win32_window_test PRIVATE oleacc oleaut32)
# Tahoma Bold as Windows has it, which the prefix leaves out (wine-prefix.sh), for the window
# test alone.
set(VENTARION_WINE_FONTS "/usr/share/wine/fonts" CACHE PATH "Wine's own fonts (fonts-wine)")
target_compile_definitions(win32_window_test PRIVATE
                           VENTARION_TAHOMA_BOLD="Z:${VENTARION_WINE_FONTS}/tahomabd.ttf")

# The window in the regional settings that Wine makes from LC_ALL, each in a Wine session of
# its own: the services that wineboot and earlier tests left running would rewrite the
# prefix's regional format with their own settings.
add_executable(regional_start_test windows/regional_start_test.cpp)
target_link_libraries(regional_start_test PRIVATE win32_window_driver GTest::gtest_main)
ventarion_warnings(regional_start_test)
foreach(settings en_US de_CH de_DE)
    add_test(NAME start_in_${settings}
             COMMAND sh -c "WINEPREFIX='${VENTARION_WINE_PREFIX}' wineserver -k || :
                 exec '${CMAKE_CROSSCOMPILING_EMULATOR}' '$<TARGET_FILE:regional_start_test>'")
    set_tests_properties(start_in_${settings} PROPERTIES
        ENVIRONMENT "LC_ALL=${settings}.UTF-8;LANG=${settings}.UTF-8" LABELS gui RUN_SERIAL TRUE
        TIMEOUT ${VENTARION_QUICK_TIMEOUT})
endforeach()

# A failure in a handler, one on a thread of its own and a crash: the German report, then
# status 1.
add_executable(failure_report_test windows/failure_report_test.cpp)
target_link_libraries(failure_report_test PRIVATE toolkit)
ventarion_warnings(failure_report_test)
foreach(mode handler thread crash)
    if(mode STREQUAL "handler")
        set(detail "Testfehler im Handler")
    elseif(mode STREQUAL "thread")
        set(detail "Testfehler im Faden")
    else()
        set(detail "Ausnahme 0xC0000005")
    endif()
    add_test(NAME failure_report_in_${mode}
             COMMAND ${CMAKE_COMMAND} -DRUN=${CMAKE_CROSSCOMPILING_EMULATOR}
                     -DPROGRAM=$<TARGET_FILE:failure_report_test> -DMODE=${mode}
                     "-DDETAIL=${detail}" -P ${VENTARION_WINE_TESTS}/check_failure_report.cmake)
    set_tests_properties(failure_report_in_${mode} PROPERTIES LABELS gui
                                                   TIMEOUT ${VENTARION_QUICK_TIMEOUT})
endforeach()

# The build's facts, handed to the scripts that check them.
set(fact_name "--name=${VENTARION_NAME}")
set(fact_company "--company=${VENTARION_COMPANY}")
set(fact_version "--version=${PROJECT_VERSION}" "--version-text=${VENTARION_VERSION_TEXT}")
set(fact_caption "--caption=${VENTARION_CAPTION}")
# The installer test builds a second installer, of the next major version.
math(EXPR newer_major "${PROJECT_VERSION_MAJOR} + 1")
ventarion_version_text(newer_text ${newer_major} 0 0 0)
set(fact_newer "--newer-version=${newer_major}.0.0.0" "--newer-version-text=${newer_text}")

add_test(NAME windows_program_file
         COMMAND ${VENTARION_DEBIAN_PYTHON} "${VENTARION_WINE_TESTS}/check_exe.py"
                 ${fact_name} ${fact_company} ${fact_version} $<TARGET_FILE:ventarion>)
set_tests_properties(windows_program_file PROPERTIES LABELS windows TIMEOUT 120)

add_executable(file_holder windows/file_holder.cpp)
ventarion_warnings(file_holder)
target_link_options(file_holder PRIVATE -municode)
# Two builds of the program and its packages, each from a copy of the source of its own,
# give the same bytes.
set(reproducible ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DJOBS=2
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/windows_reproducible)
foreach(folder one two)
    add_test(NAME windows_packages_build_${folder}
             COMMAND ${reproducible} -DFOLDER=${folder}
                     -P ${VENTARION_WINE_TESTS}/check_reproducible.cmake)
    set_tests_properties(windows_packages_build_${folder} PROPERTIES LABELS windows TIMEOUT 900
                         FIXTURES_SETUP windows_reproducible_packages)
endforeach()
add_test(NAME windows_packages_reproducible
         COMMAND ${reproducible} -P ${VENTARION_WINE_TESTS}/check_reproducible.cmake)
set_tests_properties(windows_packages_reproducible PROPERTIES LABELS windows TIMEOUT 120
                     FIXTURES_REQUIRED windows_reproducible_packages)

add_executable(window_probe windows/window_probe.cpp)
ventarion_warnings(window_probe)
add_test(NAME windows_installer
         COMMAND ${VENTARION_DEBIAN_PYTHON} "${VENTARION_WINE_TESTS}/check_installer.py"
                 ${fact_name} ${fact_company} ${fact_version} ${fact_caption}
                 "--homepage=${VENTARION_HOMEPAGE}" "--email=${VENTARION_EMAIL}" ${fact_newer}
                 "--sign-script=${PROJECT_SOURCE_DIR}/packaging/windows/sign.sh"
                 "${PROJECT_BINARY_DIR}" "${CMAKE_CURRENT_BINARY_DIR}/windows_installer"
                 "${VENTARION_WINE_TESTS}/wine-prefix.sh" $<TARGET_FILE:file_holder>
                 $<TARGET_FILE:window_probe>)
set_tests_properties(windows_installer PROPERTIES LABELS "windows;gui" TIMEOUT 900)
add_test(NAME windows_smoke
         COMMAND ${VENTARION_PYTHON} "${VENTARION_WINE_TESTS}/smoke_window.py"
                 ${fact_caption} $<TARGET_FILE:ventarion> $<TARGET_FILE:window_probe>
                 "${CMAKE_CURRENT_BINARY_DIR}/windows_smoke" "${VENTARION_WINE_TESTS}/wine-prefix.sh"
                 "${CMAKE_CURRENT_SOURCE_DIR}/shell/frm_main_layout.json")
set_tests_properties(windows_smoke PROPERTIES LABELS "windows;gui" TIMEOUT 180)

# The test scripts' shared module (tests/support/xsession.py).
set_property(TEST windows_program_file windows_installer windows_smoke APPEND PROPERTY
             ENVIRONMENT "${VENTARION_TEST_PYTHONPATH}")

# The window tests share the prefix's one desktop, where only one window can be active: two
# at once would take the focus from each other.
set_tests_properties(frm_main_behaviour_test win32_window_test frm_main_added_row_test
                     failure_report_in_handler
                     failure_report_in_thread failure_report_in_crash
                     PROPERTIES RESOURCE_LOCK wine_desktop)

# Every test of the folder runs in the prefix, also those defined after this file is read,
# but for the ones that make and check the tests' homes (tests/CMakeLists.txt).
function(ventarion_every_test_in_the_prefix)
    get_directory_property(tests TESTS)
    foreach(test IN LISTS tests)
        if(NOT test MATCHES "^wine_(prefix|stop)$|^windows_packages_|^homes_")
            set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED wine)
        endif()
    endforeach()
endfunction()
cmake_language(DEFER CALL ventarion_every_test_in_the_prefix)
