#include "test_support/child_process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "test_support/scratch_folder.h"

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

// A start that never reached the program is made again, up to the limit;
// one that did is the run's answer, whatever it says.
TEST(ChildProcessTest, AStartThatNeverReachedTheProgramIsMadeAgain) {
  ScratchFolder folder("drovalin-starts");
  for (const int failed_starts : {1, kMostStarts + 1}) {
    SCOPED_TRACE(failed_starts);
    const std::string count = folder.path() + "/starts";
    ::unlink(count.c_str());
    Child child =
        Shell("echo x >>" + count + "; [ $(wc -l <" + count + ") -gt " +
              std::to_string(failed_starts) +
              " ] && echo ran || { echo cannot start >&2; exit 49; }");
    // The failed start says so on standard error, which the test does not
    // capture: Run looks there all the same, and passes it on.
    child.never_started = [](int status, const std::string& shown) {
      return status == 49 && shown == "cannot start\n";
    };
    const Ended ended = test_support::Run(child);
    if (failed_starts < kMostStarts) {
      EXPECT_EQ(ended.out, "ran\n");
      EXPECT_EQ(ended.status, 0);
    } else {
      EXPECT_EQ(ended.status, 49);
    }
    EXPECT_EQ(ended.err, "");
    EXPECT_EQ(folder.Read("starts").size(),
              2u * std::min(failed_starts + 1, kMostStarts));
  }
}

}  // namespace
}  // namespace test_support
