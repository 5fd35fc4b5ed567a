# The source-tree checks read the tree's own sources and nothing of a build tree's: a small
# tree under WORK with a build folder of each kind the checks meet.
#   cmake -DWORK=<folder> -P check_source_files.cmake
include("${CMAKE_CURRENT_LIST_DIR}/source_files.cmake")
file(REMOVE_RECURSE "${WORK}")
# A file of the tree, or of a build tree (the trees' caches are given as well).
set(own shell/frm_main.cpp shell/frm_main.h toolkit/qt/deep/widget.h buildings/plan.cpp
        builder/tool.h)
set(foreign
    # The presets' and the Windows build's folders, even before their first configure.
    build/CMakeFiles/CompilerIdCXX/CMakeCXXCompilerId.cpp build-asan/gen/moc.cpp
    build-windows/tests/x.h
    # The package build: its cache two levels down, beside a copy of the sources.
    deb-out/ventarion-1.0/obj-x86_64-linux-gnu/CMakeCache.txt deb-out/ventarion-1.0/shell/frm_main.cpp
    # A build folder of any name, cache at its top.
    out/CMakeCache.txt out/generated.cpp
    # Hidden folders.
    .git/hooks/sample.cpp .cache/clangd/index.h)
foreach(file IN LISTS own foreign)
    file(WRITE "${WORK}/${file}" "")
endforeach()
# A link to a folder outside the tree, as a Wine prefix's drive links to the root folder.
file(REMOVE_RECURSE "${WORK}-outside")
file(WRITE "${WORK}-outside/elsewhere.cpp" "")
file(CREATE_LINK "${WORK}-outside" "${WORK}/toolkit/drive" SYMBOLIC)
file(MAKE_DIRECTORY "${WORK}/build-windows/wine/dosdevices")
file(CREATE_LINK "${WORK}-outside" "${WORK}/build-windows/wine/dosdevices/z:" SYMBOLIC)
ventarion_source_files(seen "${WORK}")
set(expected ${own})
list(SORT expected)
if(NOT seen STREQUAL expected)
    message(FATAL_ERROR "expected the tree's own sources\n  ${expected}\nsaw\n  ${seen}")
endif()
message(STATUS "${WORK}: read ${seen}")
