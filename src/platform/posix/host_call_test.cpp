/*
 * Checks HostCall's retry rule with scripted failures, with null pointers and with a real pipe.
 * The scripted calls set errno themselves and count how often they are made, so a retry shows as a
 * higher count. The last test forks a writer that sends its data late.
 */
#include "platform/posix/host_call.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

namespace platform::posix {
namespace {

// A call that fails with each errno of `errors` in turn, then succeeds.
struct Scripted {
  std::vector<int> errors;
  int calls = 0;
  int operator()() {
    // Each failure uses up one entry, and the first call past the end succeeds: with two errors
    // the third call returns 7 and calls is 3.
    if (calls < static_cast<int>(errors.size())) {
      errno = errors[static_cast<std::size_t>(calls++)];
      return -1;
    }
    ++calls;
    return 7;
  }
};

TEST(HostCallTest, InterruptedAndWouldBlockAreMadeAgainOthersAnswer) {
  struct Case {
    std::string name;
    std::vector<int> errors;
    int result;
    int calls;
    int error;  // errno after a failure
  };
  const std::vector<Case> cases = {
      {"succeeds", {}, 7, 1, 0},
      {"interrupted twice", {EINTR, EINTR}, 7, 3, 0},
      {"would block", {EAGAIN}, 7, 2, 0},
      {"interrupted, then would block", {EINTR, EWOULDBLOCK}, 7, 3, 0},
      {"an error", {EIO}, -1, 1, EIO},
      {"interrupted, then an error", {EINTR, ENOSPC}, -1, 2, ENOSPC},
  };
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  // The scripted calls never read this byte, so the pipe stays readable for every row that polls
  // it.
  ASSERT_EQ(::write(pipe_fds[1], "x", 1), 1);  // readable: no wait
  for (const Case& c : cases) {
    for (const int fd : {kNoDescriptor, pipe_fds[0]}) {
      SCOPED_TRACE(c.name + (fd == kNoDescriptor ? ", no descriptor" : ""));
      Scripted call{c.errors};
      const int result =
          HostCall({.fd = fd, .ready = Ready::kIn}, std::ref(call));
      // Saved at once, because the checks below may themselves change errno.
      const int error = errno;
      EXPECT_EQ(result, c.result);
      EXPECT_EQ(call.calls, c.calls);
      if (c.result < 0) {
        EXPECT_EQ(error, c.error);
      }
    }
  }
  ::close(pipe_fds[0]);
  ::close(pipe_fds[1]);
}

// A null pointer is a failure only with errno set: readdir's end is not.
TEST(HostCallTest, ANullWithErrnoClearIsAnAnswer) {
  int calls = 0;
  // HostCall clears errno before the call, so an older error cannot turn this null into a failure.
  const char* end = HostCall([&]() -> const char* {
    ++calls;
    return nullptr;
  });
  EXPECT_EQ(end, nullptr);
  EXPECT_EQ(calls, 1);
  calls = 0;
  const char* text = "x";
  EXPECT_EQ(HostCall([&]() -> const char* {
              if (++calls == 1) {
                errno = EINTR;
                return nullptr;
              }
              return text;
            }),
            text);
  EXPECT_EQ(calls, 2);
}

// A read of a descriptor someone made non-blocking waits for the data.
TEST(HostCallTest, AReadThatWouldBlockWaitsForTheData) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  // Only the read end becomes non-blocking; the writer's end keeps its blocking mode.
  ASSERT_EQ(::fcntl(pipe_fds[0], F_SETFL, O_NONBLOCK), 0);
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    ::usleep(20 * 1000);
    const ssize_t n = ::write(pipe_fds[1], "late", 4);
    ::_exit(n == 4 ? 0 : 1);
  }
  ::close(pipe_fds[1]);
  char data[8];
  // While the pipe is empty the read answers EAGAIN, and HostCall polls without a time limit until
  // the child has written.
  const ssize_t n = HostCall({.fd = pipe_fds[0], .ready = Ready::kIn},
                             [&] { return ::read(pipe_fds[0], data, 8); });
  EXPECT_EQ(n, 4);
  EXPECT_EQ(std::string(data, 4), "late");
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(writer, &status, 0);
}

}  // namespace
}  // namespace platform::posix
