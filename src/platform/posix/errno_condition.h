// The one place where a host errno becomes a condition of the seam. Pure: it
// looks at nothing but its arguments.
#ifndef DROVALIN_PLATFORM_POSIX_ERRNO_CONDITION_H_
#define DROVALIN_PLATFORM_POSIX_ERRNO_CONDITION_H_

#include "platform/platform.h"

namespace platform::posix {

// What the refused call was about, as far as it changes the answer.
struct ErrnoContext {
  // For a call that names a path: whether the folder that would hold it is
  // there. A missing entry is then a missing file, otherwise a missing
  // folder.
  bool folder_exists = true;
  // The call handed data to a file (a write, a close): room running out is a
  // full disk. Elsewhere (a creation) it is a full directory.
  bool data = false;
  // The call opened the node of a device name's unit: no node is a unit
  // that is not there.
  bool unit = false;
};

Condition ConditionFromErrno(int error, ErrnoContext context = {});

// Room ran out: the file system or the quota is full, or the file-size limit
// is reached. A write that meets it is a short write, not a refusal.
bool IsFullDisk(int error);

}  // namespace platform::posix

#endif  // DROVALIN_PLATFORM_POSIX_ERRNO_CONDITION_H_
