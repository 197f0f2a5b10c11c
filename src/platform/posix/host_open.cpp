#include "platform/posix/host_open.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/posix/process_signals.h"

namespace platform::posix {

int OpenHost(const char* path, int flags, mode_t mode) {
  for (;;) {
    const int fd = ::open(path, flags | O_CLOEXEC | O_NOCTTY, mode);
    if (fd >= 0 || errno != EINTR) return fd;
    ProcessSignals::SafePoint();
  }
}

int OpenDeviceNode(const char* node, Access access) {
  const int fd = OpenHost(
      node, (access == Access::kRead ? O_RDONLY : O_WRONLY) | O_NONBLOCK);
  if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace platform::posix
