#include "platform/posix/host_call.h"

#include <time.h>

#include "platform/posix/process_signals.h"

namespace platform::posix {

namespace {

// A call without a descriptor that keeps answering EAGAIN gives up after
// about a second.
constexpr int kMaxPauses = 1000;
constexpr long kPauseNanoseconds = 1000 * 1000;

}  // namespace

bool CallAgain(int error, const CallOn& on, int* attempts) {
  if (error == EINTR) {
    if (on.may_stop) ProcessSignals::SafePoint();
    return true;
  }
  if (error != EAGAIN && error != EWOULDBLOCK) return false;
  if (on.fd != kNoDescriptor) {
    pollfd p{on.fd, static_cast<short>(on.ready), 0};
    // Interrupted, or the descriptor gone: the call itself tells.
    (void)::poll(&p, 1, -1);
    return true;
  }
  if (++*attempts > kMaxPauses) {
    errno = error;
    return false;
  }
  timespec pause{0, kPauseNanoseconds};
  (void)::nanosleep(&pause, nullptr);
  return true;
}

}  // namespace platform::posix
