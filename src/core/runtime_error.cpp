/*
 * Looks up the fixed text of a failure number in one switch, keeping nothing between calls.
 */
#include "core/runtime_error.h"

namespace core {

// Takes an int and not an ErrorNumber, because a RuntimeError may carry a number that has no
// enumerator: 53 gives "File not found", 6 falls to the default.
std::string MessageText(int number) {
  switch (number) {
    case kIllegalFunctionCall:
      return "Illegal function call";
    case kOutOfMemory:
      return "Out of memory";
    case kOutOfStringSpace:
      return "Out of string space";
    case kStringFormulaTooComplex:
      return "String formula too complex";
    case kDeviceTimeout:
      return "Device timeout";
    case kDeviceFault:
      return "Device fault";
    case kOutOfPaper:
      return "Out of paper";
    case kBadFileNameOrNumber:
      return "Bad file name or number";
    case kFileNotFound:
      return "File not found";
    case kBadFileMode:
      return "Bad file mode";
    case kFileAlreadyOpen:
      return "File already open";
    case kDeviceIoError:
      return "Device I/O error";
    case kDiskFull:
      return "Disk full";
    case kInputPastEndOfFile:
      return "Input past end of file";
    case kBadFileName:
      return "Bad file name";
    case kTooManyFiles:
      return "Too many files";
    case kDeviceUnavailable:
      return "Device unavailable";
    case kPermissionDenied:
      return "Permission denied";
    case kDiskNotReady:
      return "Disk not ready";
    case kDiskMediaError:
      return "Disk-media error";
    case kPathFileAccessError:
      return "Path/File access error";
    case kPathNotFound:
      return "Path not found";
    default:
      // Gives every number some text, so a caller needs no check first. An enumerator added to the
      // header without a case above also lands here, with no compiler warning, as the switch is
      // over an int.
      return "Unprintable error";
  }
}

}  // namespace core
