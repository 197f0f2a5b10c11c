// The platform of the machine the program runs on, chosen when the program
// is built: the POSIX host on Linux, the Win32 host on Windows. The
// programs' entry points make theirs here and name no host of their own.
#ifndef DROVALIN_PLATFORM_HOST_PLATFORM_H_
#define DROVALIN_PLATFORM_HOST_PLATFORM_H_

#include <memory>

#include "platform/platform.h"

namespace platform {

// The host platform of this process; `argc` and `argv` are main's, from
// which a host that hands over arguments makes the command tail.
std::unique_ptr<Platform> MakeHostPlatform(int argc, const char* const* argv);

}  // namespace platform

#endif  // DROVALIN_PLATFORM_HOST_PLATFORM_H_
