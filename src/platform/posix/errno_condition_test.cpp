#include "platform/posix/errno_condition.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "test_support/child_process.h"
#include "test_support/scratch_folder.h"

namespace platform::posix {
namespace {

// Refusals the host really gives, as the program's calls meet them, and
// the condition each is. The rows the seam's contract test shows through
// the platform (missing files and folders, read-only files, folders, full
// disks and folders, write protection, files in use, no free handle) are
// not repeated here.
constexpr int kNotHere = -2;  // a row this machine cannot set up

TEST(ErrnoConditionTest, RefusalsOfTheHost) {
  const test_support::ScratchFolder folder;
  const std::string dir = folder.path();
  folder.Add("plain.txt", "x");
  ASSERT_EQ(::symlink("loop2", (dir + "/loop1").c_str()), 0);
  ASSERT_EQ(::symlink("loop1", (dir + "/loop2").c_str()), 0);
  struct Case {
    std::string name;
    std::function<int()> call;  // -1 with errno set; kNotHere: skipped
    ErrnoContext context;
    Condition condition;
  };
  const std::vector<Case> cases = {
      {"a folder of the name is a link loop",
       [&] { return ::open((dir + "/loop1/in.txt").c_str(), O_RDONLY); },
       {},
       Condition::kPathNotFound},
      {"a folder of the name is a file",
       [&] { return ::open((dir + "/plain.txt/in.txt").c_str(), O_RDONLY); },
       {},
       Condition::kPathNotFound},
      {"a component longer than the host takes",
       [&] {
         const std::string name = dir + "/" + std::string(300, 'a');
         return ::open(name.c_str(), O_RDONLY);
       },
       {},
       Condition::kPathNotFound},
      {"a folder opened for writing",
       [&] { return ::open(dir.c_str(), O_WRONLY); },
       {},
       Condition::kAccessDenied},
      // A node whose device has no driver: a port that is not there.
      {"a device with nothing behind it",
       [&] {
         const std::string node = dir + "/ttyS9";
         if (::mknod(node.c_str(), S_IFCHR | 0600, ::makedev(250, 250)) != 0) {
           return kNotHere;
         }
         return ::open(node.c_str(), O_RDONLY | O_NONBLOCK);
       },
       {},
       Condition::kUnknownUnit},
      {"the node of a unit that is not there",
       [&] { return ::open((dir + "/lp9").c_str(), O_WRONLY); },
       {.unit = true},
       Condition::kUnknownUnit},
      {"a write to a device that is full",
       [] {
         const int fd = ::open("/dev/full", O_WRONLY);
         return fd < 0 ? 0 : static_cast<int>(::write(fd, "x", 1));
       },
       {.data = true},
       Condition::kDiskFull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    errno = 0;
    const int result = c.call();
    const int error = errno;
    if (result == kNotHere) {
      std::printf("skipped here: %s\n", c.name.c_str());
      continue;
    }
    ASSERT_LT(result, 0) << "the host did not refuse";
    EXPECT_EQ(ConditionFromErrno(error, c.context), c.condition)
        << ::strerrorname_np(error);
  }
}

// A write past the file-size limit is a full disk, not a refusal: the
// program ignores the limit's signal and finds the write short.
TEST(ErrnoConditionTest, TheFileSizeLimitIsAFullDisk) {
  const test_support::ScratchFolder folder;
  const std::string name = folder.path() + "/big.txt";
  test_support::Child child;
  child.file_size_limit = 4;
  child.body = [&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT, 0644);
    if (::write(fd, "1234", 4) != 4) return 2;
    const bool refused = ::write(fd, "5", 1) < 0;
    return refused && IsFullDisk(errno) &&
                   ConditionFromErrno(errno, {.data = true}) ==
                       Condition::kDiskFull
               ? 0
               : 1;
  };
  EXPECT_EQ(test_support::Run(child).status, 0);
}

}  // namespace
}  // namespace platform::posix
