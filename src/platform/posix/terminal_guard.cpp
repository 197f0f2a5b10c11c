#include "platform/posix/terminal_guard.h"

#include "platform/posix/disk_writer.h"
#include "platform/posix/output_buffer.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <initializer_list>
#include <cstring>

namespace platform::posix {

namespace {

constexpr int kMaxSaved = 8;
constexpr std::size_t kMaxReset = 256;

struct Saved {
  volatile sig_atomic_t in_use;
  int fd;
  termios mode;
};

Saved g_saved[kMaxSaved];
char g_reset[kMaxReset];
volatile sig_atomic_t g_reset_size = 0;
int g_reset_fd = -1;

// Async-signal-safe: only tcsetattr and write.
void RestoreEverything() {
  if (g_reset_size > 0) {
    const ssize_t ignored = ::write(g_reset_fd, g_reset, static_cast<std::size_t>(g_reset_size));
    (void)ignored;
    g_reset_size = 0;
  }
  for (Saved& s : g_saved) {
    if (s.in_use) {
      ::tcsetattr(s.fd, TCSAFLUSH, &s.mode);
      s.in_use = 0;
    }
  }
}

void OnFatalSignal(int signal_number) {
  DiskWriter::DeliverAllFromSignal();
  OutputBuffer::FlushFromSignal();
  RestoreEverything();
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

}  // namespace

void TerminalGuard::InstallSignalHandlers() {
  for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(s, &action, nullptr);
  }
}

bool TerminalGuard::Save(int fd, const termios& mode) {
  for (Saved& s : g_saved) {
    if (!s.in_use) {
      s.fd = fd;
      s.mode = mode;
      s.in_use = 1;
      return true;
    }
  }
  return false;
}

void TerminalGuard::Restore(int fd) {
  for (Saved& s : g_saved) {
    if (s.in_use && s.fd == fd) {
      ::tcsetattr(s.fd, TCSAFLUSH, &s.mode);
      s.in_use = 0;
    }
  }
}

void TerminalGuard::RestoreAll() { RestoreEverything(); }

void TerminalGuard::SetResetSequence(int fd, const char* bytes,
                                     std::size_t size) {
  g_reset_size = 0;
  if (size > kMaxReset) size = kMaxReset;
  std::memcpy(g_reset, bytes, size);
  g_reset_fd = fd;
  g_reset_size = static_cast<sig_atomic_t>(size);
}

}  // namespace platform::posix
