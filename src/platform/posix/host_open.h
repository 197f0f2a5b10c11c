// The one way the program opens a host path: the descriptor is never
// inherited by another program and never makes a terminal the controlling
// one, and an open interrupted by a signal is tried again (host_call.h).
#ifndef DROVALIN_PLATFORM_POSIX_HOST_OPEN_H_
#define DROVALIN_PLATFORM_POSIX_HOST_OPEN_H_

#include <sys/types.h>

#include "platform/platform.h"

namespace platform::posix {

// open(2) with `flags` and the base flags (O_CLOEXEC, O_NOCTTY); -1 with
// errno set when it fails.
int OpenHost(const char* path, int flags, mode_t mode = 0);

// A device node, without waiting for a modem's carrier; reads and writes then
// wait as usual.
int OpenDeviceNode(const char* node, Access access);

}  // namespace platform::posix

#endif  // DROVALIN_PLATFORM_POSIX_HOST_OPEN_H_
