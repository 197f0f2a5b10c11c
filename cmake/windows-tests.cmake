# The Windows build's tests, run on this machine under wine (the toolchain
# file's emulator): the unit tests, and whole runs of drovalin.exe. The wine
# prefix is made first, once, so that tests started together do not all
# make it.
add_test(NAME windows.WinePrefix
         COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} cmd /c exit)
set_tests_properties(windows.WinePrefix PROPERTIES FIXTURES_SETUP wine)

gtest_discover_tests(unit_tests DISCOVERY_TIMEOUT 120 DISCOVERY_MODE PRE_TEST
                     PROPERTIES FIXTURES_REQUIRED wine)

foreach(script sample-runs screen-run)
  add_test(NAME windows.${script}
           COMMAND ${CMAKE_SOURCE_DIR}/tests/windows/${script}
                   $<TARGET_FILE:drovalin> ${CMAKE_SOURCE_DIR})
  set_tests_properties(windows.${script} PROPERTIES
                       FIXTURES_REQUIRED wine
                       ENVIRONMENT "WINE=${DROVALIN_WINE};${DROVALIN_WINE_ENVIRONMENT}")
endforeach()
