#include "platform/posix/errno_condition.h"

#include <sys/stat.h>

#include <cerrno>

namespace platform::posix {

namespace {

// Looks at the disk: whether the folder that would hold `host_path` is there.
bool FolderOfExists(const std::string& host_path) {
  const std::size_t slash = host_path.rfind('/');
  if (slash == std::string::npos) return true;
  const std::string folder = slash == 0 ? "/" : host_path.substr(0, slash);
  struct stat st;
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

Condition ConditionFromErrno(int error, const std::string& host_path) {
  switch (error) {
    case ENOENT:
      return FolderOfExists(host_path) ? Condition::kFileNotFound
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
    case ENOSPC:  // only where no write is under way: a creation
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
