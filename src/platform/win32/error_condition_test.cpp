/*
 * Checks the mapping from Win32 error numbers to Conditions by calling it directly with chosen
 * numbers, so no disk or device is needed. One test runs a table of numbers with the default
 * context; the other sets one context flag at a time and checks which answers change and which
 * stay. LastErrorCondition is not called, so the thread's last error plays no part.
 */
#include "platform/win32/error_condition.h"

#include <gtest/gtest.h>

#include "platform/win32/windows_api.h"

namespace platform::win32 {
namespace {

TEST(ErrorConditionTest, DosNumbersAndTheirKin) {
  struct Case {
    DWORD error;
    Condition condition;
  };
  // Expected answers hold for a context with both flags false: 2 is then a file not found, where
  // an opened device would give kUnknownUnit. ERROR_INVALID_HANDLE and ERROR_INVALID_PARAMETER
  // have no case of their own and pin the default answer.
  const Case cases[] = {
      {ERROR_SUCCESS, Condition::kOk},
      // DOS's own numbers.
      {ERROR_FILE_NOT_FOUND, Condition::kFileNotFound},         // 2
      {ERROR_PATH_NOT_FOUND, Condition::kPathNotFound},         // 3
      {ERROR_TOO_MANY_OPEN_FILES, Condition::kNoFreeHandle},    // 4
      {ERROR_ACCESS_DENIED, Condition::kAccessDenied},          // 5
      {ERROR_INVALID_HANDLE, Condition::kUnknownReason},        // 6
      {ERROR_INVALID_DRIVE, Condition::kUnknownUnit},           // 15
      {ERROR_WRITE_PROTECT, Condition::kWriteProtected},        // 19
      {ERROR_BAD_UNIT, Condition::kUnknownUnit},                // 20
      {ERROR_NOT_READY, Condition::kNotReady},                  // 21
      {ERROR_CRC, Condition::kHardwareFailure},                 // 23
      {ERROR_NOT_DOS_DISK, Condition::kMediaUnrecognised},      // 26
      {ERROR_OUT_OF_PAPER, Condition::kOutOfPaper},             // 28
      {ERROR_WRITE_FAULT, Condition::kWriteFault},              // 29
      {ERROR_GEN_FAILURE, Condition::kHardwareFailure},         // 31
      {ERROR_SHARING_VIOLATION, Condition::kSharingViolation},  // 32
      {ERROR_LOCK_VIOLATION, Condition::kLockViolation},        // 33
      // Later numbers in the same conditions.
      {ERROR_INVALID_NAME, Condition::kPathNotFound},  // a '*' in a folder
      {ERROR_FILENAME_EXCED_RANGE, Condition::kPathNotFound},
      {ERROR_CANNOT_MAKE, Condition::kDirectoryFull},
      {ERROR_NO_MEDIA_IN_DRIVE, Condition::kNotReady},
      {ERROR_UNRECOGNIZED_MEDIA, Condition::kMediaUnrecognised},
      {ERROR_DEVICE_NOT_CONNECTED, Condition::kUnknownUnit},
      {ERROR_IO_DEVICE, Condition::kHardwareFailure},
      {ERROR_INVALID_PARAMETER, Condition::kUnknownReason},
  };
  for (const Case& c : cases) {
    // The number is printed on failure, since every row shares this one line.
    EXPECT_EQ(ConditionFromError(c.error), c.condition) << c.error;
  }
}

// A full disk is the data's when bytes were under way, the directory's at a
// creation; a device opened by its own name that is not there is a unit
// that does not exist.
TEST(ErrorConditionTest, ContextDecides) {
  const DWORD full_disk[] = {ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL,
                             ERROR_FILE_TOO_LARGE};
  for (const DWORD full : full_disk) {
    EXPECT_TRUE(IsFullDisk(full)) << full;
    EXPECT_EQ(ConditionFromError(full, {.data = true}), Condition::kDiskFull)
        << full;
    EXPECT_EQ(ConditionFromError(full), Condition::kDirectoryFull) << full;
  }
  // A write fault is not a full disk, so even with data set it keeps its own condition.
  EXPECT_FALSE(IsFullDisk(ERROR_WRITE_FAULT));
  EXPECT_EQ(ConditionFromError(ERROR_WRITE_FAULT, {.data = true}),
            Condition::kWriteFault);
  const DWORD missing_names[] = {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND};
  for (const DWORD missing : missing_names) {
    EXPECT_EQ(ConditionFromError(missing, {.device = true}),
              Condition::kUnknownUnit)
        << missing;
  }
  // The device flag changes only the not-found answers; a device that is there but refuses stays
  // kAccessDenied.
  EXPECT_EQ(ConditionFromError(ERROR_ACCESS_DENIED, {.device = true}),
            Condition::kAccessDenied);
}

}  // namespace
}  // namespace platform::win32
