# The tree's C++ sources are formatted as .clang-format says.
#   cmake -DCLANG_FORMAT=... -DSOURCE=<source root> -P check_format.cmake
if(NOT CLANG_FORMAT)
    message("clang-format not found: skipped")
    return()
endif()
include("${CMAKE_CURRENT_LIST_DIR}/source_files.cmake")
ventarion_source_files(files "${SOURCE}")
execute_process(COMMAND "${CLANG_FORMAT}" --dry-run -Werror ${files}
                WORKING_DIRECTORY "${SOURCE}" RESULT_VARIABLE status)
list(LENGTH files count)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "clang-format would change the files above (of ${count} checked)")
endif()
message("${count} files formatted")
