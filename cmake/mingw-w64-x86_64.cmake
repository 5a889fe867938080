# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (the POSIX thread model,
# which std::thread and friends need) and runs what the build and the tests start
# under Wine. Everything links statically: one .exe that needs no DLLs beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_konverze_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_konverze_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_konverze_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_konverze_mingw}-windres)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Programs built here (the template writer, the generator, the tests) run under
# Wine, at build time and in ctest alike. (Debian's wine runs wine64 when there is
# no 32-bit Wine.) Paths of the build tree that the tests are given stay host paths:
# under Wine they name the same files on drive Z:, the current drive of every test.
find_program(KONVERZE_WINE NAMES wine wine64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KONVERZE_WINE})

# Libraries and headers come from the MinGW tree, programs from the host. A package
# built with this file elsewhere (GoogleTest) is named by its <Package>_DIR.
set(CMAKE_FIND_ROOT_PATH /usr/${_konverze_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
