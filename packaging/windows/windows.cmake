# The Windows packages: a 64-bit NSIS installer, a ZIP that holds the program, and beside the
# ZIP an MSI of the same files (msi.cmake). The installer comes from the project's own NSIS
# template (NSIS.template.in beside this file): German only, with the upgrade rules and the
# uninstall entry that Windows expects. stage.cmake dates the staged files from the commit
# and signs them before CPack packs them.

set(CPACK_GENERATOR "NSIS;ZIP")
set(CPACK_PACKAGE_FILE_NAME "ventarion_${PROJECT_VERSION}_win64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "${VENTARION_NAME}")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "${VENTARION_NAME}")
list(PREPEND CPACK_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}")
# The program inside the installation folder, which the Start-menu entry starts.
cmake_path(APPEND CMAKE_INSTALL_BINDIR "ventarion${CMAKE_EXECUTABLE_SUFFIX}"
           OUTPUT_VARIABLE _program)
cmake_path(NORMAL_PATH _program)
string(REPLACE "/" "\\" CPACK_VENTARION_PROGRAM "${_program}")
set(CPACK_VENTARION_VERSION_TEXT "${VENTARION_VERSION_TEXT}")
# The program holds a mutex named after its application id while it runs; the installer and
# the uninstaller look for it.
set(CPACK_VENTARION_APP_ID "${VENTARION_APP_ID}")

set(CPACK_NSIS_EXECUTABLE "${CMAKE_CURRENT_LIST_DIR}/makensis-amd64")
set(CPACK_NSIS_DISPLAY_NAME "${VENTARION_NAME}")
set(CPACK_NSIS_PACKAGE_NAME "${VENTARION_NAME}")
get_target_property(_icons resources VENTARION_ICON_DIR)
set(CPACK_NSIS_MUI_ICON "${_icons}/ventarion.ico")
set(CPACK_NSIS_MUI_UNIICON "${_icons}/ventarion.ico")
set(CPACK_NSIS_URL_INFO_ABOUT "${VENTARION_HOMEPAGE}")
set(CPACK_NSIS_CONTACT "${VENTARION_EMAIL}")
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
set(CPACK_VENTARION_DESCRIPTION "${VENTARION_DESCRIPTION}")

set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/stage.cmake")
set(CPACK_VENTARION_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_VENTARION_STRIP "${CMAKE_STRIP}")

# Authenticode signatures, when a certificate is given: the program, the uninstaller (as the
# NSIS compiler writes it into the installer), the installer and the MSI.
set(VENTARION_SIGNING_CERTIFICATE "" CACHE FILEPATH
    "A PKCS#12 file with the key and certificate to sign the Windows packages with")
set(VENTARION_SIGNING_PASSWORD_FILE "" CACHE FILEPATH "A file holding that file's password")
# The signing command for one file, with the certificate's settings, for stage.cmake and the
# NSIS compiler; empty without a certificate.
set(CPACK_VENTARION_SIGN_SCRIPT "")
if(VENTARION_SIGNING_CERTIFICATE)
    find_program(VENTARION_OSSLSIGNCODE osslsigncode REQUIRED)
    set(CPACK_VENTARION_SIGN_SCRIPT "${CMAKE_CURRENT_BINARY_DIR}/sign-windows-file.sh")
    set(sign_script "${CMAKE_CURRENT_LIST_DIR}/sign.sh")
    file(CONFIGURE OUTPUT "${CPACK_VENTARION_SIGN_SCRIPT}" @ONLY CONTENT [[#!/bin/sh
exec sh '@sign_script@' '@VENTARION_SIGNING_CERTIFICATE@' \
    '@VENTARION_SIGNING_PASSWORD_FILE@' '@VENTARION_NAME@' '@VENTARION_HOMEPAGE@' "$1"
]])
endif()

# The program and its licence at the top of the ZIP.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)

# The licence from the build machine, copied into the build (CPack wants it at configure time)
# with Windows line ends: Notepad before Windows 10 1809 shows a text with bare LFs as one line.
set(VENTARION_LICENSE_TEXT "/usr/share/common-licenses/GPL-3" CACHE FILEPATH
    "The text of the GNU General Public License, version 3")
set(_licence "${CMAKE_CURRENT_BINARY_DIR}/COPYING.txt")
file(READ "${VENTARION_LICENSE_TEXT}" _licence_text)
string(REPLACE "\r\n" "\n" _licence_text "${_licence_text}")
file(CONFIGURE OUTPUT "${_licence}" CONTENT "${_licence_text}" @ONLY NEWLINE_STYLE CRLF)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${VENTARION_LICENSE_TEXT}")
install(FILES "${_licence}" DESTINATION .)
set(CPACK_RESOURCE_FILE_LICENSE "${_licence}")

# The MSI's custom actions (msi_actions.cpp), which msi.cmake puts into its Binary table: the
# refusal to change anything while the program runs, and the uninstall entry's size.
add_library(msi_actions MODULE "${CMAKE_CURRENT_LIST_DIR}/msi_actions.cpp")
target_compile_definitions(msi_actions PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN
                           VENTARION_APP_ID="${VENTARION_APP_ID}" VENTARION_NAME="${VENTARION_NAME}")
target_compile_options(msi_actions PRIVATE -fno-exceptions)
target_link_libraries(msi_actions PRIVATE msi)
target_link_options(msi_actions PRIVATE -static -static-libgcc -static-libstdc++)
set_target_properties(msi_actions PROPERTIES PREFIX ""
                      LIBRARY_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
ventarion_warnings(msi_actions)
set(CPACK_VENTARION_MSI_ACTIONS "${CMAKE_CURRENT_BINARY_DIR}/msi_actions.dll")
