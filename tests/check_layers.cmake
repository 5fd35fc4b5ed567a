# Each layer includes only what is below it:
# - conversion/ and presets/ are plain C++: no Qt and no other folder of the tree;
# - toolkit/ knows nothing of shell/, conversion/ or presets/;
# - only shell/ itself and the tests include shell/;
# - shell/ includes no Qt and no Windows header: it reaches the window toolkit through
#   toolkit/'s own headers only;
# - a folder of toolkit/ (the implementations toolkit/qt/ and toolkit/win32/, and
#   toolkit/startup_guards/, the guards of the Qt start that the Qt implementation builds in)
#   is reached only from within itself, from the implementation it serves and from the tests
#   of that implementation: not from toolkit/'s own headers, not from the other
#   implementation, not from tests/support/, and no test reaches both implementations;
# - toolkit/common/, the rules that both implementations follow, is plain C++: it includes no
#   Qt, no Windows header and no other header of toolkit/, and is reached from the folders of
#   toolkit/ and from the tests only.
#   cmake -DSOURCE=<source root> -P check_layers.cmake
include("${CMAKE_CURRENT_LIST_DIR}/source_files.cmake")
ventarion_source_files(files "${SOURCE}")

# The folder a quoted include names ("conversion/number_text.h": conversion), or nothing
# for a header beside the including file; and the folder of toolkit/ that it names
# ("toolkit/qt/native.h": qt), or nothing.
function(included_folder folder implementation name)
    string(REGEX REPLACE "^(\\./|\\.\\./)+" "" name "${name}")
    set(${folder} "" PARENT_SCOPE)
    set(${implementation} "" PARENT_SCOPE)
    if(name MATCHES "^([^/]+)/")
        set(${folder} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    endif()
    if(name MATCHES "^toolkit/([^/]+)/")
        set(${implementation} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    endif()
endfunction()

# The implementation that a folder of toolkit/ serves: itself, or for startup_guards/ the Qt one.
function(served_implementation out folder)
    if(folder STREQUAL "startup_guards")
        set(${out} qt PARENT_SCOPE)
    else()
        set(${out} "${folder}" PARENT_SCOPE)
    endif()
endfunction()

# The headers of the Windows API and of its system libraries that a window would use.
set(windows_header "^([Ww]indows|win[a-z]+|commctrl|commdlg|shellapi|shlobj|shlwapi|objbase|ole2|oleacc|oleauto|uxtheme|dwmapi|shellscalingapi|richedit|unknwn|tchar)\\.h$")

set(faults)
foreach(file IN LISTS files)
    string(REGEX MATCH "^[^/]+" layer "${file}")
    included_folder(_ own "${file}")
    set(reached)
    set(in_common OFF)
    if(file MATCHES "^toolkit/common/")
        set(in_common ON)
    endif()
    file(STRINGS "${SOURCE}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
        if(line MATCHES "include[ \t]*<(Q[A-Za-z]*|Qt[A-Za-z]*/[^>]*)>")
            if(layer MATCHES "^(conversion|presets|shell)$")
                list(APPEND faults "${file}: ${line}  (${layer}/ includes no Qt header)")
            elseif(in_common)
                list(APPEND faults "${file}: ${line}  (toolkit/common/ includes no Qt header)")
            endif()
        elseif(line MATCHES "include[ \t]*<([^>]+)>")
            set(header "${CMAKE_MATCH_1}")
            if(header MATCHES "${windows_header}" AND layer MATCHES "^(conversion|presets|shell)$")
                list(APPEND faults "${file}: ${line}  (${layer}/ includes no Windows header)")
            elseif(header MATCHES "${windows_header}" AND in_common)
                list(APPEND faults "${file}: ${line}  (toolkit/common/ includes no Windows header)")
            endif()
        elseif(line MATCHES "include[ \t]*\"([^\"]+)\"")
            included_folder(target implementation "${CMAKE_MATCH_1}")
            served_implementation(side "${implementation}")
            if(in_common AND target STREQUAL "toolkit" AND NOT implementation STREQUAL "common")
                list(APPEND faults "${file}: ${line}  (toolkit/common/ includes no other header "
                                   "of toolkit/)")
            endif()
            if(implementation STREQUAL "common")
                if(NOT own AND NOT layer STREQUAL "tests")
                    list(APPEND faults "${file}: ${line}  (toolkit/common/ is reached from the "
                                       "folders of toolkit/ and from the tests only)")
                endif()
            elseif(implementation AND NOT implementation STREQUAL own)
                if(layer STREQUAL "tests" AND NOT file MATCHES "^tests/support/")
                    list(APPEND reached ${side})
                elseif(own STREQUAL side)
                    # The implementation reaches the platform code it builds in.
                else()
                    list(APPEND faults "${file}: ${line}  (toolkit/${implementation}/ is reached "
                                       "only from itself and from its own tests)")
                endif()
            endif()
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
    list(REMOVE_DUPLICATES reached)
    list(LENGTH reached implementations)
    if(implementations GREATER 1)
        list(APPEND faults "${file}: reaches toolkit/qt/ and toolkit/win32/ (a test tests one)")
    endif()
endforeach()

list(LENGTH files count)
if(faults)
    list(JOIN faults "\n  " listed)
    message(FATAL_ERROR "includes that point up a layer or across it:\n  ${listed}")
endif()
message("${count} files: every include stays within its layer")
