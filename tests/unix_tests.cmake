# What only the build on Linux and other Unix systems has: the Qt toolkit's and the Qt
# window's own tests, the program's start in regional settings, the icons, the desktop files
# and the Debian package, and the program from outside under X11 and Wayland. Included by
# CMakeLists.txt after the tests that every platform has, with its helpers.

# The tests of the Qt window; the native Windows window has tests of its own.
find_package(Qt6 REQUIRED COMPONENTS Test)

# GoogleTest's main in an application set up as the program's, with QtTest's keys and clicks
# and the Qt tests' helpers (support/window_controls.h).
add_library(ventarion_qt_test_main STATIC toolkit/qt/qt_test_main.cpp)
target_link_libraries(ventarion_qt_test_main PUBLIC toolkit Qt6::Test GTest::gtest)
ventarion_warnings(ventarion_qt_test_main)

# The toolkit's own controls on Qt, each alone in a window: a failure here is the
# toolkit's, whatever the window above does.
ventarion_test_from(toolkit/qt/text_box_test.cpp toolkit_qt_text_box_test "gui;toolkit"
                    toolkit conversion)
ventarion_test_from(toolkit/qt/combo_box_test.cpp toolkit_qt_combo_box_test "gui;toolkit"
                    toolkit)
ventarion_test_from(toolkit/qt/window_place_test.cpp toolkit_qt_window_place_test
                    "gui;toolkit" toolkit)
# What the program assumes of Qt's inner workings, in the Qt it is built with.
ventarion_test_from(toolkit/qt/qt_assumptions_test.cpp toolkit_qt_assumptions_test "gui;toolkit"
                    toolkit)

# The one harness of the program's window on Qt (shell/qt/qt_window_driver.h): the driver of
# the behaviour test that both toolkits share, and the fixture of the Qt window's own tests.
add_library(qt_window_driver STATIC shell/qt/qt_window_driver.h shell/qt/qt_window_driver.cpp)
target_link_libraries(qt_window_driver PUBLIC shell toolkit Qt6::Test GTest::gtest)
ventarion_warnings(qt_window_driver)

# Runs some tests of a test program (GoogleTest's filter: "Suite.Test:Suite.Other") as a test
# of its own, with the GUI tests' environment and more; a filter that matches none fails.
function(ventarion_test_of name program filter)
    add_test(NAME ${name} COMMAND ${program} --gtest_filter=${filter})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${VENTARION_GUI_ENV};${ARGN}"
        LABELS gui FAIL_REGULAR_EXPRESSION "Running 0 tests" TIMEOUT ${VENTARION_QUICK_TIMEOUT})
endfunction()

# The combo box's arrow and frame under each Qt style at the fan list's size; a style that is
# not installed is skipped.
add_executable(toolkit_qt_combo_box_style_test toolkit/qt/combo_box_style_test.cpp)
target_link_libraries(toolkit_qt_combo_box_style_test PRIVATE toolkit ventarion_qt_test_main)
ventarion_warnings(toolkit_qt_combo_box_style_test)
add_test(NAME toolkit_qt_combo_box_style_test COMMAND toolkit_qt_combo_box_style_test)
set_tests_properties(toolkit_qt_combo_box_style_test PROPERTIES ENVIRONMENT "${VENTARION_GUI_ENV}"
                     LABELS "gui;toolkit" TIMEOUT ${VENTARION_QUICK_TIMEOUT})
# A disabled box's text colour against the palettes' backgrounds: no window, no display.
ventarion_test_from(toolkit/qt/readable_text_test.cpp toolkit_qt_readable_text_test core toolkit)

# Where Enter goes, which keys copy on a button, a disabled box's menu, and how long a lent
# description holds.
add_executable(toolkit_qt_copy_enter_announce_test toolkit/qt/copy_enter_announce_test.cpp)
target_link_libraries(toolkit_qt_copy_enter_announce_test PRIVATE toolkit Qt6::Test
                      ventarion_qt_test_main)
ventarion_warnings(toolkit_qt_copy_enter_announce_test)
add_test(NAME toolkit_qt_copy_enter_announce_test COMMAND toolkit_qt_copy_enter_announce_test)
set_tests_properties(toolkit_qt_copy_enter_announce_test PROPERTIES
    ENVIRONMENT "${VENTARION_GUI_ENV}" LABELS "gui;toolkit" TIMEOUT ${VENTARION_QUICK_TIMEOUT})

# The program's window on Qt, by concern: a failure here with the toolkit's tests green is
# the window's.
foreach(concern layout rows presets menus)
    ventarion_test_from(shell/qt/frm_main_${concern}_test.cpp frm_main_${concern}_test
                        "gui;window" qt_window_driver)
endforeach()
# Entries and fan names from their first character also where fonts take 120 and 144 dpi,
# larger against the boxes.
foreach(dpi 120 144)
    ventarion_test_of(frm_main_first_character_at_${dpi}_dpi frm_main_presets_test
        FrmMainPresets.EntriesAndFanNamesShowFromTheirFirstCharacter QT_FONT_DPI=${dpi})
    set_tests_properties(frm_main_first_character_at_${dpi}_dpi PROPERTIES LABELS "gui;window")
endforeach()
# The controls' expected places, which the Windows window test reads as well.
target_compile_definitions(frm_main_layout_test PRIVATE
    VENTARION_LAYOUT_FILE="${CMAKE_CURRENT_SOURCE_DIR}/shell/frm_main_layout.json")

# What a person does at the window and sees there, driven on the offscreen platform, and the
# window with one row more in its table; the Windows build runs the same tests with its own
# driver.
ventarion_test_from(shell/frm_main_behaviour_test.cpp frm_main_behaviour_test gui
                    qt_window_driver)
ventarion_test_from(shell/frm_main_added_row_test.cpp frm_main_added_row_test gui
                    qt_window_driver)

# An unhandled failure's report: a program of its own, which the failure ends, with no test
# framework around it.
add_executable(unhandled_failure_test toolkit/qt/unhandled_failure_test.cpp)
target_link_libraries(unhandled_failure_test PRIVATE toolkit)
ventarion_warnings(unhandled_failure_test)
add_test(NAME unhandled_failure_test COMMAND unhandled_failure_test)
set_tests_properties(unhandled_failure_test PROPERTIES ENVIRONMENT "${VENTARION_GUI_ENV}"
                     LABELS gui TIMEOUT ${VENTARION_QUICK_TIMEOUT})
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
target_link_libraries(start_test PRIVATE qt_window_driver)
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
    # The separators read in the numeric settings' character set, whatever LC_CTYPE's is.
    add_executable(toolkit_regional_format_test toolkit/qt/regional_format_test.cpp)
    target_link_libraries(toolkit_regional_format_test PRIVATE toolkit GTest::gtest_main)
    ventarion_warnings(toolkit_regional_format_test)
    add_test(NAME toolkit_regional_format_test COMMAND toolkit_regional_format_test)
    set_tests_properties(toolkit_regional_format_test PROPERTIES
        ENVIRONMENT "${VENTARION_LOCPATH}" ${VENTARION_LOCALE_FIXTURE} LABELS "core;toolkit"
        TIMEOUT ${VENTARION_QUICK_TIMEOUT})
    add_test(NAME start_in_nb_NO_latin1 COMMAND start_test)
    set_tests_properties(start_in_nb_NO_latin1 PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=nb_NO.ISO-8859-1;LANG=nb_NO.ISO-8859-1;${VENTARION_LOCPATH}"
        ${VENTARION_LOCALE_FIXTURE} LABELS gui TIMEOUT ${VENTARION_QUICK_TIMEOUT})
endif()
# Qt's scaling still comes from its environment.
set_property(TEST start_in_de_CH APPEND PROPERTY ENVIRONMENT "QT_SCALE_FACTOR=1.5")

# The Qt window's layout, fonts and texts.
# Where neither the system nor Wine has Tahoma, the substitute's texts fit as well.
ventarion_test_of(frm_main_layout_without_tahoma frm_main_layout_test
    FrmMainLayout.PlacesControlsInTwips:FrmMainLayout.ShowsEveryTextWhole:FrmMainLayout.DrawsEveryBoxTextWhole
    VENTARION_TEST_WITHOUT_WINE_TAHOMA=1)

# They keep their proportions on high-DPI screens.
foreach(scale 1.25 1.5 2)
    string(REPLACE "." "_" name "frm_main_layout_at_${scale}")
    ventarion_test_of(${name} frm_main_layout_test
        FrmMainLayout.PlacesControlsInTwips:FrmMainLayout.ShowsEveryTextWhole:FrmMainLayout.DrawsEveryBoxTextWhole:FrmMainLayout.UsesTahoma:FrmMainLayout.IsFixedWithCloseBoxOnly:FrmMainLayout.OpensCentredOnTheScreen
        QT_SCALE_FACTOR=${scale})
endforeach()

# Every label's whole text, as it is drawn at 96 dpi, at Qt's scaling of 1.25 and 1.75, and
# with fonts at 120 and 168 dpi.
add_executable(labels_whole_test shell/qt/labels_whole_test.cpp)
target_link_libraries(labels_whole_test PRIVATE shell Qt6::Test ventarion_qt_test_main)
ventarion_warnings(labels_whole_test)
foreach(scale "" QT_SCALE_FACTOR=1.25 QT_SCALE_FACTOR=1.75 QT_FONT_DPI=120 QT_FONT_DPI=168)
    string(REGEX REPLACE "^QT_|=.*" "" kind "${scale}")
    string(REGEX REPLACE ".*=" "" value "${scale}")
    string(TOLOWER "labels_whole_${kind}_${value}" name)
    if(scale STREQUAL "")
        set(name labels_whole_at_96_dpi)
    endif()
    string(REPLACE "." "_" name "${name}")
    add_test(NAME ${name} COMMAND labels_whole_test)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${VENTARION_GUI_ENV};${scale}"
                         LABELS "gui;window" TIMEOUT ${VENTARION_QUICK_TIMEOUT})
endforeach()

# On a 640 x 480 screen, scaled to half its size, the window is larger than the screen: its
# frame opens at the screen's top-left corner.
ventarion_test_of(frm_main_on_a_small_screen frm_main_layout_test
    FrmMainLayout.OpensCentredOnTheScreen QT_SCALE_FACTOR=2
    QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/support/small_screen.json)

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
# Under each Qt style Debian offers, every control drawn whole and the result readable; a
# style whose package is missing shows as skipped.
foreach(style Fusion Windows Adwaita Adwaita-Dark gtk3-dark)
    ventarion_e2e_test(style_${style} styles.py ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}
                       ${style} ${CMAKE_CURRENT_BINARY_DIR}/styles)
endforeach()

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
# The title bar on such a compositor, which draws none for Wayland clients: a screenshot read
# back. Skipped where weston or XWayland is missing.
add_test(NAME wayland_title_bar
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/wayland/title_bar.py
                 $<TARGET_FILE:ventarion> ${CMAKE_CURRENT_BINARY_DIR}/wayland ${VENTARION_CAPTION})
set_tests_properties(wayland_title_bar PROPERTIES LABELS gui SKIP_RETURN_CODE 77
                     TIMEOUT ${VENTARION_TOOL_TIMEOUT} ${VENTARION_LOCALE_FIXTURE})
set_property(TEST wayland_title_bar APPEND PROPERTY ENVIRONMENT ${VENTARION_LOCPATH}
                                                        ${VENTARION_TEST_PYTHONPATH})

# The program reads the C library's format, so German settings must be known where they
# are not installed: the ones generated for the start tests.
set_tests_properties(wayland_window PROPERTIES
                     ENVIRONMENT "${VENTARION_LOCPATH}" ${VENTARION_LOCALE_FIXTURE})
# The display faults' script shares the test scripts' module as well.
set_property(TEST no_display APPEND PROPERTY ENVIRONMENT "${VENTARION_TEST_PYTHONPATH}")
