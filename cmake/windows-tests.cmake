# The Windows build's tests, run on this machine under wine (the toolchain
# file's emulator): the unit tests with the seam's contract, whole runs of
# drovalin.exe and drovalin-check.exe, redirected and on a pseudo-terminal.
# The wine prefix is made first, once, so that tests started together do
# not all make it.
add_test(NAME windows.WinePrefix
         COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} cmd /c exit)
set_tests_properties(windows.WinePrefix PROPERTIES FIXTURES_SETUP wine)

gtest_discover_tests(unit_tests DISCOVERY_TIMEOUT 120 DISCOVERY_MODE PRE_TEST
                     PROPERTIES FIXTURES_REQUIRED wine)

set(DROVALIN_WINE_TEST_ENVIRONMENT
    "WINE=${DROVALIN_WINE};${DROVALIN_WINE_ENVIRONMENT}"
    "DROVALIN_EXE=$<TARGET_FILE:drovalin>"
    "DROVALIN_CHECK_EXE=$<TARGET_FILE:drovalin-check>")

foreach(script sample-runs screen-run)
  add_test(NAME windows.${script}
           COMMAND ${CMAKE_SOURCE_DIR}/tests/windows/${script}
                   $<TARGET_FILE:drovalin> ${CMAKE_SOURCE_DIR})
  set_tests_properties(windows.${script} PROPERTIES
                       FIXTURES_REQUIRED wine
                       ENVIRONMENT "${DROVALIN_WINE_TEST_ENVIRONMENT}")
endforeach()

# The zip's batch example, as the zip holds it (made in zip/ by
# cmake/windows-zip.cmake).
add_test(NAME windows.batch-example
         COMMAND ${CMAKE_SOURCE_DIR}/tests/windows/batch-example
                 ${CMAKE_BINARY_DIR}/zip ${CMAKE_SOURCE_DIR})
set_tests_properties(windows.batch-example PROPERTIES
                     FIXTURES_REQUIRED wine
                     ENVIRONMENT "${DROVALIN_WINE_TEST_ENVIRONMENT}")

# The faults a Windows machine has, tried for real: the table runs the
# programs with the other program a fault needs (fault_helper.exe), on a
# drive mapped onto a tiny file system, as a user whom read-only files bind.
add_executable(fault_helper tests/windows/fault_helper.cpp)
target_link_options(fault_helper PRIVATE -municode)
add_test(NAME windows.fault-table
         COMMAND ${CMAKE_SOURCE_DIR}/tests/windows/fault-table
                 $<TARGET_FILE:fault_helper> ${CMAKE_SOURCE_DIR})
set_tests_properties(windows.fault-table PROPERTIES
                     ENVIRONMENT "${DROVALIN_WINE_TEST_ENVIRONMENT}")

# The seam's contract over Win32 again, as a user other than root, as Windows
# users run the program.
add_test(NAME windows.ContractAsNobody
         COMMAND ${CMAKE_SOURCE_DIR}/tests/windows/as-nobody
                 $<TARGET_FILE:unit_tests> --gtest_filter=PlatformContract/Win32.*)
set_tests_properties(windows.ContractAsNobody PROPERTIES
                     ENVIRONMENT "${DROVALIN_WINE_TEST_ENVIRONMENT}")

# The tests that start the Windows programs from Linux (tests/windows/) are
# a project of their own, built with this machine's compiler, GoogleTest and
# libvterm as the Linux build finds them; each suite is a test here.
include(ExternalProject)
ExternalProject_Add(wine_tests
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/tests/windows
  BINARY_DIR ${CMAKE_BINARY_DIR}/wine-tests
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=RelWithDebInfo
             -DDROVALIN_SOURCE_DIR=${CMAKE_SOURCE_DIR}
             -DDROVALIN_WERROR=${DROVALIN_WERROR}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${CMAKE_BINARY_DIR}/wine-tests/wine_tests)
foreach(suite WineEndToEndTest WineCheckTest WineScreenTest)
  add_test(NAME windows.${suite}
           COMMAND ${CMAKE_BINARY_DIR}/wine-tests/wine_tests
                   --gtest_filter=${suite}.*)
  set_tests_properties(windows.${suite} PROPERTIES
                       FIXTURES_REQUIRED wine
                       ENVIRONMENT "${DROVALIN_WINE_TEST_ENVIRONMENT}")
endforeach()
