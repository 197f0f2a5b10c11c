# What every cross build's toolchain file shares, once it has set
# DROVALIN_CROSS_TRIPLE and CMAKE_CXX_COMPILER: where Debian's packages put
# the cross compiler, the target's root beside it (DROVALIN_HOST_PREFIX,
# DROVALIN_TARGET_ROOT), that libraries, headers and packages come from
# that root only and programs from the build machine, and GoogleTest's
# sources, built for the target.
find_program(DROVALIN_CROSS_CXX ${CMAKE_CXX_COMPILER})
get_filename_component(DROVALIN_HOST_PREFIX "${DROVALIN_CROSS_CXX}" DIRECTORY)
get_filename_component(DROVALIN_HOST_PREFIX "${DROVALIN_HOST_PREFIX}" DIRECTORY)
set(DROVALIN_TARGET_ROOT ${DROVALIN_HOST_PREFIX}/${DROVALIN_CROSS_TRIPLE})

# pkg-config would offer the build machine's libraries: it finds none.
set(CMAKE_FIND_ROOT_PATH ${DROVALIN_TARGET_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "")
set(ENV{PKG_CONFIG_PATH} "")

set(DROVALIN_GTEST_SOURCE ${DROVALIN_HOST_PREFIX}/src/googletest
    CACHE PATH "GoogleTest's sources, built for the target")
