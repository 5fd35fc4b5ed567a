# 64-bit Windows through MinGW-w64. The plain x86_64-w64-mingw32-g++ is the win32-threads
# variant, which lacks std::thread; name the posix-threads compilers.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(VENTARION_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VENTARION_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VENTARION_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VENTARION_MINGW_TRIPLE}-windres)

# Libraries, headers and packages for Windows only; programs from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${VENTARION_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No libstdc++, libgcc or winpthread DLL beside the program.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
