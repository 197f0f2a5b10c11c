// A terminal for end-to-end tests: libvterm's emulator on the master side of
// a pseudo-terminal, and a runner that starts drovalin on its slave side.
#ifndef DROVALIN_TESTS_TERMINAL_EMULATOR_H_
#define DROVALIN_TESTS_TERMINAL_EMULATOR_H_

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "test_support/end_to_end_table.h"

struct VTerm;
struct VTermScreen;

namespace e2e {

class Emulator {
 public:
  Emulator(int rows, int columns);
  ~Emulator();
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  // Shows bytes as the terminal would.
  void Feed(std::string_view bytes);
  // The terminal's answers to what it was fed (cursor reports), taken out.
  std::string TakeAnswers();

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  // A row's text as UTF-8, counted from 1, trailing blanks removed.
  std::string Row(int row) const;
  // Every cell of the row is in the default colours.
  bool DefaultColours(int row) const;
  int CursorRow() const;     // counted from 1
  int CursorColumn() const;  // counted from 1
  bool CursorVisible() const { return cursor_visible_; }

  // Probes that overwrite the screen: text at the last column wraps, and a
  // line feed on the bottom row scrolls the whole screen.
  bool AutowrapOn();
  bool WholeScreenScrolls();

 private:
  static int OnTermProp(int prop, void* value, void* user);
  char32_t At(int row, int column) const;

  int rows_;
  int columns_;
  VTerm* vt_;
  VTermScreen* screen_;
  std::string answers_;
  bool cursor_visible_ = true;
};

// An argument of the program that stands for the pseudo-terminal's own path
// (/dev/pts/N).
inline constexpr char kTerminalPath[] = "<terminal>";

struct TerminalRunOptions {
  // Starts the program; none: the built drovalin.
  test_support::Launcher launcher;
  std::string term = "xterm";      // TERM; empty: unset
  bool answer = true;              // the terminal answers the cursor query
  std::string typed_ahead;         // keys typed before the program starts
  std::string typed_after_answer;  // keys typed right after the answer
  // Runs in the child just before the program starts.
  std::function<void()> in_child;
  // Called after each piece of output has been shown.
  std::function<void(Emulator&, pid_t)> on_output;
  // Keys typed after each piece of output has been shown.
  std::function<std::string(Emulator&)> keys_on_output;
  // Under a small shell: the program is its foreground job, and when the
  // job stops, the shell takes the terminal, writes `shell_text` and
  // continues the job in the foreground, as `fg` does.
  bool job_control = false;
  std::string shell_text;
};

struct TerminalRunResult {
  std::string out;  // every byte the program wrote to the terminal
  int status = -1;  // exit status, or -1 when the program died of a signal
  int signal = 0;
  bool modes_kept = false;   // the terminal's modes were as at start afterwards
  std::string unread_input;  // typed keys left for the next program to read
};

// Runs drovalin (or what the launcher starts) with `args` in `dir` on a
// pseudo-terminal of the emulator's size, as its controlling terminal,
// showing its output on the emulator.
TerminalRunResult RunInTerminal(Emulator& emulator, const std::string& dir,
                                const std::vector<std::string>& args,
                                const TerminalRunOptions& options = {});

}  // namespace e2e

#endif  // DROVALIN_TESTS_TERMINAL_EMULATOR_H_
