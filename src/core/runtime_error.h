// RuntimeError: the numbered failure a run-time service raises. The numbers
// and their message texts are the program's failure table.
#ifndef DROVALIN_CORE_RUNTIME_ERROR_H_
#define DROVALIN_CORE_RUNTIME_ERROR_H_

#include <string>

namespace core {

enum ErrorNumber : int {
  kIllegalFunctionCall = 5,
  kOutOfMemory = 7,
  kOutOfStringSpace = 14,
  kStringFormulaTooComplex = 16,
  kDeviceTimeout = 24,
  kDeviceFault = 25,
  kOutOfPaper = 27,
  kBadFileNameOrNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kFileAlreadyOpen = 55,
  kDeviceIoError = 57,
  kDiskFull = 61,
  kInputPastEndOfFile = 62,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

struct RuntimeError {
  explicit RuntimeError(int n) : number(n) {}
  int number;  // 1 to 255
};

// The message text of an error number; "Unprintable error" for a number that
// has none.
std::string MessageText(int number);

}  // namespace core

#endif  // DROVALIN_CORE_RUNTIME_ERROR_H_
