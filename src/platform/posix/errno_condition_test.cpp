#include "platform/posix/errno_condition.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform::posix {
namespace {

constexpr ErrnoContext kName{};  // a call naming a path in an existing folder
constexpr ErrnoContext kNoFolder{.folder_exists = false};
constexpr ErrnoContext kData{.data = true};  // a write or a close

const char* NameOf(int error) {
  const char* name = ::strerrorname_np(error);
  return name != nullptr ? name : "0";
}

TEST(ErrnoConditionTest, EveryErrnoInEveryContext) {
  struct Case {
    int error;
    ErrnoContext context;
    Condition condition;
  };
  const std::vector<Case> cases = {
      {ENOENT, kName, Condition::kFileNotFound},
      {ENOENT, kNoFolder, Condition::kPathNotFound},
      {ENOTDIR, kName, Condition::kPathNotFound},
      {ENAMETOOLONG, kName, Condition::kPathNotFound},
      {ELOOP, kName, Condition::kPathNotFound},
      {EACCES, kName, Condition::kAccessDenied},
      {EPERM, kData, Condition::kAccessDenied},
      {EISDIR, kName, Condition::kAccessDenied},
      {EBUSY, kName, Condition::kSharingViolation},
      {ETXTBSY, kName, Condition::kSharingViolation},
      {EDEADLK, kData, Condition::kLockViolation},
      {ENOLCK, kData, Condition::kLockViolation},
      {EMFILE, kName, Condition::kNoFreeHandle},
      {ENFILE, kName, Condition::kNoFreeHandle},
      // Room: a creation finds the directory full, data the disk.
      {ENOSPC, kName, Condition::kDirectoryFull},
      {EDQUOT, kNoFolder, Condition::kDirectoryFull},
      {EMLINK, kName, Condition::kDirectoryFull},
      {EMLINK, kData, Condition::kDirectoryFull},
      {ENOSPC, kData, Condition::kDiskFull},
      {EDQUOT, kData, Condition::kDiskFull},
      {EFBIG, kData, Condition::kDiskFull},
      {EFBIG, kName, Condition::kUnknownReason},
      // Hardware.
      {EROFS, kName, Condition::kWriteProtected},
      {ENXIO, kName, Condition::kUnknownUnit},
      {ENODEV, kName, Condition::kUnknownUnit},
      {ENOMEDIUM, kData, Condition::kNotReady},
      {EMEDIUMTYPE, kName, Condition::kMediaUnrecognised},
      {EIO, kData, Condition::kHardwareFailure},
      {EIO, kNoFolder, Condition::kHardwareFailure},
      // The rest.
      {EINVAL, kName, Condition::kUnknownReason},
      {EINVAL, kData, Condition::kUnknownReason},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << NameOf(c.error) << " folder_exists "
                 << c.context.folder_exists << " data " << c.context.data);
    EXPECT_EQ(ConditionFromErrno(c.error, c.context), c.condition);
  }
}

TEST(ErrnoConditionTest, FullDisk) {
  for (const int error : {ENOSPC, EDQUOT, EFBIG}) {
    EXPECT_TRUE(IsFullDisk(error)) << NameOf(error);
  }
  for (const int error : {0, EINTR, EAGAIN, EIO, EMLINK, EROFS}) {
    EXPECT_FALSE(IsFullDisk(error)) << NameOf(error);
  }
}

}  // namespace
}  // namespace platform::posix
