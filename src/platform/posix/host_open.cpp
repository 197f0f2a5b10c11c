/*
 * Opens host paths and device nodes through HostCall, the second by way of the first.
 */
#include "platform/posix/host_open.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/posix/host_call.h"

namespace platform::posix {

int OpenHost(const char* path, int flags, mode_t mode) {
  return HostCall(
      [&] { return ::open(path, flags | O_CLOEXEC | O_NOCTTY, mode); });
}

int OpenDeviceNode(const char* node, Access access) {
  const int fd = OpenHost(
      node, (access == Access::kRead ? O_RDONLY : O_WRONLY) | O_NONBLOCK);
  if (fd >= 0) {
    const int status =
        HostCall({.fd = fd}, [&] { return ::fcntl(fd, F_GETFL); });
    // O_NONBLOCK served the open alone; when either fcntl fails, the descriptor is still returned,
    // left non-blocking.
    if (status >= 0) {
      HostCall({.fd = fd},
               [&] { return ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK); });
    }
  }
  return fd;
}

}  // namespace platform::posix
