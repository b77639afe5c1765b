# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 compilers, in their POSIX
# threads flavour (std::thread and std::mutex, which OpenAL Soft needs).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(BRAMBLEWARD_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BRAMBLEWARD_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BRAMBLEWARD_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${BRAMBLEWARD_MINGW}-windres)
# Libraries, headers and CMake packages are searched among MinGW's own and in the roots given
# (-DCMAKE_FIND_ROOT_PATH=...: the libraries built for Windows), never among the machine's.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${BRAMBLEWARD_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
