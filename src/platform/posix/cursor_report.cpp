/*
 * Finds the cursor of the terminal on descriptor 1 by writing a query to it and picking the answer
 * out of that terminal's input. AskCursorPosition opens the terminal's device and quiets it, then
 * ReadReport collects bytes until FindCursorReport accepts them or the time is up. The old mode
 * must be saved with TerminalGuard before it is changed, and is restored whether or not a report
 * came.
 */
#include "platform/posix/cursor_report.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "platform/posix/host_open.h"
#include "platform/posix/output_buffer.h"
#include "platform/posix/terminal_guard.h"

namespace platform::posix {

namespace {

constexpr int kStdOut = 1;
constexpr char kQuery[] = "\x1b[6n";
constexpr std::size_t kMaxKept = 256;
constexpr int kMaxNumber = 9999;

// Reads digits at `at`; false when there are none.
bool Number(std::string_view s, std::size_t& at, int& value) {
  const std::size_t start = at;
  value = 0;
  while (at < s.size() && s[at] >= '0' && s[at] <= '9') {
    // Digits after the value passes 9999 are consumed but not added, so it stays at most 99999 and
    // cannot overflow: 123456 gives 12345.
    if (value <= kMaxNumber) value = value * 10 + (s[at] - '0');
    ++at;
  }
  return at > start;
}

std::optional<TerminalPosition> ReadReport(int tty, int timeout_ms) {
  using Clock = std::chrono::steady_clock;
  // Fixed once, so that interrupted waits and stray bytes use up the time instead of starting it
  // again.
  const Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(timeout_ms);
  std::string input;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - Clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd p{tty, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    // One byte at a time: keys typed after the report are not taken.
    char byte;
    const ssize_t n = ::read(tty, &byte, 1);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return std::nullopt;
    input += byte;
    if (auto found = FindCursorReport(input)) return found;
    if (input.size() > kMaxKept) input.erase(0, input.size() - kMaxKept);
  }
}

}  // namespace

std::optional<TerminalPosition> FindCursorReport(std::string_view input) {
  for (std::size_t i = 0; i + 1 < input.size(); ++i) {
    if (input[i] != '\x1b' || input[i + 1] != '[') continue;
    std::size_t at = i + 2;
    TerminalPosition p{};
    // Each part must be followed by another byte before that byte is looked at, so a report still
    // arriving is no match yet. After a mismatch the search goes on at the next byte.
    if (Number(input, at, p.row) && at < input.size() && input[at] == ';' &&
        Number(input, ++at, p.column) && at < input.size() &&
        input[at] == 'R' && p.row > 0 && p.column > 0) {
      return p;
    }
  }
  return std::nullopt;
}

std::optional<TerminalPosition> AskCursorPosition(int timeout_ms,
                                                  bool* timed_out) {
  if (timed_out != nullptr) *timed_out = false;
  const char* name = ::ttyname(kStdOut);
  if (name == nullptr) return std::nullopt;
  const int tty = OpenHost(name, O_RDWR | O_NONBLOCK);
  if (tty < 0) return std::nullopt;
  std::optional<TerminalPosition> found;
  const pid_t foreground = ::tcgetpgrp(tty);
  termios mode;
  if ((foreground < 0 || foreground == ::getpgrp()) &&
      ::tcgetattr(tty, &mode) == 0 && TerminalGuard::Save(tty, mode)) {
    termios quiet = mode;
    quiet.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    // With both at zero a read returns at once with what is there; the waiting is left to poll,
    // which knows the deadline.
    quiet.c_cc[VMIN] = 0;
    quiet.c_cc[VTIME] = 0;
    // Keys typed ahead would come before the answer, and reading them would
    // take them from the shell they were typed for: then nothing is asked.
    int typed = 0;
    if (::tcsetattr(tty, TCSANOW, &quiet) == 0 &&
        ::ioctl(tty, FIONREAD, &typed) == 0 && typed == 0) {
      // The size less one leaves out the closing NUL. The flush must come before the wait, or the
      // query could still sit in the buffer.
      OutputBuffer::Append(kQuery, sizeof kQuery - 1);
      OutputBuffer::Flush();
      found = ReadReport(tty, timeout_ms);
      if (!found && timed_out != nullptr) *timed_out = true;
    }
    TerminalGuard::Restore(tty, /*keep_input=*/true);
  }
  ::close(tty);
  return found;
}

}  // namespace platform::posix
