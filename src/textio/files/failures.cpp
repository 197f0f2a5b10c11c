#include "textio/files/failures.h"

#include "core/runtime_error.h"

namespace textio {

using platform::Condition;

namespace {

// Hardware failures mean the same whatever call met them; only "not ready"
// depends on whether a drive or a character device was asked.
int HardwareNumber(Target target, Condition condition) {
  switch (condition) {
    case Condition::kNotReady:
      return target == Target::kCharacterDevice ? core::kDeviceTimeout
                                                : core::kDiskNotReady;
    case Condition::kWriteProtected:
      return core::kPermissionDenied;
    case Condition::kUnknownUnit:
      return core::kDeviceUnavailable;
    case Condition::kMediaUnrecognised:
      return core::kDiskMediaError;
    case Condition::kWriteFault:
      return core::kDeviceFault;
    case Condition::kOutOfPaper:
      return core::kOutOfPaper;
    default:
      return core::kDeviceIoError;
  }
}

bool IsHardware(Condition condition) {
  return condition >= Condition::kNotReady;
}

}  // namespace

int FailureNumber(Operation operation, Target target, Condition condition) {
  // A sharing or lock violation is 70 before every other rule.
  if (condition == Condition::kSharingViolation ||
      condition == Condition::kLockViolation) {
    return core::kPermissionDenied;
  }
  if (IsHardware(condition)) return HardwareNumber(target, condition);
  if (condition == Condition::kDiskFull) return core::kDiskFull;
  switch (operation) {
    case Operation::kOpenForReading:
      switch (condition) {
        case Condition::kPathNotFound:
          return core::kPathNotFound;
        case Condition::kAccessDenied:
          return core::kPathFileAccessError;
        default:
          return core::kFileNotFound;  // no free handle too
      }
    case Operation::kOpenForWriting:
      // Only the creation's "not found" is 53: a file just created that
      // cannot be opened again is one of the unlisted refusals.
      switch (condition) {
        case Condition::kPathNotFound:
          return core::kPathNotFound;
        case Condition::kAccessDenied:
          return core::kPathFileAccessError;
        default:
          return core::kTooManyFiles;  // no free handle, and the rest
      }
    case Operation::kCreate:
      switch (condition) {
        case Condition::kFileNotFound:
          return core::kFileNotFound;
        case Condition::kPathNotFound:
          return core::kPathNotFound;
        case Condition::kAccessDenied:
          return core::kPathFileAccessError;
        default:
          return core::kTooManyFiles;  // full directory, no handle, unknown
      }
    case Operation::kReadBlock:
    case Operation::kWriteBlock:
    case Operation::kClose:
      return target == Target::kCharacterDevice ? core::kDeviceIoError
                                                : core::kPathFileAccessError;
    case Operation::kRawMode:
      return core::kDeviceIoError;
  }
  return core::kDeviceIoError;
}

void RaiseIfRefused(Operation operation, Target target, Condition condition) {
  if (condition != Condition::kOk) {
    throw core::RuntimeError(FailureNumber(operation, target, condition));
  }
}

}  // namespace textio
