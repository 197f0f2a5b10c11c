#include "platform/posix/errno_condition.h"

#include <cerrno>

namespace platform::posix {

Condition ConditionFromErrno(int error) {
  switch (error) {
    case ENOENT: return Condition::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return Condition::kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR: return Condition::kAccessDenied;
    case EBUSY:
    case ETXTBSY: return Condition::kSharingViolation;
    case EDEADLK:
    case ENOLCK: return Condition::kLockViolation;
    case EMFILE:
    case ENFILE: return Condition::kNoFreeHandle;
    case ENOSPC:
    case EDQUOT: return Condition::kDirectoryFull;
    case EROFS: return Condition::kWriteProtected;
    case ENXIO:
    case ENODEV: return Condition::kUnknownUnit;
    case EIO: return Condition::kHardwareFailure;
    default: return Condition::kUnknownReason;
  }
}

bool IsFullDisk(int error) {
  return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

}  // namespace platform::posix
