# Run by CPack for each Windows package (CPACK_PRE_BUILD_SCRIPTS) once it has installed the
# files into its staging folder, before it packs them: every time stamp becomes the commit's
# (SOURCE_DATE_EPOCH), the programs are signed when a certificate is given, and beside the
# ZIP the MSI is built from the same files (msi.cmake). So the ZIP, the installer and the MSI
# hold the same bytes, and two clones of one commit give the same packages.

# The commit's time, unless the caller gave one; the NSIS compiler and the signing script
# that it runs inherit it.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git -C "${CPACK_VENTARION_SOURCE_DIR}" log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
        message(FATAL_ERROR "no git history to date the packages from: set SOURCE_DATE_EPOCH")
    endif()
    set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()

function(ventarion_run what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${what} failed (status ${status}):\n${out}")
    endif()
endfunction()

set(staging "${CPACK_TEMPORARY_DIRECTORY}")
# CPack strips before this script runs, when the time stamp may not yet be the commit's:
# stripping again writes the PE header's time stamp and checksum from SOURCE_DATE_EPOCH.
file(GLOB programs "${staging}/*.exe")
foreach(program IN LISTS programs)
    ventarion_run("stripping ${program}" "${CPACK_VENTARION_STRIP}" "${program}")
    if(CPACK_VENTARION_SIGN_SCRIPT)
        ventarion_run("signing ${program}" sh "${CPACK_VENTARION_SIGN_SCRIPT}" "${program}")
    endif()
endforeach()

file(GLOB_RECURSE files LIST_DIRECTORIES true "${staging}/*")
ventarion_run("dating the files" touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" ${files})

if(CPACK_GENERATOR STREQUAL "ZIP")
    include("${CMAKE_CURRENT_LIST_DIR}/msi.cmake")
endif()
