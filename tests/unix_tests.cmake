# What only the build on Linux and other Unix systems has: the Qt toolkit's and the Qt
# window's own tests, the program's start in regional settings, the icons, the desktop files
# and the Debian package, and the program from outside under X11 and Wayland. Included by
# CMakeLists.txt after the tests that every platform has, with its helpers.

# The tests of the Qt window; the native Windows window has tests of its own.
find_package(Qt6 REQUIRED COMPONENTS Test)

# The toolkit's own controls on Qt, each alone in a window: a failure here is the
# toolkit's, whatever the window above does.
ventarion_test_from(toolkit/qt/text_box_test.cpp toolkit_qt_text_box_test "gui;toolkit"
                    toolkit conversion)
ventarion_test_from(toolkit/qt/combo_box_test.cpp toolkit_qt_combo_box_test "gui;toolkit"
                    toolkit)
ventarion_test_from(toolkit/qt/window_place_test.cpp toolkit_qt_window_place_test
                    "gui;toolkit" toolkit)

# The program's window on Qt, by concern: a failure here with the toolkit's tests green is
# the window's.
foreach(concern layout rows presets menus)
    ventarion_test_from(shell/qt/frm_main_${concern}_test.cpp frm_main_${concern}_test
                        "gui;window" shell)
    target_sources(frm_main_${concern}_test PRIVATE shell/qt/frm_main_window.h)
endforeach()
# Entries and fan names from their first character also where fonts take 120 and 144 dpi,
# larger against the boxes.
foreach(dpi 120 144)
    add_test(NAME frm_main_first_character_at_${dpi}_dpi
             COMMAND frm_main_presets_test entriesAndFanNamesShowFromTheirFirstCharacter)
    set_tests_properties(frm_main_first_character_at_${dpi}_dpi PROPERTIES
        ENVIRONMENT "${VENTARION_GUI_ENV};QT_FONT_DPI=${dpi}" LABELS "gui;window"
        TIMEOUT ${VENTARION_QUICK_TIMEOUT})
endforeach()
# The controls' expected places, which the Windows window test reads as well.
target_compile_definitions(frm_main_layout_test PRIVATE
    VENTARION_LAYOUT_FILE="${CMAKE_CURRENT_SOURCE_DIR}/shell/frm_main_layout.json")

# What a person does at the window and sees there, driven on the offscreen platform; the
# Windows build runs the same test with its own driver.
add_executable(frm_main_behaviour_test shell/frm_main_behaviour_test.cpp
                                       shell/qt/qt_window_driver.cpp)
target_link_libraries(frm_main_behaviour_test PRIVATE shell Qt6::Test GTest::gtest)
ventarion_warnings(frm_main_behaviour_test)
add_test(NAME frm_main_behaviour_test COMMAND frm_main_behaviour_test)
set_tests_properties(frm_main_behaviour_test PROPERTIES ENVIRONMENT "${VENTARION_GUI_ENV}"
                                                        LABELS gui TIMEOUT ${VENTARION_QUICK_TIMEOUT})

add_executable(frm_main_added_row_test shell/frm_main_added_row_test.cpp
                                       shell/qt/qt_window_driver.cpp)
target_link_libraries(frm_main_added_row_test PRIVATE shell_with_added_row Qt6::Test
                                                      GTest::gtest)
ventarion_warnings(frm_main_added_row_test)
add_test(NAME frm_main_added_row_test COMMAND frm_main_added_row_test)
set_tests_properties(frm_main_added_row_test PROPERTIES ENVIRONMENT "${VENTARION_GUI_ENV}"
                                                        LABELS gui TIMEOUT ${VENTARION_QUICK_TIMEOUT})

ventarion_test_from(toolkit/qt/unhandled_failure_test.cpp unhandled_failure_test gui toolkit)
add_test(NAME unhandled_failure_on_a_thread COMMAND unhandled_failure_test thread)
set_tests_properties(unhandled_failure_on_a_thread PROPERTIES ENVIRONMENT "${VENTARION_GUI_ENV}"
                     LABELS gui TIMEOUT ${VENTARION_QUICK_TIMEOUT})
add_test(NAME crash_report
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:unhandled_failure_test>
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/check_crash_report.cmake)
set_tests_properties(crash_report PROPERTIES ENVIRONMENT "${VENTARION_GUI_ENV}"
                     LABELS gui TIMEOUT ${VENTARION_QUICK_TIMEOUT})
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=address")
    # AddressSanitizer reports a crash itself, and the program leaves it to it.
    set_tests_properties(crash_report PROPERTIES DISABLED TRUE)
endif()

# The program's own start with Qt's options on its command line, in regional settings with
# the point or the comma, grouped by the point, the comma, a no-break space or U+2019. The
# settings are generated under the build tree, so that the C library knows them as well on a
# machine that has only its own locale. The Windows program's start tests are in
# windows/windows_tests.cmake.
find_program(LOCALEDEF localedef)
add_executable(start_test shell/start_test.cpp)
target_link_libraries(start_test PRIVATE shell Qt6::Test)
ventarion_warnings(start_test)
set(VENTARION_LOCALES "${CMAKE_CURRENT_BINARY_DIR}/locale")
if(LOCALEDEF)
    set(VENTARION_LINUX_SETTINGS de_DE de_AT nb_NO sv_SE ar_EG fa_IR ps_AF en_IN)
    set(generate "mkdir -p '${VENTARION_LOCALES}'")
    foreach(settings en_US de_CH ${VENTARION_LINUX_SETTINGS})
        string(APPEND generate " && ${LOCALEDEF} -i ${settings} -f UTF-8 "
                               "'${VENTARION_LOCALES}/${settings}.UTF-8'")
    endforeach()
    # One whose group separator, the no-break space, is not in UTF-8.
    string(APPEND generate " && ${LOCALEDEF} -i nb_NO -f ISO-8859-1 "
                           "'${VENTARION_LOCALES}/nb_NO.ISO-8859-1'")
    add_test(NAME regional_settings COMMAND sh -c "${generate}")
    set_tests_properties(regional_settings PROPERTIES FIXTURES_SETUP regional_settings
                                                      TIMEOUT ${VENTARION_TOOL_TIMEOUT})
    set(VENTARION_LOCPATH "LOCPATH=${VENTARION_LOCALES}")
    set(VENTARION_LOCALE_FIXTURE FIXTURES_REQUIRED regional_settings)
endif()
# Where the C library's format differs from Qt's own tables, and the grouping of en_IN.
foreach(settings en_US de_CH ${VENTARION_LINUX_SETTINGS})
    add_test(NAME start_in_${settings} COMMAND start_test)
    set_tests_properties(start_in_${settings} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=${settings}.UTF-8;LANG=${settings}.UTF-8;${VENTARION_LOCPATH}"
        ${VENTARION_LOCALE_FIXTURE} LABELS gui TIMEOUT ${VENTARION_QUICK_TIMEOUT})
endforeach()
if(VENTARION_LOCPATH)
    add_test(NAME start_in_nb_NO_latin1 COMMAND start_test)
    set_tests_properties(start_in_nb_NO_latin1 PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=nb_NO.ISO-8859-1;LANG=nb_NO.ISO-8859-1;${VENTARION_LOCPATH}"
        ${VENTARION_LOCALE_FIXTURE} LABELS gui TIMEOUT ${VENTARION_QUICK_TIMEOUT})
endif()
# Qt's scaling still comes from its environment.
set_property(TEST start_in_de_CH APPEND PROPERTY ENVIRONMENT "QT_SCALE_FACTOR=1.5")

# The Qt window's layout, fonts and texts.
# Where neither the system nor Wine has Tahoma, the substitute's texts fit as well.
add_test(NAME frm_main_layout_without_tahoma
         COMMAND frm_main_layout_test placesControlsInTwips showsEveryTextWhole drawsEveryBoxTextWhole)
set_tests_properties(frm_main_layout_without_tahoma PROPERTIES
    ENVIRONMENT "${VENTARION_GUI_ENV};VENTARION_TEST_WITHOUT_WINE_TAHOMA=1" LABELS gui
    TIMEOUT ${VENTARION_QUICK_TIMEOUT})

# They keep their proportions on high-DPI screens.
foreach(scale 1.25 1.5 2)
    string(REPLACE "." "_" name "frm_main_layout_at_${scale}")
    add_test(NAME ${name}
             COMMAND frm_main_layout_test placesControlsInTwips showsEveryTextWhole
                     drawsEveryBoxTextWhole usesTahoma isFixedWithCloseBoxOnly opensCentredOnTheScreen)
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "${VENTARION_GUI_ENV};QT_SCALE_FACTOR=${scale}" LABELS gui
        TIMEOUT ${VENTARION_QUICK_TIMEOUT})
endforeach()

# On a 640 x 480 screen, scaled to half its size, the window is larger than the screen: its
# frame opens at the screen's top-left corner.
add_test(NAME frm_main_on_a_small_screen COMMAND frm_main_layout_test opensCentredOnTheScreen)
set_tests_properties(frm_main_on_a_small_screen PROPERTIES
    ENVIRONMENT "${VENTARION_GUI_ENV};QT_SCALE_FACTOR=2;QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/support/small_screen.json"
    LABELS gui TIMEOUT ${VENTARION_QUICK_TIMEOUT})

# The icons' pictures, read with Qt; the Windows build checks the program file's icons
# (windows_program_file).
ventarion_test_from(resources/icon_test.cpp icon_test gui Qt6::Gui)
target_compile_definitions(icon_test PRIVATE
    VENTARION_ICON_DIR="$<TARGET_PROPERTY:resources,VENTARION_ICON_DIR>")

# The desktop entry and the metainfo.
ventarion_tool_command(command DESKTOP_FILE_VALIDATE desktop-file-validate
                       "${VENTARION_DESKTOP}")
ventarion_desktop_test(desktop_entry_valid ${command})
ventarion_desktop_test(metainfo_valid
    ${CMAKE_COMMAND} -DAPPSTREAMCLI=${APPSTREAMCLI} -DMETAINFO=${VENTARION_METAINFO}
        -P ${CMAKE_CURRENT_SOURCE_DIR}/check_metainfo.cmake)

# The manual page, the installed tree and the Debian packages.
ventarion_desktop_test(manual_page
    ${CMAKE_COMMAND} -DMAN=${MAN}
        -DPAGE=$<TARGET_PROPERTY:manual,VENTARION_MANUAL_PAGE>
        -P ${CMAKE_CURRENT_SOURCE_DIR}/check_manual_page.cmake)
ventarion_desktop_test(install_tree
    ${CMAKE_COMMAND} -DBUILD=${PROJECT_BINARY_DIR} -DAPP_ID=${VENTARION_APP_ID}
        -DWORK=${CMAKE_CURRENT_BINARY_DIR}/install_tree
        -P ${CMAKE_CURRENT_SOURCE_DIR}/check_install.cmake)
# Two builds of the Debian packages side by side, with a few cores each, then the
# comparison, and the checks of the first build's packages.
set(reproducible ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DJOBS=3
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/reproducible)
foreach(folder one two)
    ventarion_desktop_test(debian_package_build_${folder} ${reproducible} -DFOLDER=${folder}
        -P ${CMAKE_CURRENT_SOURCE_DIR}/check_reproducible.cmake)
    set_tests_properties(debian_package_build_${folder} PROPERTIES
        TIMEOUT ${VENTARION_BUILD_TIMEOUT} FIXTURES_SETUP reproducible_packages)
endforeach()
ventarion_desktop_test(debian_package_reproducible ${reproducible}
    -P ${CMAKE_CURRENT_SOURCE_DIR}/check_reproducible.cmake)
ventarion_desktop_test(debian_package
    ${CMAKE_COMMAND} -DPACKAGES=${CMAKE_CURRENT_BINARY_DIR}/reproducible/one
        -DAPP_ID=${VENTARION_APP_ID} -DVERSION=${PROJECT_VERSION}
        -DWORK=${CMAKE_CURRENT_BINARY_DIR}/debian_package
        -P ${CMAKE_CURRENT_SOURCE_DIR}/check_package.cmake)
set_tests_properties(debian_package_reproducible debian_package PROPERTIES
    FIXTURES_REQUIRED reproducible_packages)

# The whole program from outside, as a screen reader and a person at the keyboard use it.
# A script of e2e/ run on the program with the arguments after its name, in German
# settings (generated for the start tests, since the program reads the C library's
# format) and with the scripts' shared module (support/xsession.py). Debian's own
# interpreter: pyatspi (python3-pyatspi) is packaged for it alone.
function(ventarion_e2e_test name script)
    add_test(NAME ${name}
             COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/e2e/${script}
                     $<TARGET_FILE:ventarion> ${ARGN})
    set_tests_properties(${name} PROPERTIES LABELS "gui;e2e" SKIP_RETURN_CODE 77
                         TIMEOUT ${VENTARION_TOOL_TIMEOUT} ${VENTARION_LOCALE_FIXTURE})
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT ${VENTARION_LOCPATH}
                                                          ${VENTARION_TEST_PYTHONPATH})
endfunction()

ventarion_e2e_test(e2e_atspi atspi_e2e.py ${VENTARION_CAPTION} ${VENTARION_COMPANY})
# Where the window opens under a window manager, on a normal and on a small screen.
ventarion_e2e_test(window_place window_place.py ${VENTARION_CAPTION})

# Pastes from another program: one that never answers leaves the window answering.
find_package(X11 QUIET)
if(X11_FOUND)
    add_executable(x11_helper e2e/x11_helper.cpp)
    target_link_libraries(x11_helper PRIVATE X11::X11)
    ventarion_e2e_test(clipboard_owner clipboard_owner.py $<TARGET_FILE:x11_helper>)
endif()

# Under a tight limit on memory the program starts, or ends with its own report.
ventarion_e2e_test(tight_memory tight_memory.py)
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=address")
    # AddressSanitizer reserves terabytes of address space for its shadow memory: no limit
    # on address space leaves it room to start.
    set_tests_properties(tight_memory PROPERTIES DISABLED TRUE)
endif()

# Many long pastes leave the program's memory level.
ventarion_e2e_test(paste_memory paste_memory.py)
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=address")
    # AddressSanitizer holds freed memory back (256 MB by default) to catch its later use,
    # which would count here as memory that the pastes kept.
    set_property(TEST paste_memory APPEND PROPERTY ENVIRONMENT "ASAN_OPTIONS=quarantine_size_mb=0")
endif()

# The faults a desktop meets at start-up (buses, open files, screens) end in the window
# or in one German line, within seconds.
ventarion_e2e_test(start_faults start_faults.py)

# Without a runtime folder the program, and Qt in it, make none.
ventarion_e2e_test(writes_nothing writes_nothing.py)

# The result readable in a light and a dark palette, and spoken after Berechne and a pick.
ventarion_e2e_test(readable_result readable_result.py ${CMAKE_CURRENT_BINARY_DIR}/readable_result)

# Without a display the program says so in German instead of Qt's abort.
add_test(NAME no_display
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:ventarion>
                 -DFAULT=${CMAKE_CURRENT_SOURCE_DIR}/display_fault.py
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/check_no_display.cmake)
set_tests_properties(no_display PROPERTIES LABELS gui TIMEOUT ${VENTARION_QUICK_TIMEOUT})

# Under a headless Wayland compositor; skipped where weston or qt6-wayland is missing.
add_test(NAME wayland_window
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wayland/wayland_test.sh $<TARGET_FILE:ventarion>
                 ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/platforms/libqwayland-generic.so
                 ${VENTARION_APP_ID} ${VENTARION_CAPTION})
set_tests_properties(wayland_window PROPERTIES LABELS gui SKIP_RETURN_CODE 77
                                               TIMEOUT ${VENTARION_TOOL_TIMEOUT})

# The program reads the C library's format, so German settings must be known where they
# are not installed: the ones generated for the start tests.
set_tests_properties(wayland_window PROPERTIES
                     ENVIRONMENT "${VENTARION_LOCPATH}" ${VENTARION_LOCALE_FIXTURE})
# The display faults' script shares the test scripts' module as well.
set_property(TEST no_display APPEND PROPERTY ENVIRONMENT "${VENTARION_TEST_PYTHONPATH}")
