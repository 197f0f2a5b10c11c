// The display on a terminal (standard output), driven by ANSI/VT sequences.
//
// The geometry is the terminal's (80 columns and 25 rows when it reports
// none); the start cursor comes from a cursor-position report, asked again
// after a stop, as the shell has written meanwhile; a terminal that does not
// answer is not asked again. Scrolling a window is the terminal's scrolling
// region and an index at its bottom; a one-row window, which no region can be,
// is blanked instead. Scrolls and blanks act on whole rows: the screen's window
// always spans the width. Autowrap is off while drawing, since the screen wraps
// itself. Every cell is shown in the terminal's default colours, which is
// attribute 07h, the only one the screen uses; glyphs are code page 437, as
// UTF-8.
//
// Little is sent: the terminal's cursor is moved only when the next cell is
// not where it already stands. The hidden cursor's position is not sent at
// all until the cursor is shown, which puts the terminal back as it was
// (region, autowrap) with the cursor there. Until then a fatal signal or the
// end of the program does the same through TerminalGuard.
//
// Everything goes through OutputBuffer, in order with the rest of standard
// output. Nothing is sent before the first change to the screen, so a run
// that never draws leaves the terminal as it found it.
#ifndef DROVALIN_PLATFORM_POSIX_TERMINAL_DISPLAY_H_
#define DROVALIN_PLATFORM_POSIX_TERMINAL_DISPLAY_H_

#include <string>
#include <string_view>

#include "platform/display.h"

namespace platform::posix {

class TerminalDisplay : public Display {
 public:
  TerminalDisplay();

  DisplayMode GetMode() override;
  int RowCount() override { return rows_; }
  CursorState GetCursor(int page) override;
  void SetCursorPosition(int page, int row, int column) override;
  void SetCursorShape(std::uint16_t shape) override;
  void ScrollUp(const Window& window, int rows,
                std::uint8_t attribute) override;
  void Store(int page, int row, int column, std::string_view glyphs,
             std::uint8_t attribute) override;
  void Bell() override;
  bool TakeResumed() override;

 private:
  struct Position {
    int row = 1;
    int column = 1;
  };

  // Before every call: after a stop the terminal is as the shell left it,
  // and the screen is told at its next line. Display calls are no place to
  // stop, so that a line is never drawn in part from an old cursor.
  void CatchUp();
  void Emit(std::string_view bytes);
  // Default colours and autowrap off, once before the first change.
  void Prepare();
  // Region and autowrap back, the cursor at the hardware cursor, shown.
  void PutBack();
  void MoveTo(int row, int column);
  void SetRegion(int top, int bottom);
  void BlankRows(int top, int bottom);
  // A visible cursor goes back where the hardware cursor is after drawing.
  void Settle();
  void UpdateResetSequence();

  int columns_;
  int rows_;
  bool asked_ = false;
  bool unanswered_ = false;  // the cursor query's time-out passed
  bool resumed_ = false;     // not yet taken by the screen
  Position cursor_;          // the hardware cursor, as the screen set it
  Position at_;              // the terminal's cursor, where our output left it
  bool at_known_ = false;
  bool prepared_ = false;
  bool hidden_ = false;
  int region_top_ = 0;  // 0: no region set
  int region_bottom_ = 0;
  int resumes_seen_ = 0;
  std::string scratch_;
  std::string reset_;
};

}  // namespace platform::posix

#endif  // DROVALIN_PLATFORM_POSIX_TERMINAL_DISPLAY_H_
