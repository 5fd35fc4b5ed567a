# The tree's own C++ sources: every .h and .cpp below the source root's folders, leaving out
# hidden folders and build trees: a folder named build or build-* (the presets' and the
# package's), and any folder with a CMakeCache.txt anywhere below it, such as the package
# build's copy of the sources. Paths are relative to the source root. Read when a test runs,
# so that a new file or folder is seen at once.
function(ventarion_source_files out source)
    file(GLOB_RECURSE caches RELATIVE "${source}" "${source}/CMakeCache.txt")
    set(build_trees)
    foreach(cache IN LISTS caches)
        string(REGEX REPLACE "/.*" "" top "${cache}")
        list(APPEND build_trees "${top}")
    endforeach()
    file(GLOB entries LIST_DIRECTORIES true RELATIVE "${source}" "${source}/*")
    set(files)
    foreach(entry IN LISTS entries)
        list(FIND build_trees "${entry}" build_tree)
        if(IS_DIRECTORY "${source}/${entry}" AND NOT entry MATCHES "^(\\.|build$|build-)"
           AND build_tree EQUAL -1)
            file(GLOB_RECURSE found RELATIVE "${source}"
                 "${source}/${entry}/*.h" "${source}/${entry}/*.cpp")
            list(APPEND files ${found})
        endif()
    endforeach()
    list(SORT files)
    set(${out} ${files} PARENT_SCOPE)
endfunction()
