// The one place where a host errno becomes a condition of the seam.
#ifndef DROVALIN_PLATFORM_POSIX_ERRNO_CONDITION_H_
#define DROVALIN_PLATFORM_POSIX_ERRNO_CONDITION_H_

#include "platform/platform.h"

namespace platform::posix {

Condition ConditionFromErrno(int error);

// A write that stops for want of room is a short write, not a refusal.
bool IsFullDisk(int error);

}  // namespace platform::posix

#endif  // DROVALIN_PLATFORM_POSIX_ERRNO_CONDITION_H_
