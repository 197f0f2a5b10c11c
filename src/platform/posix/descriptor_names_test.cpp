/*
 * Checks which host paths are taken as a descriptor of the running process, and for which access
 * an open descriptor is accepted. Both tests walk a table of cases against real files, links and
 * descriptors of the host, with a scratch folder for what they create. The first passes each path
 * to DescriptorOfPath; the second opens a path, takes its fstat and asks DescriptorRefusal once
 * for reading and once for writing.
 */
#include "platform/posix/descriptor_names.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/posix/host_lookup.h"
#include "test_support/scratch_folder.h"

namespace platform::posix {
namespace {

namespace fs = std::filesystem;

TEST(DescriptorNamesTest, PathsThatNameADescriptorOfTheProgram) {
  test_support::ScratchFolder folder("drovalin-descriptors");
  const std::string dir = folder.path();
  fs::create_symlink("/dev/stdout", dir + "/out");
  fs::create_symlink(dir + "/out", dir + "/out2");  // a link to a link
  fs::create_symlink("/proc/self", dir + "/me");
  // A link to itself: each step puts "loop" back in front of the walk, which gives up at the 41st
  // link, one past kMaxLinks, and names no descriptor.
  fs::create_symlink("loop", dir + "/loop");
  fs::create_directory(dir + "/sub");
  ::close(::open((dir + "/sub/1").c_str(), O_CREAT | O_WRONLY, 0644));
  // A folder held open: a path below its descriptor is a file in it.
  const int folder_fd = ::open((dir + "/sub").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(folder_fd, 0);
  // Stands for the thread id too in the /proc/self/task path below, which holds only while the
  // test runs on the main thread.
  const std::string pid = std::to_string(::getpid());
  const int closed = 977;  // no test opens this many files
  // The case for this number expects fd 977 with open false, not -1: the path still names a
  // descriptor, only one that is not held.
  ASSERT_LT(::fcntl(closed, F_GETFD), 0);
  struct Case {
    std::string path;
    int fd;
    bool open;
  };
  const std::vector<Case> cases = {
      {"/dev/stdin", 0, true},
      {"/dev/stdout", 1, true},
      {"/dev/stderr", 2, true},
      {"/dev/fd/2", 2, true},
      {"/proc/self/fd/1", 1, true},
      {"/proc/" + pid + "/fd/0", 0, true},
      {"/proc/thread-self/fd/1", 1, true},
      {"/proc/self/task/" + pid + "/fd/1", 1, true},
      {"/proc/self/../self/fd/1", 1, true},
      {dir + "/out2", 1, true},
      {dir + "/me/fd/2", 2, true},
      {"/dev/fd/" + std::to_string(closed), closed, false},
      // Not a descriptor's entry, or not one of this program.
      {"/proc/self/fd/01", -1, false},
      {"/proc/self/fd/1/x", -1, false},
      {"/proc/self/fd/" + std::to_string(folder_fd) + "/1", -1, false},
      {"/proc/self/fd", -1, false},
      {"/proc/1/fd/1", -1, false},
      {"/dev/null", -1, false},
      {dir + "/sub/1", -1, false},
      {dir + "/loop", -1, false},
      {dir + "/missing", -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const DescriptorName named = DescriptorOfPath(c.path);
    EXPECT_EQ(named.fd, c.fd);
    EXPECT_EQ(named.open, c.open);
  }
  ::close(folder_fd);
}

// A descriptor stands for a file only in the access it was opened for; a
// folder never, and a read-only file is not written.
TEST(DescriptorNamesTest, WhatADescriptorCanStandFor) {
  test_support::ScratchFolder folder("drovalin-descriptors");
  const std::string file = folder.path() + "/f";
  ::close(::open(file.c_str(), O_CREAT | O_WRONLY, 0644));
  struct Case {
    std::string name;
    std::string path;
    int flags;
    Condition read;
    Condition write;
    // The mode is changed on the open descriptor, which keeps its O_RDWR access, so a refusal to
    // write can come only from the file's mode.
    bool write_bits_taken = false;  // after the opening
  };
  // The case that takes the write bits stays last: all but the folder case share one file, and its
  // mode remains 0444 afterwards, so a later open for writing could fail.
  const std::vector<Case> cases = {
      {"read-only", file, O_RDONLY, Condition::kOk, Condition::kAccessDenied},
      {"write-only", file, O_WRONLY, Condition::kAccessDenied, Condition::kOk},
      {"appending", file, O_WRONLY | O_APPEND, Condition::kAccessDenied,
       Condition::kOk},
      {"both", file, O_RDWR, Condition::kOk, Condition::kOk},
      {"a path only", file, O_PATH, Condition::kAccessDenied,
       Condition::kAccessDenied},
      {"a folder", folder.path(), O_RDONLY, Condition::kAccessDenied,
       Condition::kAccessDenied},
      {"a file with no write bit", file, O_RDWR, Condition::kOk,
       Condition::kAccessDenied, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int fd = ::open(c.path.c_str(), c.flags | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    if (c.write_bits_taken) {
      ASSERT_EQ(::fchmod(fd, 0444), 0);
    }
    // Taken after the fchmod, so that st carries the changed mode.
    struct stat st;
    ASSERT_EQ(::fstat(fd, &st), 0);
    EXPECT_EQ(DescriptorRefusal(fd, Access::kRead, st), c.read);
    EXPECT_EQ(DescriptorRefusal(fd, Access::kWrite, st), c.write);
    ::close(fd);
  }
}

}  // namespace
}  // namespace platform::posix
