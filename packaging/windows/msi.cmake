# The MSI of the staged files (ventarion.wxs.in), beside the other packages; included by
# stage.cmake once the files are dated and signed.
#
# MSI compares the first three fields of a version only, and this project's releases differ
# in the fourth: MAJOR.MINOR.PATCH.TWEAK is written MAJOR.MINOR.(PATCH * 1000 + TWEAK), so
# that 1.2.0.1 is 1.2.1 and 1.2.0.2 is 1.2.2, each a major upgrade of the one before.
string(REGEX MATCH "^([0-9]+)\\.([0-9]+)\\.([0-9]+)\\.([0-9]+)$" whole "${CPACK_PACKAGE_VERSION}")
if(NOT whole OR CMAKE_MATCH_1 GREATER 255 OR CMAKE_MATCH_2 GREATER 255 OR CMAKE_MATCH_3 GREATER 64
   OR CMAKE_MATCH_4 GREATER 999)
    message(FATAL_ERROR "the version ${CPACK_PACKAGE_VERSION} has no MSI version: "
            "at most 255.255.64.999")
endif()
math(EXPR build "${CMAKE_MATCH_3} * 1000 + ${CMAKE_MATCH_4}")
set(msi_version "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${build}")

# One UpgradeCode for every release, and one GUID for each component (the same file in the
# same folder); each version its own product code, and each package, by its files, its own
# package code, both derived so that a rebuild gives the same.
set(upgrade_code "51E84298-04D2-4C94-854B-D16DFA2A5FB5")
set(program_component "5BDDEFA6-58BB-4F02-9667-53465E54F34B")
set(licence_component "AC728E43-C44C-4A71-8498-318DADBE5FDE")
string(UUID product_code NAMESPACE "${upgrade_code}" NAME "product ${CPACK_PACKAGE_VERSION}"
       TYPE SHA1 UPPER)
set(name "${CPACK_NSIS_PACKAGE_NAME}")
set(vendor "${CPACK_PACKAGE_VENDOR}")
set(version "${CPACK_PACKAGE_VERSION}")
set(version_text "${CPACK_VENTARION_VERSION_TEXT}")
set(description "${CPACK_VENTARION_DESCRIPTION}")
set(homepage "${CPACK_NSIS_URL_INFO_ABOUT}")
set(email "${CPACK_NSIS_CONTACT}")
set(install_folder "${CPACK_PACKAGE_INSTALL_DIRECTORY}")
set(program "${CPACK_VENTARION_PROGRAM}")
# What the installed files take, in KiB, for the uninstall entry.
set(installed_bytes 0)
foreach(file "${program}" COPYING.txt)
    file(SIZE "${staging}/${file}" size)
    math(EXPR installed_bytes "${installed_bytes} + ${size}")
endforeach()
math(EXPR installed_kib "(${installed_bytes} + 1023) / 1024")
file(READ "${CMAKE_CURRENT_LIST_DIR}/ventarion.wxs.in" wxs)
string(CONFIGURE "${wxs}" wxs @ONLY)
set(msi_dir "${CPACK_TOPLEVEL_DIRECTORY}/msi")
file(REMOVE_RECURSE "${msi_dir}")
file(MAKE_DIRECTORY "${msi_dir}")
file(WRITE "${msi_dir}/ventarion.wxs" "${wxs}")
# wixl takes its sources by names relative to the folder it runs in.
file(COPY "${staging}/${program}" "${staging}/COPYING.txt" "${CPACK_NSIS_MUI_ICON}"
     "${CPACK_VENTARION_MSI_ACTIONS}" DESTINATION "${msi_dir}")
# Stripped, which also writes its header's time stamp from SOURCE_DATE_EPOCH.
ventarion_run("stripping the MSI's actions" "${CPACK_VENTARION_STRIP}"
              "${msi_dir}/msi_actions.dll")
file(SHA256 "${msi_dir}/ventarion.wxs" contents)
foreach(file "${program}" COPYING.txt ventarion.ico msi_actions.dll)
    file(SHA256 "${msi_dir}/${file}" sum)
    string(APPEND contents " ${sum}")
endforeach()
string(UUID package_code NAMESPACE "${upgrade_code}" NAME "package ${contents}" TYPE SHA1 UPPER)

# wixl and msibuild write the time of the day into the summary information: faketime
# freezes it at the commit's.
string(TIMESTAMP frozen "%Y-%m-%d %H:%M:%S" UTC)
set(msi "${msi_dir}/${CPACK_PACKAGE_FILE_NAME}.msi")
set(ENV{TZ} UTC)
ventarion_run("wixl" ${CMAKE_COMMAND} -E chdir "${msi_dir}"
              faketime -f "${frozen}" wixl -a x64 -o "${msi}" "${msi_dir}/ventarion.wxs")
# Not through ventarion_run: its arguments would split the template "x64;1031" in two.
execute_process(COMMAND faketime -f "${frozen}" msibuild "${msi}" -s "${name}" "${vendor}"
                        "x64;1031" "{${package_code}}"
                RESULT_VARIABLE status ERROR_VARIABLE out)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "msibuild failed (status ${status}):\n${out}")
endif()
if(CPACK_VENTARION_SIGN_SCRIPT)
    ventarion_run("signing the MSI" sh "${CPACK_VENTARION_SIGN_SCRIPT}" "${msi}")
endif()
file(COPY "${msi}" DESTINATION "${CPACK_PACKAGE_DIRECTORY}")
message(STATUS "MSI ${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.msi "
               "(version ${msi_version})")
