#include "platform/posix/block_io.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/errno_condition.h"
#include "platform/posix/process_signals.h"

namespace platform::posix {

namespace {

// Waits until fd has something to read, or a stop is asked for. The stop
// signal is blocked from the test of its flag until the wait has begun, so
// that one coming in between still ends the wait: otherwise Ctrl-Z pressed
// just as the program begins to wait would be kept until input came.
void AwaitInputOrStop(int fd) {
  sigset_t stop;
  sigset_t before;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  if (::sigprocmask(SIG_BLOCK, &stop, &before) != 0) return;
  if (!ProcessSignals::StopPending()) {
    pollfd p{fd, POLLIN, 0};
    ::ppoll(&p, 1, nullptr, &before);
  }
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace

Condition ReadBlock(int fd, char* data, std::size_t size_bytes,
                    std::size_t* got) {
  *got = 0;
  for (;;) {
    AwaitInputOrStop(fd);
    ProcessSignals::SafePoint();
    const ssize_t n = ::read(fd, data, size_bytes);
    if (n >= 0) {
      *got = static_cast<std::size_t>(n);
      return Condition::kOk;
    }
    if (errno != EINTR) return ConditionFromErrno(errno);
    ProcessSignals::SafePoint();  // a stop asked for while waiting
  }
}

Condition WriteBlock(int fd, const char* data, std::size_t size_bytes,
                     std::size_t* written) {
  *written = 0;
  while (*written < size_bytes) {
    const ssize_t n = ::write(fd, data + *written, size_bytes - *written);
    if (n > 0) {
      *written += static_cast<std::size_t>(n);
    } else if (n == 0 || IsFullDisk(errno)) {
      return Condition::kOk;  // short: the disk is full
    } else if (errno != EINTR) {
      return ConditionFromErrno(errno, {.data = true});
    }
    // Cut short by a signal, waiting for the reader of a pipe or a device:
    // a stop asked for meanwhile happens here.
    if (*written < size_bytes) ProcessSignals::SafePoint();
  }
  return Condition::kOk;
}

Condition CutAtPosition(int fd) {
  const off_t at = ::lseek(fd, 0, SEEK_CUR);
  if (at < 0 || ::ftruncate(fd, at) != 0) return ConditionFromErrno(errno);
  return Condition::kOk;
}

}  // namespace platform::posix
