# The tree's C++ sources are formatted as .clang-format says. The tree is written so that
# clang-format 14 (Debian 12) and 19 (Debian 13) agree on it: where they format a construct
# differently (a C struct's empty braces, "struct stat folder {};"), the tree writes one that
# both leave alone ("struct stat folder = {};").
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
execute_process(COMMAND "${CLANG_FORMAT}" --version OUTPUT_VARIABLE version
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${version} would change the files above (of ${count} checked)")
endif()
message("${count} files formatted, as ${version} has it")
