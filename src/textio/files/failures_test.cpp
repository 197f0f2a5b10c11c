/*
 * Checks how a refused host call is turned into an error number, and which text belongs to a
 * number. The first test feeds rows of operation, target and condition to FailureNumber and
 * compares what comes back; the second asks core::MessageText for the text of literal numbers.
 * Both are plain lookups, so no fake platform or open file is needed and the rows can stand in any
 * order. The two lists are not linked: a new error number needs its row in each.
 */
#include "textio/files/failures.h"

#include <gtest/gtest.h>

#include "core/runtime_error.h"

namespace textio {
namespace {

using platform::Condition;

// What each refusal of the host is, by the call that met it.
TEST(FailureTableTest, RefusalsOfTheHost) {
  // One row: the three arguments of FailureNumber and the number it must return. The rows are
  // brace-initialized by position, so the order of the fields matters.
  struct Case {
    Operation operation;
    Target target;
    Condition condition;
    int number;
  };
  // The target changes the answer for block reads and writes and for kNotReady, which is
  // kDiskNotReady on a disk file but kDeviceTimeout on a character device.
  constexpr Target kDisk = Target::kDiskFile;
  constexpr Target kDevice = Target::kCharacterDevice;
  // FailureNumber looks at sharing and lock violations first, then hardware conditions, then a
  // full disk, and only then at the operation. So kWriteBlock on a disk file with kLockViolation
  // gives kPermissionDenied, not the kPathFileAccessError that kUnknownReason gets. Hardware
  // conditions are recognised by their place in the enum, from kNotReady on: kDirectoryFull must
  // stay before it, or its row would yield kDeviceIoError instead of kTooManyFiles.
  const std::vector<Case> cases = {
      // Opening for reading: 76, 70, 75, and 53 for everything else.
      {Operation::kOpenForReading, kDisk, Condition::kFileNotFound,
       core::kFileNotFound},
      {Operation::kOpenForReading, kDisk, Condition::kPathNotFound,
       core::kPathNotFound},
      {Operation::kOpenForReading, kDisk, Condition::kAccessDenied,
       core::kPathFileAccessError},
      {Operation::kOpenForReading, kDisk, Condition::kSharingViolation,
       core::kPermissionDenied},
      {Operation::kOpenForReading, kDisk, Condition::kLockViolation,
       core::kPermissionDenied},
      {Operation::kOpenForReading, kDisk, Condition::kNoFreeHandle,
       core::kFileNotFound},
      {Operation::kOpenForReading, kDisk, Condition::kUnknownReason,
       core::kFileNotFound},
      // Opening for writing and creating: 67 for what is not listed.
      {Operation::kOpenForWriting, kDisk, Condition::kAccessDenied,
       core::kPathFileAccessError},
      {Operation::kOpenForWriting, kDisk, Condition::kPathNotFound,
       core::kPathNotFound},
      {Operation::kOpenForWriting, kDisk, Condition::kSharingViolation,
       core::kPermissionDenied},
      {Operation::kOpenForWriting, kDisk, Condition::kNoFreeHandle,
       core::kTooManyFiles},
      {Operation::kOpenForWriting, kDisk, Condition::kUnknownReason,
       core::kTooManyFiles},
      // Only the creation's "not found" is 53; the opening's is not listed.
      {Operation::kOpenForWriting, kDisk, Condition::kFileNotFound,
       core::kTooManyFiles},
      {Operation::kCreate, kDisk, Condition::kFileNotFound,
       core::kFileNotFound},
      {Operation::kCreate, kDisk, Condition::kPathNotFound,
       core::kPathNotFound},
      {Operation::kCreate, kDisk, Condition::kAccessDenied,
       core::kPathFileAccessError},
      {Operation::kCreate, kDisk, Condition::kDirectoryFull,
       core::kTooManyFiles},
      {Operation::kCreate, kDisk, Condition::kUnknownReason,
       core::kTooManyFiles},
      {Operation::kCreate, kDisk, Condition::kNoFreeHandle,
       core::kTooManyFiles},
      // Reads and writes: 75 on a disk file, 57 on a character device.
      {Operation::kReadBlock, kDisk, Condition::kAccessDenied,
       core::kPathFileAccessError},
      {Operation::kWriteBlock, kDisk, Condition::kUnknownReason,
       core::kPathFileAccessError},
      {Operation::kWriteBlock, kDisk, Condition::kLockViolation,
       core::kPermissionDenied},
      {Operation::kReadBlock, kDevice, Condition::kAccessDenied,
       core::kDeviceIoError},
      {Operation::kWriteBlock, kDevice, Condition::kUnknownReason,
       core::kDeviceIoError},
      {Operation::kRawMode, kDevice, Condition::kUnknownReason,
       core::kDeviceIoError},
      // Hardware failures, whatever the call.
      {Operation::kReadBlock, kDisk, Condition::kNotReady, core::kDiskNotReady},
      {Operation::kWriteBlock, kDevice, Condition::kNotReady,
       core::kDeviceTimeout},
      {Operation::kCreate, kDisk, Condition::kWriteProtected,
       core::kPermissionDenied},
      {Operation::kOpenForReading, kDisk, Condition::kUnknownUnit,
       core::kDeviceUnavailable},
      {Operation::kOpenForWriting, kDevice, Condition::kUnknownUnit,
       core::kDeviceUnavailable},
      {Operation::kReadBlock, kDisk, Condition::kMediaUnrecognised,
       core::kDiskMediaError},
      {Operation::kWriteBlock, kDevice, Condition::kWriteFault,
       core::kDeviceFault},
      {Operation::kWriteBlock, kDevice, Condition::kOutOfPaper,
       core::kOutOfPaper},
      {Operation::kOpenForReading, kDisk, Condition::kHardwareFailure,
       core::kDeviceIoError},
      {Operation::kClose, kDisk, Condition::kHardwareFailure,
       core::kDeviceIoError},
      // Bytes the host held past the last write found the disk full.
      {Operation::kClose, kDisk, Condition::kDiskFull, core::kDiskFull},
  };
  for (const Case& c : cases) {
    // Scoped enums have no stream output of their own, hence the casts. The first two numbers
    // count from 0 in declaration order: a block read from a character device shows as "3 1", then
    // its condition.
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.operation) << " "
                                    << static_cast<int>(c.target) << " "
                                    << static_cast<int>(c.condition));
    // A mismatch does not stop the loop, so one run reports each row that differs.
    EXPECT_EQ(FailureNumber(c.operation, c.target, c.condition), c.number);
  }
}

TEST(FailureTableTest, MessageTexts) {
  // The numbers are literals rather than core constants, which ties each text to the number
  // itself. The last two rows, 1 and 255, expect the fallback text.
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
    // The number is added to the failure message because the fallback text occurs in two rows and
    // could not tell them apart.
    EXPECT_EQ(core::MessageText(number), text) << number;
  }
}

}  // namespace
}  // namespace textio
