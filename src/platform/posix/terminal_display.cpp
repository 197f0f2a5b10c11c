/*
 * Turns the screen's calls into escape sequences, sending as little as two tracked cursors allow:
 * cursor_ is where the screen wants the cursor, at_ is where the output so far has left the
 * terminal's own. ScrollUp and Store first notice a stop, then prepare the terminal, draw, and
 * settle a visible cursor back at cursor_. Showing the cursor puts region and autowrap back, and
 * until then TerminalGuard holds a sequence that does the same.
 */
#include "platform/posix/terminal_display.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/cp437.h"
#include "platform/posix/cursor_report.h"
#include "platform/posix/host_call.h"
#include "platform/posix/output_buffer.h"
#include "platform/posix/process_signals.h"
#include "platform/posix/terminal_guard.h"

namespace platform::posix {

namespace {

constexpr int kStdOut = 1;
constexpr int kDefaultColumns = 80;
constexpr int kDefaultRows = 25;
constexpr int kReportTimeoutMs = 250;
constexpr std::uint16_t kNormalShape = 0x0607;

constexpr std::string_view kPrepare =
    "\x1b[0m\x1b[?7l";  // default colours, no autowrap
constexpr std::string_view kResetRegion = "\x1b[r";
constexpr std::string_view kAutowrapOn = "\x1b[?7h";
constexpr std::string_view kHide = "\x1b[?25l";
constexpr std::string_view kShow = "\x1b[?25h";
// Split in two because a hex escape takes in each hex digit that follows, and D is one.
constexpr std::string_view kIndex =
    "\x1b"
    "D";
constexpr std::string_view kEraseRow = "\x1b[2K";

// Digits come out lowest first and are copied back in reverse: 25 is gathered as 5, 2. The do loop
// gives 0 its one digit; n must not be negative.
void AppendNumber(std::string& out, int n) {
  char digits[12];
  int size = 0;
  do {
    digits[size++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (size > 0) out += digits[--size];
}

// CSI a ; b final
void AppendCsi(std::string& out, int a, int b, char final) {
  out += "\x1b[";
  AppendNumber(out, a);
  out += ';';
  AppendNumber(out, b);
  out += final;
}

}  // namespace

TerminalDisplay::TerminalDisplay() {
  winsize size{};
  const bool known = HostCall({.fd = kStdOut}, [&] {
                       return ::ioctl(kStdOut, TIOCGWINSZ, &size);
                     }) == 0;
  // Each dimension falls back on its own, also when reported as 0; neither changes later.
  columns_ = known && size.ws_col > 0 ? size.ws_col : kDefaultColumns;
  rows_ = known && size.ws_row > 0 ? size.ws_row : kDefaultRows;
}

DisplayMode TerminalDisplay::GetMode() {
  DisplayMode mode;
  mode.columns = columns_;
  return mode;
}

CursorState TerminalDisplay::GetCursor(int /*page*/) {
  // The first call after construction or a resume overwrites cursor_, so the query has to come
  // before the screen places the cursor.
  if (!asked_) {
    asked_ = true;
    // No answer: column 1 of the bottom row, where a prompt's line ends.
    // A terminal that let the time-out pass once is not asked again.
    cursor_ = Position{rows_, 1};
    bool timed_out = false;
    const auto p = unanswered_
                       ? std::nullopt
                       : AskCursorPosition(kReportTimeoutMs, &timed_out);
    unanswered_ = unanswered_ || timed_out;
    if (p) {
      cursor_ =
          Position{std::min(p->row, rows_), std::min(p->column, columns_)};
      at_ = cursor_;
      at_known_ = true;
    }
  }
  return CursorState{cursor_.row, cursor_.column, kNormalShape};
}

void TerminalDisplay::SetCursorPosition(int /*page*/, int row, int column) {
  CatchUp();
  cursor_ =
      Position{std::clamp(row, 1, rows_), std::clamp(column, 1, columns_)};
  if (hidden_) {
    UpdateResetSequence();
  } else {
    MoveTo(cursor_.row, cursor_.column);
  }
}

void TerminalDisplay::SetCursorShape(std::uint16_t shape) {
  CatchUp();
  if (IsHiddenCursorShape(shape)) {
    if (hidden_) return;
    // This leaves a reset sequence that shows the cursor with the guard before the hiding bytes
    // are emitted.
    Prepare();
    Emit(kHide);
    hidden_ = true;
  } else if (hidden_ || prepared_) {
    PutBack();
  }
}

void TerminalDisplay::ScrollUp(const Window& window, int rows,
                               std::uint8_t /*attribute*/) {
  CatchUp();
  const int top = std::max(window.top, 1);
  const int bottom = std::min(window.bottom, rows_);
  if (top > bottom) return;
  Prepare();
  // For rows 5 to 20 the difference is 15: a scroll by 15 keeps one row, 16 blanks them all. A
  // one-row window has difference 0, so a positive count blanks it and SetRegion gets a top less
  // than its bottom.
  if (rows == 0 || rows > bottom - top) {
    BlankRows(top, bottom);
  } else {
    SetRegion(top, bottom);
    // An index on the region's bottom row scrolls the region, at any column.
    if (!at_known_ || at_.row != bottom) MoveTo(bottom, 1);
    for (int i = 0; i < rows; ++i) Emit(kIndex);
  }
  Settle();
}

void TerminalDisplay::Store(int /*page*/, int row, int column,
                            std::string_view glyphs,
                            std::uint8_t /*attribute*/) {
  CatchUp();
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return;
  glyphs = glyphs.substr(0, static_cast<std::size_t>(columns_ - column + 1));
  Prepare();
  MoveTo(row, column);
  // MoveTo builds its sequence in scratch_ too, so the glyphs are gathered only after it has run.
  scratch_.clear();
  for (const char g : glyphs)
    scratch_ += Cp437Utf8(static_cast<unsigned char>(g));
  Emit(scratch_);
  // Counts glyphs, not UTF-8 bytes. With 80 columns, 3 glyphs from column 78 give 81, so the place
  // becomes unknown and the next move is sent in full.
  at_.column += static_cast<int>(glyphs.size());
  // At the last column terminals differ in where the cursor stays.
  if (at_.column > columns_) at_known_ = false;
  Settle();
}

void TerminalDisplay::Bell() {
  CatchUp();
  Emit("\a");
}

void TerminalDisplay::CatchUp() {
  if (ProcessSignals::resumes() == resumes_seen_) return;
  resumes_seen_ = ProcessSignals::resumes();
  // The shell had the terminal meanwhile: its cursor, region and modes are
  // as the reset sequence and the shell left them, and the screen starts
  // again from the cursor, asked anew.
  prepared_ = hidden_ = false;
  region_top_ = region_bottom_ = 0;
  at_known_ = false;
  asked_ = false;
  resumed_ = true;
}

bool TerminalDisplay::TakeResumed() {
  CatchUp();
  return std::exchange(resumed_, false);
}

void TerminalDisplay::Emit(std::string_view bytes) {
  OutputBuffer::Append(bytes.data(), bytes.size());
}

void TerminalDisplay::Prepare() {
  if (prepared_) return;
  Emit(kPrepare);
  prepared_ = true;
  UpdateResetSequence();
}

void TerminalDisplay::PutBack() {
  if (prepared_) {
    if (region_top_ != 0) {
      Emit(kResetRegion);  // which also moves the cursor
      region_top_ = region_bottom_ = 0;
      at_known_ = false;
    }
    Emit(kAutowrapOn);
    prepared_ = false;
  }
  // Comes after the region reset, which would otherwise move the cursor away from here again.
  MoveTo(cursor_.row, cursor_.column);
  Emit(kShow);
  hidden_ = false;
  TerminalGuard::SetResetSequence(kStdOut, "", 0);
}

void TerminalDisplay::MoveTo(int row, int column) {
  if (at_known_ && at_.row == row && at_.column == column) return;
  // From row 5, column 40, going to column 1 of that row takes one carriage return; row 6 takes
  // the full sequence.
  if (at_known_ && at_.row == row && column == 1) {
    Emit("\r");
  } else {
    scratch_.clear();
    AppendCsi(scratch_, row, column, 'H');
    Emit(scratch_);
  }
  at_ = Position{row, column};
  at_known_ = true;
}

void TerminalDisplay::SetRegion(int top, int bottom) {
  if (region_top_ == top && region_bottom_ == bottom) return;
  scratch_.clear();
  AppendCsi(scratch_, top, bottom, 'r');
  Emit(scratch_);  // which also moves the cursor
  region_top_ = top;
  region_bottom_ = bottom;
  at_known_ = false;
}

void TerminalDisplay::BlankRows(int top, int bottom) {
  for (int row = top; row <= bottom; ++row) {
    MoveTo(row, 1);
    Emit(kEraseRow);
  }
}

void TerminalDisplay::Settle() {
  if (!hidden_) MoveTo(cursor_.row, cursor_.column);
}

// What a fatal signal or the end writes while the terminal is changed.
void TerminalDisplay::UpdateResetSequence() {
  if (!prepared_ && !hidden_) return;
  reset_.clear();
  // Region first, because resetting it moves the cursor; the position sent after it then holds.
  // The guard copies the bytes, so reset_ may be rebuilt freely.
  reset_ += kResetRegion;
  reset_ += kAutowrapOn;
  AppendCsi(reset_, cursor_.row, cursor_.column, 'H');
  reset_ += kShow;
  TerminalGuard::SetResetSequence(kStdOut, reset_.data(), reset_.size());
}

}  // namespace platform::posix
