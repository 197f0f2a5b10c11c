# Cross-building the Linux programs for arm64 (aarch64) with Debian's
# g++-aarch64-linux-gnu. The programs are linked statically as on x86-64;
# the tests run under qemu-user's qemu-aarch64, the emulator below.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(DROVALIN_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${DROVALIN_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${DROVALIN_CROSS_TRIPLE}-g++)

include(${CMAKE_CURRENT_LIST_DIR}/cross-target.cmake)

# qemu-aarch64 runs the test programs; the target's root gives it the
# dynamic loader and libraries of those linked dynamically. The programs
# the tests start run under it too (DROVALIN_EMULATOR in the tests).
find_program(DROVALIN_QEMU qemu-aarch64)
if(DROVALIN_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${DROVALIN_QEMU} -L ${DROVALIN_TARGET_ROOT})
endif()
