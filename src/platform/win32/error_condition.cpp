/*
 * Sorts a Win32 error number into a Condition in two steps: the full-disk numbers are picked out
 * first, then a switch handles the rest. The caller's context changes the answer in just two
 * places, the full disk and the name that is not found; elsewhere the number alone decides.
 * LastErrorCondition feeds the calling thread's last error through the same mapping, for use right
 * after a call that failed. Nothing is stored here, so equal arguments give equal answers.
 */
#include "platform/win32/error_condition.h"

#include "platform/win32/windows_api.h"

namespace platform::win32 {

namespace {

// A user's disk quota used up; mingw-w64's headers do not name it.
constexpr std::uint32_t kDiskQuotaExceeded = 1295;

}  // namespace

Condition ConditionFromError(std::uint32_t error, ErrorContext context) {
  // Tested ahead of the switch, which has no case for these numbers: without this step they would
  // fall to the default and come out as kUnknownReason. ERROR_DISK_FULL with data set gives
  // kDiskFull, without it kDirectoryFull.
  if (IsFullDisk(error)) {
    return context.data ? Condition::kDiskFull : Condition::kDirectoryFull;
  }
  switch (error) {
    case ERROR_SUCCESS:
      return Condition::kOk;
    // DOS's numbers.
    case ERROR_FILE_NOT_FOUND:
      return context.device ? Condition::kUnknownUnit
                            : Condition::kFileNotFound;
    case ERROR_PATH_NOT_FOUND:
      return context.device ? Condition::kUnknownUnit
                            : Condition::kPathNotFound;
    case ERROR_INVALID_DRIVE:  // a drive that is not there: no such unit
      return Condition::kUnknownUnit;
    case ERROR_TOO_MANY_OPEN_FILES:
      return Condition::kNoFreeHandle;
    case ERROR_ACCESS_DENIED:
      return Condition::kAccessDenied;
    case ERROR_NO_MORE_FILES:
      return Condition::kFileNotFound;
    case ERROR_WRITE_PROTECT:
      return Condition::kWriteProtected;
    case ERROR_BAD_UNIT:
      return Condition::kUnknownUnit;
    case ERROR_NOT_READY:
      return Condition::kNotReady;
    case ERROR_NOT_DOS_DISK:
      return Condition::kMediaUnrecognised;
    case ERROR_OUT_OF_PAPER:
      return Condition::kOutOfPaper;
    case ERROR_WRITE_FAULT:
      return Condition::kWriteFault;
    case ERROR_BAD_COMMAND:
    case ERROR_CRC:
    case ERROR_BAD_LENGTH:
    case ERROR_SEEK:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_READ_FAULT:
    case ERROR_GEN_FAILURE:
      return Condition::kHardwareFailure;
    case ERROR_SHARING_VIOLATION:
    case ERROR_SHARING_BUFFER_EXCEEDED:
      return Condition::kSharingViolation;
    case ERROR_LOCK_VIOLATION:
      return Condition::kLockViolation;
    // Names the host cannot take: a '*' or '?' in a folder's name, a path
    // too long, a folder that is a file.
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return Condition::kPathNotFound;
    case ERROR_CANNOT_MAKE:
      return Condition::kDirectoryFull;
    // A name already taken is a refusal of access, whatever the context says.
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return Condition::kAccessDenied;
    // The hardware failures of later devices.
    case ERROR_NO_MEDIA_IN_DRIVE:
    case ERROR_SEM_TIMEOUT:
      return Condition::kNotReady;
    case ERROR_UNRECOGNIZED_MEDIA:
    case ERROR_WRONG_DISK:
      return Condition::kMediaUnrecognised;
    case ERROR_DEV_NOT_EXIST:
    case ERROR_DEVICE_NOT_CONNECTED:
      return Condition::kUnknownUnit;
    case ERROR_IO_DEVICE:
    case ERROR_NETNAME_DELETED:
      return Condition::kHardwareFailure;
    // A number with no case above, such as ERROR_INVALID_HANDLE, is still a failure and must not
    // come out as kOk.
    default:
      return Condition::kUnknownReason;
  }
}

Condition LastErrorCondition(ErrorContext context) {
  // GetLastError has to be read before another Windows call can replace the number, so callers do
  // any cleanup afterwards.
  const Condition c = ConditionFromError(::GetLastError(), context);
  // ERROR_SUCCESS is the one number that maps to kOk, so this replaces just that case.
  return c == Condition::kOk ? Condition::kUnknownReason : c;
}

bool IsFullDisk(std::uint32_t error) {
  switch (error) {
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
    case kDiskQuotaExceeded:
    case ERROR_FILE_TOO_LARGE:
      return true;
    default:
      return false;
  }
}

}  // namespace platform::win32
