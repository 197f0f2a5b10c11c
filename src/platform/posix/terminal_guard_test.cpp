/*
 * Forks a child that fills a pipe from inside its SIGINT handler, then kills it with SIGTERM and
 * checks what came through. The parent leaves the pipe unread until the child is blocked, so the
 * second signal lands in mid-write.
 */
#include "platform/posix/terminal_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/posix/output_buffer.h"

namespace platform::posix {
namespace {

// The command name stands in parentheses and may itself hold ')' or spaces, so the last ')' is
// sought: "7 (a) b) S 1" gives 'S'. A process already gone gives '?'.
char ProcessState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t end = text.rfind(')');
  return end == std::string::npos || end + 2 >= text.size() ? '?' : text[end + 2];
}

// A fatal signal's handler writes the console out; a second signal while
// that write waits for its reader ends the program at once, and writes
// nothing a second time.
TEST(TerminalGuardTest, ASecondFatalSignalWritesNothingTwice) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  // The kernel may round the size up, so the returned capacity counts.
  const int capacity = ::fcntl(out[1], F_SETPIPE_SZ, 4096);
  ASSERT_GT(capacity, 0);
  std::string console;
  for (int i = 0; console.size() < static_cast<std::size_t>(3 * capacity); ++i) {
    console += "line " + std::to_string(i) + "\r\n";
  }
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    TerminalGuard::InstallSignalHandlers();
    OutputBuffer::Append(console.data(), console.size());
    ::raise(SIGINT);  // its handler waits with the pipe full
    ::_exit(0);
  }
  ::close(out[1]);
  // Bounds the wait, so a child that never blocks cannot hang the test.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int queued = 0;
  while ((::ioctl(out[0], FIONREAD, &queued) != 0 || queued < capacity ||
          ProcessState(pid) != 'S') &&
         std::chrono::steady_clock::now() < give_up) {
    ::usleep(1000);
  }
  ::kill(pid, SIGTERM);
  // Reading ends only when no write end is open, hence the parent's earlier close.
  std::string shown;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) shown.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_LE(shown.size(), console.size());
  // A cut-off prefix passes; a repeated part would break the line numbering.
  EXPECT_TRUE(console.compare(0, shown.size(), shown) == 0) << "written twice";
}

}  // namespace
}  // namespace platform::posix
