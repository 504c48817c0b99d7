# Cross-building for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix: the
# posix thread model, so std::thread and std::mutex work).
# Libraries are looked for only in the mingw sysroot and in the prefixes named by
# VORNAK_WINDOWS_PREFIXES (a list, or the environment variable of that name), never among
# the build machine's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VORNAK_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VORNAK_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VORNAK_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VORNAK_MINGW}-windres)

if(NOT VORNAK_WINDOWS_PREFIXES AND DEFINED ENV{VORNAK_WINDOWS_PREFIXES})
  set(VORNAK_WINDOWS_PREFIXES "$ENV{VORNAK_WINDOWS_PREFIXES}")
endif()
# Try-compile projects see the same prefixes.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VORNAK_WINDOWS_PREFIXES)

set(CMAKE_FIND_ROOT_PATH /usr/${VORNAK_MINGW} ${VORNAK_WINDOWS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
