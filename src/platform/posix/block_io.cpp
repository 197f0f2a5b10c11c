#include "platform/posix/block_io.h"

#include <unistd.h>

#include <cerrno>

#include "platform/posix/errno_condition.h"
#include "platform/posix/host_call.h"
#include "platform/posix/process_signals.h"

namespace platform::posix {

Condition ReadBlock(int fd, char* data, std::size_t size_bytes,
                    std::size_t* got, bool may_wait) {
  *got = 0;
  // Waits for input with a stop taken meanwhile, then reads; interrupted, or
  // finding nothing to read after all, it waits again. A regular file's
  // read never waits.
  const ssize_t n = HostCall({.fd = fd, .ready = Ready::kIn}, [&] {
    if (may_wait) ProcessSignals::AwaitInputOrStop(fd);
    ProcessSignals::SafePoint();
    return ::read(fd, data, size_bytes);
  });
  if (n < 0) return ConditionFromErrno(errno);
  *got = static_cast<std::size_t>(n);
  return Condition::kOk;
}

Condition WriteBlock(int fd, const char* data, std::size_t size_bytes,
                     std::size_t* written) {
  *written = 0;
  while (*written < size_bytes) {
    const ssize_t n = HostCall({.fd = fd, .ready = Ready::kOut}, [&] {
      return ::write(fd, data + *written, size_bytes - *written);
    });
    if (n > 0) {
      *written += static_cast<std::size_t>(n);
    } else if (n == 0 || IsFullDisk(errno)) {
      return Condition::kOk;  // short: the disk is full
    } else {
      return ConditionFromErrno(errno, {.data = true});
    }
    // Cut short by a signal, waiting for the reader of a pipe or a device:
    // a stop asked for meanwhile happens here.
    if (*written < size_bytes) ProcessSignals::SafePoint();
  }
  return Condition::kOk;
}

Condition CutAt(int fd, off_t at) {
  if (HostCall({.fd = fd}, [&] { return ::ftruncate(fd, at); }) != 0)
    return ConditionFromErrno(errno);
  return Condition::kOk;
}

Condition CutAtPosition(int fd) {
  const off_t at =
      HostCall({.fd = fd}, [&] { return ::lseek(fd, 0, SEEK_CUR); });
  if (at < 0) return ConditionFromErrno(errno);
  return CutAt(fd, at);
}

}  // namespace platform::posix
