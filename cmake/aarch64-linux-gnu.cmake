# Cross-building the Linux programs for arm64 (aarch64) with Debian's
# g++-aarch64-linux-gnu. The programs are linked statically as on x86-64;
# the tests run under qemu-user's qemu-aarch64, the emulator below.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(DROVALIN_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${DROVALIN_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${DROVALIN_CROSS_TRIPLE}-g++)

# Where Debian's packages put the cross compiler: the target's root lies
# beside it, and so does GoogleTest's source package.
find_program(DROVALIN_CROSS_CXX ${CMAKE_CXX_COMPILER})
get_filename_component(DROVALIN_HOST_PREFIX "${DROVALIN_CROSS_CXX}" DIRECTORY)
get_filename_component(DROVALIN_HOST_PREFIX "${DROVALIN_HOST_PREFIX}" DIRECTORY)
set(DROVALIN_TARGET_ROOT ${DROVALIN_HOST_PREFIX}/${DROVALIN_CROSS_TRIPLE})

# Libraries, headers and packages come from the target's root only;
# programs from the build machine. pkg-config would offer the build
# machine's libraries: it finds none.
set(CMAKE_FIND_ROOT_PATH ${DROVALIN_TARGET_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "")
set(ENV{PKG_CONFIG_PATH} "")

# GoogleTest is built for the target from Debian's source package.
set(DROVALIN_GTEST_SOURCE ${DROVALIN_HOST_PREFIX}/src/googletest
    CACHE PATH "GoogleTest's sources, built for the target")

# qemu-aarch64 runs the test programs; the target's root gives it the
# dynamic loader and libraries of those linked dynamically. The programs
# the tests start run under it too (DROVALIN_EMULATOR in the tests).
find_program(DROVALIN_QEMU qemu-aarch64)
if(DROVALIN_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${DROVALIN_QEMU} -L ${DROVALIN_TARGET_ROOT})
endif()
