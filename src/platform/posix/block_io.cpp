#include "platform/posix/block_io.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/posix/errno_condition.h"
#include "platform/posix/host_call.h"
#include "platform/posix/process_signals.h"

namespace platform::posix {

namespace {

// How many bytes the host holds for fd: 0 when none (or at the end of the
// data), -1 when it cannot tell.
int BytesReady(int fd) {
  int ready = 0;
  if (HostCall({.fd = fd}, [&] { return ::ioctl(fd, FIONREAD, &ready); }) != 0)
    return -1;
  return ready;
}

bool WouldWait(int fd) {
  pollfd p{fd, POLLIN, 0};
  return HostCall({.fd = fd}, [&] { return ::poll(&p, 1, 0); }) == 0;
}

// Waits first when told; interrupted, or finding nothing to read after all
// (another reader of the same pipe was first), a read that may wait waits
// again. A stop ends the wait.
ssize_t ReadOrWait(int fd, char* data, std::size_t size_bytes, bool wait_first,
                   bool may_wait) {
  bool wait = wait_first;
  return HostCall({.fd = fd, .ready = Ready::kIn}, [&] {
    if (wait) ProcessSignals::AwaitInputOrStop(fd);
    wait = may_wait;
    ProcessSignals::SafePoint();
    return ::read(fd, data, size_bytes);
  });
}

}  // namespace

Condition ReadBlock(int fd, char* data, std::size_t size_bytes,
                    std::size_t* got, bool may_wait, WaitingInput* input) {
  *got = 0;
  WaitingInput once;
  WaitingInput& known = input != nullptr ? *input : once;
  bool wait = false;
  if (may_wait && known.ready_bytes == 0) {
    const int ready = known.counts_ready ? BytesReady(fd) : -1;
    if (ready < 0) {
      known.counts_ready = false;
      wait = WouldWait(fd);
    } else {
      known.ready_bytes = static_cast<std::size_t>(ready);
      wait = ready == 0;
    }
    // Someone may have to answer what the program wrote before.
    if (wait) ProcessSignals::DeliverAll();
  }
  const ssize_t n = ReadOrWait(fd, data, size_bytes, wait, may_wait);
  if (n < 0) return ConditionFromErrno(errno);
  *got = static_cast<std::size_t>(n);
  known.ready_bytes -= std::min(known.ready_bytes, *got);
  if (*got == 0) known.ready_bytes = 0;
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

void WidenPipe(int fd, std::size_t bytes) {
#if defined(F_SETPIPE_SZ)
  const int now =
      HostCall({.fd = fd}, [&] { return ::fcntl(fd, F_GETPIPE_SZ); });
  if (now < 0 || static_cast<std::size_t>(now) >= bytes) return;
  // Refused (a user over the host's share of pipe memory) it stays as it is.
  HostCall({.fd = fd},
           [&] { return ::fcntl(fd, F_SETPIPE_SZ, static_cast<int>(bytes)); });
#else
  (void)fd;
  (void)bytes;
#endif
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
