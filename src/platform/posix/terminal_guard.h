// Puts terminals back however the program ends: the modes of terminals the
// program switched to raw mode, and a byte sequence that resets the screen.
// Kept in fixed storage so that a fatal signal's handler can restore them
// before the program dies of the signal: the terminals holder of
// ProcessSignals, registered when the first mode or sequence is kept.
#ifndef DROVALIN_PLATFORM_POSIX_TERMINAL_GUARD_H_
#define DROVALIN_PLATFORM_POSIX_TERMINAL_GUARD_H_

#include <termios.h>

#include <cstddef>

namespace platform::posix {

class TerminalGuard {
 public:
  // Remembers the mode of fd before it is changed; false when full.
  static bool Save(int fd, const termios& mode);
  // Puts fd's saved mode back and forgets it. Input typed and not yet read
  // is discarded, or with `keep_input` left for whoever reads next.
  static void Restore(int fd, bool keep_input = false);
  // The saved mode of `from` now belongs to `to`, another handle of the same
  // terminal.
  static void Transfer(int from, int to);
  // Puts every saved mode back and writes the reset sequence.
  static void RestoreAll();

  // While the program is stopped: the terminals as they were before the
  // program changed them, the program's own modes kept for Resume. The
  // reset sequence is written at Suspend and forgotten at Resume.
  static void Suspend();
  static void Resume();

  // Bytes written to `fd` by RestoreAll, so that a screen left in a changed
  // state is reset; an empty sequence clears it.
  static void SetResetSequence(int fd, const char* bytes, std::size_t size);
};

}  // namespace platform::posix

#endif  // DROVALIN_PLATFORM_POSIX_TERMINAL_GUARD_H_
