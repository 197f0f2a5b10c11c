# Cross-building drovalin.exe for 64-bit Windows on Linux with Debian's
# mingw-w64: the -posix compilers, whose C++ runtime has std::thread and
# std::mutex. The tests run under wine, the emulator below.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(DROVALIN_CROSS_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${DROVALIN_CROSS_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DROVALIN_CROSS_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${DROVALIN_CROSS_TRIPLE}-windres)

include(${CMAKE_CURRENT_LIST_DIR}/cross-target.cmake)

# wine runs the test programs, in a prefix of the build folder's own,
# without its diagnostics, and without the helpers that would add menu
# entries to the user's desktop or offer to install Mono and Gecko. Debian
# keeps wine64 in lib/wine, off the search path. wine spells the names of
# files, and what the console draws, in the charset of the locale it runs
# in: the tests have it UTF-8, whatever locale (or none) started them.
find_program(DROVALIN_WINE NAMES wine64 wine
             HINTS ${DROVALIN_HOST_PREFIX}/lib/wine)
set(DROVALIN_WINE_ENVIRONMENT
    LC_ALL=C.UTF-8 WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all
    WINEDLLOVERRIDES=winemenubuilder.exe,mscoree,mshtml=d)
# The test programs run through tests/windows/wine-run, which starts one
# again when wine itself could not.
if(DROVALIN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${CMAKE_COMMAND} -E env ${DROVALIN_WINE_ENVIRONMENT} WINE=${DROVALIN_WINE}
      ${CMAKE_CURRENT_LIST_DIR}/../tests/windows/wine-run)
endif()
