# The tree's own C++ sources: every .h and .cpp below the source root's folders, leaving out
# hidden folders and build trees (a folder that holds a CMakeCache.txt). Paths are relative
# to the source root. Read when a test runs, so that a new file or folder is seen at once.
function(ventarion_source_files out source)
    file(GLOB entries LIST_DIRECTORIES true RELATIVE "${source}" "${source}/*")
    set(files)
    foreach(entry IN LISTS entries)
        if(IS_DIRECTORY "${source}/${entry}" AND NOT entry MATCHES "^\\."
           AND NOT EXISTS "${source}/${entry}/CMakeCache.txt")
            file(GLOB_RECURSE found RELATIVE "${source}"
                 "${source}/${entry}/*.h" "${source}/${entry}/*.cpp")
            list(APPEND files ${found})
        endif()
    endforeach()
    list(SORT files)
    set(${out} ${files} PARENT_SCOPE)
endfunction()
