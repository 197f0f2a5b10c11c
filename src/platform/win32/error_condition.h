// Win32 error numbers as the seam's conditions: the one place where the
// host's refusals are told apart. Errors 2 to 33 are DOS's own numbers and
// mean what they meant there; the later ones are sorted into the same
// conditions.
#ifndef DROVALIN_PLATFORM_WIN32_ERROR_CONDITION_H_
#define DROVALIN_PLATFORM_WIN32_ERROR_CONDITION_H_

#include <cstdint>

#include "platform/platform.h"

namespace platform::win32 {

struct ErrorContext {
  // Bytes were under way (a write, a close): a full disk is kDiskFull, where
  // for a creation it is a directory that cannot take the entry.
  bool data = false;
  // A device was opened by its own name: one that is not there is a unit
  // that does not exist.
  bool device = false;
};

Condition ConditionFromError(std::uint32_t error, ErrorContext context = {});

// The condition of the calling thread's last error, for a call that failed:
// one that left no error is still refused, for a reason the host does not
// tell (kUnknownReason).
Condition LastErrorCondition(ErrorContext context = {});

// ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL and their kin: a write that meets
// one of them came up short.
bool IsFullDisk(std::uint32_t error);

}  // namespace platform::win32

#endif  // DROVALIN_PLATFORM_WIN32_ERROR_CONDITION_H_
