// The terminal's cursor position, asked once by a cursor-position report.
#ifndef DROVALIN_PLATFORM_POSIX_CURSOR_REPORT_H_
#define DROVALIN_PLATFORM_POSIX_CURSOR_REPORT_H_

#include <optional>
#include <string_view>

namespace platform::posix {

struct TerminalPosition {
  int row;  // counted from 1
  int column;
};

// Asks the terminal of standard output where its cursor is and waits up to
// `timeout_ms` for the answer; nothing when there is none. The answer comes
// as input of that terminal, whatever standard input is, so it is read from
// the terminal's own device, with echo and line editing off meanwhile. A
// program in the background asks nothing: reading would stop it. Nor does
// one whose terminal holds keys typed ahead: they are left for the shell,
// and so is whatever is typed after the report. `timed_out`, when given, is
// set when the terminal was asked and did not answer in time.
std::optional<TerminalPosition> AskCursorPosition(int timeout_ms,
                                                  bool* timed_out = nullptr);

// The first complete report (ESC [ row ; column R) in `input`.
std::optional<TerminalPosition> FindCursorReport(std::string_view input);

}  // namespace platform::posix

#endif  // DROVALIN_PLATFORM_POSIX_CURSOR_REPORT_H_
