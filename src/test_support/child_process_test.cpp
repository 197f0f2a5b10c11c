#include "test_support/child_process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace test_support {
namespace {

Child Shell(const std::string& script) {
  Child child;
  child.argv = {"/bin/sh", "-c", script};
  return child;
}

// A child that does not end is killed at the time limit, also when there
// is no output of it to read.
TEST(ChildProcessTest, AChildThatHangsIsKilledInTime) {
  for (const bool stdout_closed : {false, true}) {
    SCOPED_TRACE(stdout_closed ? "standard output closed" : "a pipe");
    Pipes pipes;
    pipes.close_stdout = stdout_closed;
    pipes.time_limit = std::chrono::milliseconds(300);
    const Ended ended = test_support::Run(Shell("exec sleep 30"), pipes);
    EXPECT_TRUE(ended.timed_out);
    EXPECT_EQ(ended.signal, SIGKILL);
  }
}

// Standard input larger than a pipe holds reaches a child that writes as it
// reads, and one that stops reading leaves the test running.
TEST(ChildProcessTest, StandardInputOfAnySizeNeverStopsTheTest) {
  const std::string megabyte(1 << 20, 'x');
  Pipes pipes;
  pipes.stdin_bytes = megabyte;
  EXPECT_EQ(test_support::Run(Shell("exec cat"), pipes).out, megabyte);
  const Ended gone = test_support::Run(Shell("exec true"), pipes);
  EXPECT_EQ(gone.status, 0);
  EXPECT_FALSE(gone.timed_out);
}

}  // namespace
}  // namespace test_support
