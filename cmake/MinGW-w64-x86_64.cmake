# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 toolchain
# (g++-mingw-w64-x86-64, posix thread model: Qt needs std::thread and std::mutex). Used for the
# Windows programs and for the static libjpeg-turbo and Qt they link.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LUMIVANE_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LUMIVANE_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LUMIVANE_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${LUMIVANE_MINGW}-windres)
set(CMAKE_STRIP ${LUMIVANE_MINGW}-strip)

# Headers and libraries come from the target's own folders only; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${LUMIVANE_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
