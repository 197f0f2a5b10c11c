#include "platform/posix/output_buffer.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/posix/job_control.h"

namespace platform::posix {

namespace {

constexpr int kStdOut = 1;
constexpr std::size_t kCapacity = 64 * 1024;

// Fixed storage, so that a signal handler sees consistent contents: bytes are
// copied before the size that covers them is raised.
char g_data[kCapacity];
volatile std::size_t g_size = 0;
volatile sig_atomic_t g_flushing = 0;

// A stop asked for while the write waits for its reader happens here, since
// that reader may have stopped too (a pager) and would never read on. Not on
// a terminal, where the rest of an escape sequence must follow its beginning
// with nothing of the shell's in between.
void WriteAll(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(kStdOut, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{kStdOut, POLLOUT, 0};
      ::poll(&p, 1, -1);
    } else if (n == 0 || errno != EINTR) {
      return;  // dropped
    }
    if (size > 0 && JobControl::StopPending() && !::isatty(kStdOut))
      JobControl::SafePoint();
  }
}

}  // namespace

void OutputBuffer::Append(const char* data, std::size_t size) {
  if (g_size + size > kCapacity) Flush();
  if (size >= kCapacity) {
    g_flushing = 1;
    WriteAll(data, size);
    g_flushing = 0;
    return;
  }
  std::memcpy(g_data + g_size, data, size);
  g_size = g_size + size;
}

// A flush under way is not started again by a stop inside it.
void OutputBuffer::Flush() {
  if (g_size == 0 || g_flushing) return;
  g_flushing = 1;
  WriteAll(g_data, g_size);
  g_size = 0;
  g_flushing = 0;
}

void OutputBuffer::FlushFromSignal() {
  if (g_flushing || g_size == 0) return;
  WriteAll(g_data, g_size);
  g_size = 0;
}

}  // namespace platform::posix
