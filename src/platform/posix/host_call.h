// The one rule for host calls that are interrupted or would block. Every
// host call of the POSIX layer goes through HostCall, but close, which Linux
// never makes again (the descriptor is released whatever it answers),
// isatty, which answers only yes or no, and the cursor query's read of the
// terminal, which keeps its own deadline:
// - a call a signal interrupted (EINTR) is made again, after a stop asked
//   for meanwhile;
// - a call that would block (EAGAIN), on a descriptor another program made
//   non-blocking, waits with poll until the descriptor is ready for what
//   the call does, and is made again. A call without a descriptor (a path,
//   the working directory) has nothing to wait for: it pauses a moment and
//   is made again, a bounded number of times.
// Safe in a signal's handler: poll and nanosleep are async-signal-safe, and
// a stop is never taken there.
#ifndef DROVALIN_PLATFORM_POSIX_HOST_CALL_H_
#define DROVALIN_PLATFORM_POSIX_HOST_CALL_H_

#include <poll.h>

#include <cerrno>
#include <type_traits>

namespace platform::posix {

constexpr int kNoDescriptor = -1;

// What a call does with its descriptor, for the wait: data in, data out, or
// neither (a status, a cut, a reservation).
enum class Ready : short {
  kIn = POLLIN,
  kOut = POLLOUT,
  kAny = POLLIN | POLLOUT
};

// The descriptor a call works on, and whether the program may stop (Ctrl-Z)
// when the call is interrupted: not in the middle of what a terminal must
// get whole, nor inside a stop's own calls.
struct CallOn {
  int fd = kNoDescriptor;
  Ready ready = Ready::kAny;
  bool may_stop = true;
};

// After a failed call with `error`: false when that is its answer; true when
// it is to be made again (after the wait the error asks for).
bool CallAgain(int error, const CallOn& on, int* attempts);

// Makes the call until it succeeds or fails for good; its result, with errno
// set as the last try left it. A call fails when it returns -1, or a null
// pointer with errno set (a null with errno clear is readdir's end).
template <typename Call>
auto HostCall(const CallOn& on, Call&& call) -> decltype(call()) {
  int attempts = 0;
  for (;;) {
    errno = 0;
    const auto result = call();
    bool failed;
    if constexpr (std::is_pointer_v<decltype(call())>) {
      failed = result == nullptr && errno != 0;
    } else {
      failed = result == -1;
    }
    if (!failed || !CallAgain(errno, on, &attempts)) return result;
  }
}

// A call that names no descriptor.
template <typename Call>
auto HostCall(Call&& call) -> decltype(call()) {
  return HostCall(CallOn{}, static_cast<Call&&>(call));
}

}  // namespace platform::posix

#endif  // DROVALIN_PLATFORM_POSIX_HOST_CALL_H_
