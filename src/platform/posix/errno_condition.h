// The one place where a host errno becomes a condition of the seam.
#ifndef DROVALIN_PLATFORM_POSIX_ERRNO_CONDITION_H_
#define DROVALIN_PLATFORM_POSIX_ERRNO_CONDITION_H_

#include <string>

#include "platform/platform.h"

namespace platform::posix {

// `host_path` is the path the call was about, if any: a missing entry is a
// missing file when its folder is there, a missing folder otherwise.
Condition ConditionFromErrno(int error, const std::string& host_path = {});

// A write that stops for want of room is a short write, not a refusal.
bool IsFullDisk(int error);

}  // namespace platform::posix

#endif  // DROVALIN_PLATFORM_POSIX_ERRNO_CONDITION_H_
