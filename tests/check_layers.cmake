# Each layer includes only what is below it:
# - conversion/ and presets/ are plain C++: no Qt and no other folder of the tree;
# - toolkit/ knows nothing of shell/, conversion/ or presets/;
# - only shell/ itself and the tests include shell/.
#   cmake -DSOURCE=<source root> -P check_layers.cmake
include("${CMAKE_CURRENT_LIST_DIR}/source_files.cmake")
ventarion_source_files(files "${SOURCE}")

# The folder a quoted include names ("conversion/number_text.h": conversion), or nothing
# for a header beside the including file.
function(included_folder out name)
    string(REGEX REPLACE "^(\\./|\\.\\./)+" "" name "${name}")
    if(name MATCHES "^([^/]+)/")
        set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    else()
        set(${out} "" PARENT_SCOPE)
    endif()
endfunction()

set(faults)
foreach(file IN LISTS files)
    string(REGEX MATCH "^[^/]+" layer "${file}")
    file(STRINGS "${SOURCE}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
        if(line MATCHES "include[ \t]*<(Q[A-Za-z]*|Qt[A-Za-z]*/[^>]*)>")
            if(layer MATCHES "^(conversion|presets)$")
                list(APPEND faults "${file}: ${line}  (${layer}/ is plain C++, without Qt)")
            endif()
        elseif(line MATCHES "include[ \t]*\"([^\"]+)\"")
            included_folder(target "${CMAKE_MATCH_1}")
            if(target STREQUAL "" OR target STREQUAL layer)
                continue()
            endif()
            if(layer MATCHES "^(conversion|presets)$")
                list(APPEND faults "${file}: ${line}  (${layer}/ includes no other folder)")
            elseif(layer STREQUAL "toolkit" AND target MATCHES "^(shell|conversion|presets)$")
                list(APPEND faults "${file}: ${line}  (toolkit/ knows nothing of ${target}/)")
            elseif(target STREQUAL "shell" AND NOT layer STREQUAL "tests")
                list(APPEND faults "${file}: ${line}  (only shell/ and the tests include shell/)")
            endif()
        endif()
    endforeach()
endforeach()

list(LENGTH files count)
if(faults)
    list(JOIN faults "\n  " listed)
    message(FATAL_ERROR "includes that point up a layer or across it:\n  ${listed}")
endif()
message("${count} files: every include stays within its layer")
