#include "platform/posix/errno_condition.h"

#include <cerrno>

namespace platform::posix {

Condition ConditionFromErrno(int error, ErrnoContext context) {
  if (context.data && IsFullDisk(error)) return Condition::kDiskFull;
  switch (error) {
    case ENOENT:
      if (context.unit) return Condition::kUnknownUnit;
      return context.folder_exists ? Condition::kFileNotFound
                                   : Condition::kPathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return Condition::kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
      return Condition::kAccessDenied;
    case EBUSY:
    case ETXTBSY:
      return Condition::kSharingViolation;
    case EDEADLK:
    case ENOLCK:
      return Condition::kLockViolation;
    case EMFILE:
    case ENFILE:
      return Condition::kNoFreeHandle;
    case ENOSPC:  // no data under way: a creation
    case EDQUOT:
    case EMLINK:
      return Condition::kDirectoryFull;
    case EROFS:
      return Condition::kWriteProtected;
    case ENXIO:
    case ENODEV:
      return Condition::kUnknownUnit;
    case ENOMEDIUM:
      return Condition::kNotReady;
    case EMEDIUMTYPE:
      return Condition::kMediaUnrecognised;
    case EIO:
      return Condition::kHardwareFailure;
    default:
      return Condition::kUnknownReason;
  }
}

bool IsFullDisk(int error) {
  return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

}  // namespace platform::posix
