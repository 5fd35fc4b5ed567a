# The tree's own C++ sources: every .h and .cpp below the source root's folders, leaving out
# hidden folders and build trees: a folder named build or build-* (the presets' and the
# package's), and any folder with a CMakeCache.txt anywhere below it, such as the package
# build's copy of the sources. Paths are relative to the source root. Read when a test runs,
# so that a new file or folder is seen at once.
# Links to folders are not followed (a build tree's Wine prefix links to the root folder):
# the function keeps the policy that stands where it is defined.
cmake_policy(PUSH)
cmake_policy(SET CMP0009 NEW)
function(ventarion_source_files out source)
    file(GLOB entries LIST_DIRECTORIES true RELATIVE "${source}" "${source}/*")
    set(files)
    foreach(entry IN LISTS entries)
        if(NOT IS_DIRECTORY "${source}/${entry}" OR entry MATCHES "^(\\.|build$|build-)")
            continue()
        endif()
        file(GLOB_RECURSE caches "${source}/${entry}/CMakeCache.txt")
        if(NOT caches)
            file(GLOB_RECURSE found RELATIVE "${source}"
                 "${source}/${entry}/*.h" "${source}/${entry}/*.cpp")
            list(APPEND files ${found})
        endif()
    endforeach()
    list(SORT files)
    set(${out} ${files} PARENT_SCOPE)
endfunction()
cmake_policy(POP)
