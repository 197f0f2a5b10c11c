#include "platform/posix/terminal_guard.h"

#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/posix/host_call.h"
#include "platform/posix/process_signals.h"

namespace platform::posix {

namespace {

constexpr int kMaxSaved = 8;
constexpr std::size_t kMaxReset = 256;

// What a fatal signal's handler reads: in_use, fd, mode (written before
// in_use is raised), the reset sequences and their sizes, current and fd.
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<std::size_t>::is_always_lock_free);
struct Saved {
  std::atomic<bool> in_use{false};
  std::atomic<int> fd{-1};
  termios mode;
  termios running;  // the program's own mode, while it is stopped
  bool suspended;
};

Saved g_saved[kMaxSaved];
// Two copies of the reset sequence: a new one is written into the copy not in
// use and then made current, so that a signal never sees half of one.
char g_reset[2][kMaxReset];
std::atomic<std::size_t> g_reset_size[2] = {0, 0};
std::atomic<int> g_reset_current{0};
std::atomic<int> g_reset_fd{-1};

// The terminal's calls are made whole, never with a stop in between: they
// run in a stop's own hooks and in signals' handlers.
CallOn Quiet(int fd) { return CallOn{.fd = fd, .may_stop = false}; }

void SetMode(int fd, int when, const termios& mode) {
  HostCall(Quiet(fd), [&] { return ::tcsetattr(fd, when, &mode); });
}

void WriteResetSequence() {
  const int current = g_reset_current;
  if (g_reset_size[current] > 0) {
    const int fd = g_reset_fd;
    const ssize_t ignored = HostCall(Quiet(fd), [&] {
      return ::write(fd, g_reset[current], g_reset_size[current]);
    });
    (void)ignored;
  }
}

// Async-signal-safe: only tcsetattr and write.
void RestoreEverything() {
  WriteResetSequence();
  g_reset_size[g_reset_current] = 0;
  for (Saved& s : g_saved) {
    if (s.in_use) {
      SetMode(s.fd, TCSAFLUSH, s.mode);
      s.in_use = false;
    }
  }
}

void Register() {
  if (ProcessSignals::Registered(Holder::kTerminals)) return;
  ProcessSignals::Register(Holder::kTerminals,
                           {.restore = RestoreEverything,
                            .suspend = TerminalGuard::Suspend,
                            .resume = TerminalGuard::Resume});
}

}  // namespace

bool TerminalGuard::Save(int fd, const termios& mode) {
  Register();
  for (Saved& s : g_saved) {
    if (!s.in_use) {
      s.fd = fd;
      s.mode = mode;
      s.in_use.store(true, std::memory_order_release);
      return true;
    }
  }
  return false;
}

void TerminalGuard::Restore(int fd, bool keep_input) {
  for (Saved& s : g_saved) {
    if (s.in_use && s.fd == fd) {
      SetMode(s.fd, keep_input ? TCSADRAIN : TCSAFLUSH, s.mode);
      s.in_use = false;
    }
  }
}

void TerminalGuard::Transfer(int from, int to) {
  for (Saved& s : g_saved) {
    if (s.in_use && s.fd == from) s.fd = to;
  }
}

void TerminalGuard::RestoreAll() { RestoreEverything(); }

void TerminalGuard::Suspend() {
  WriteResetSequence();
  for (Saved& s : g_saved) {
    s.suspended = s.in_use && HostCall(Quiet(s.fd), [&] {
                                return ::tcgetattr(s.fd, &s.running);
                              }) == 0;
    if (s.suspended) SetMode(s.fd, TCSADRAIN, s.mode);
  }
}

void TerminalGuard::Resume() {
  for (Saved& s : g_saved) {
    if (s.in_use && s.suspended) SetMode(s.fd, TCSADRAIN, s.running);
    s.suspended = false;
  }
  // The screen starts again from the shell's cursor: until it changes the
  // terminal anew there is nothing to reset.
  g_reset_size[g_reset_current] = 0;
}

void TerminalGuard::SetResetSequence(int fd, const char* bytes,
                                     std::size_t size) {
  Register();
  const int next = 1 - g_reset_current;
  if (size > kMaxReset) size = kMaxReset;
  std::memcpy(g_reset[next], bytes, size);
  g_reset_size[next] = size;
  g_reset_fd = fd;
  g_reset_current.store(next, std::memory_order_release);
}

}  // namespace platform::posix
