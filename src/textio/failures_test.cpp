/*
 * Pins two lookups with tables of expected results: FailureNumber, which turns a refused host call
 * into a runtime error number, and MessageText, which turns such a number into its message. The
 * first table varies the operation, the target and the condition, since the number can depend on
 * all three. The second goes from plain numbers to exact texts. The tests share no state and need
 * no host, so a row can be added to either table without touching the other.
 */
#include "textio/failures.h"

#include <gtest/gtest.h>

#include "textio/runtime_error.h"

namespace textio {
namespace {

using platform::Condition;

// What each refusal of the host is, by the call that met it.
TEST(FailureTableTest, RefusalsOfTheHost) {
  // Rows are filled by position, so the order of these fields matters: first the three arguments
  // in the order FailureNumber takes them, then the result.
  struct Case {
    Operation operation;
    Target target;
    Condition condition;
    int number;
  };
  // The target matters even for a hardware failure: kNotReady is expected as kDiskNotReady from a
  // disk read but as kDeviceTimeout from a device write.
  constexpr Target kDisk = Target::kDiskFile;
  constexpr Target kDevice = Target::kCharacterDevice;
  // A sample of the combinations, chosen where the answer changes. kNoFreeHandle, for example,
  // gives kFileNotFound when opening for reading but kTooManyFiles when opening for writing or
  // creating. A combination without a row here is not checked, such as kClose with anything but
  // kHardwareFailure.
  const std::vector<Case> cases = {
      // Opening for reading: 76, 70, 75, and 53 for everything else.
      {Operation::kOpenForReading, kDisk, Condition::kFileNotFound,
       kFileNotFound},
      {Operation::kOpenForReading, kDisk, Condition::kPathNotFound,
       kPathNotFound},
      {Operation::kOpenForReading, kDisk, Condition::kAccessDenied,
       kPathFileAccessError},
      {Operation::kOpenForReading, kDisk, Condition::kSharingViolation,
       kPermissionDenied},
      {Operation::kOpenForReading, kDisk, Condition::kLockViolation,
       kPermissionDenied},
      {Operation::kOpenForReading, kDisk, Condition::kNoFreeHandle,
       kFileNotFound},
      {Operation::kOpenForReading, kDisk, Condition::kUnknownReason,
       kFileNotFound},
      // Opening for writing and creating: 67 for what is not listed.
      {Operation::kOpenForWriting, kDisk, Condition::kAccessDenied,
       kPathFileAccessError},
      {Operation::kOpenForWriting, kDisk, Condition::kPathNotFound,
       kPathNotFound},
      {Operation::kOpenForWriting, kDisk, Condition::kSharingViolation,
       kPermissionDenied},
      {Operation::kOpenForWriting, kDisk, Condition::kNoFreeHandle,
       kTooManyFiles},
      {Operation::kOpenForWriting, kDisk, Condition::kUnknownReason,
       kTooManyFiles},
      // Only the creation's "not found" is 53; the opening's is not listed.
      {Operation::kOpenForWriting, kDisk, Condition::kFileNotFound,
       kTooManyFiles},
      {Operation::kCreate, kDisk, Condition::kFileNotFound, kFileNotFound},
      {Operation::kCreate, kDisk, Condition::kPathNotFound, kPathNotFound},
      {Operation::kCreate, kDisk, Condition::kAccessDenied,
       kPathFileAccessError},
      {Operation::kCreate, kDisk, Condition::kDirectoryFull, kTooManyFiles},
      {Operation::kCreate, kDisk, Condition::kUnknownReason, kTooManyFiles},
      {Operation::kCreate, kDisk, Condition::kNoFreeHandle, kTooManyFiles},
      // Reads and writes: 75 on a disk file, 57 on a character device.
      {Operation::kReadBlock, kDisk, Condition::kAccessDenied,
       kPathFileAccessError},
      {Operation::kWriteBlock, kDisk, Condition::kUnknownReason,
       kPathFileAccessError},
      {Operation::kWriteBlock, kDisk, Condition::kLockViolation,
       kPermissionDenied},
      {Operation::kReadBlock, kDevice, Condition::kAccessDenied,
       kDeviceIoError},
      {Operation::kWriteBlock, kDevice, Condition::kUnknownReason,
       kDeviceIoError},
      {Operation::kRawMode, kDevice, Condition::kUnknownReason, kDeviceIoError},
      // Hardware failures, whatever the call.
      {Operation::kReadBlock, kDisk, Condition::kNotReady, kDiskNotReady},
      {Operation::kWriteBlock, kDevice, Condition::kNotReady, kDeviceTimeout},
      {Operation::kCreate, kDisk, Condition::kWriteProtected,
       kPermissionDenied},
      {Operation::kOpenForReading, kDisk, Condition::kUnknownUnit,
       kDeviceUnavailable},
      {Operation::kOpenForWriting, kDevice, Condition::kUnknownUnit,
       kDeviceUnavailable},
      {Operation::kReadBlock, kDisk, Condition::kMediaUnrecognised,
       kDiskMediaError},
      {Operation::kWriteBlock, kDevice, Condition::kWriteFault, kDeviceFault},
      {Operation::kWriteBlock, kDevice, Condition::kOutOfPaper, kOutOfPaper},
      {Operation::kOpenForReading, kDisk, Condition::kHardwareFailure,
       kDeviceIoError},
      {Operation::kClose, kDisk, Condition::kHardwareFailure, kDeviceIoError},
  };
  for (const Case& c : cases) {
    // A failing row is named by its three enumerators as integers, in the order operation, target,
    // condition.
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.operation) << " "
                                    << static_cast<int>(c.target) << " "
                                    << static_cast<int>(c.condition));
    // EXPECT rather than ASSERT, so one wrong row is reported and the rows after it still run.
    EXPECT_EQ(FailureNumber(c.operation, c.target, c.condition), c.number);
  }
}

TEST(FailureTableTest, MessageTexts) {
  // The numbers are literals, so this table does not follow a change in the value of a named
  // constant. The last two rows, 1 and 255, pin the fallback text shared by numbers without a
  // message of their own.
  const std::vector<std::pair<int, std::string>> texts = {
      {5, "Illegal function call"},
      {7, "Out of memory"},
      {14, "Out of string space"},
      {16, "String formula too complex"},
      {24, "Device timeout"},
      {25, "Device fault"},
      {27, "Out of paper"},
      {52, "Bad file name or number"},
      {53, "File not found"},
      {54, "Bad file mode"},
      {55, "File already open"},
      {57, "Device I/O error"},
      {61, "Disk full"},
      {62, "Input past end of file"},
      {64, "Bad file name"},
      {67, "Too many files"},
      {68, "Device unavailable"},
      {70, "Permission denied"},
      {71, "Disk not ready"},
      {72, "Disk-media error"},
      {75, "Path/File access error"},
      {76, "Path not found"},
      {1, "Unprintable error"},
      {255, "Unprintable error"},
  };
  for (const auto& [number, text] : texts) {
    // The number is printed because the text alone can't tell the rows for 1 and 255 apart.
    EXPECT_EQ(MessageText(number), text) << number;
  }
}

}  // namespace
}  // namespace textio
