// The display on a Windows console (standard output's screen buffer).
//
// The screen is the console's window, not its buffer: rows and columns
// count from the window's top left cell, and the window found at start
// stays the screen for the run, at most 255 columns. Cells are written with
// WriteConsoleOutputW, each byte its code page 437 glyph and the attribute
// byte as it is, which means on a console what it meant on the PC display.
// A window scrolls as the console scrolls a rectangle to a place inside it
// (the part below the top rows moved up, never to a place above the buffer,
// which some consoles refuse), and the rows it frees are then filled with
// blanks. The cursor shape is the console's cursor size and visibility; the
// shape found at start comes back exactly as it was. Every change goes
// through ProcessConsole's lock, which also puts the cursor back on Ctrl-C.
#ifndef DROVALIN_PLATFORM_WIN32_CONSOLE_DISPLAY_H_
#define DROVALIN_PLATFORM_WIN32_CONSOLE_DISPLAY_H_

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/win32/windows_api.h"

namespace platform::win32 {

class ConsoleDisplay : public Display {
 public:
  // nullptr when `output` is no console screen buffer.
  static std::unique_ptr<ConsoleDisplay> Open(HANDLE output);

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

 private:
  ConsoleDisplay(HANDLE output, const CONSOLE_SCREEN_BUFFER_INFO& info);

  // A cell of the screen in the console's buffer.
  COORD Cell(int row, int column) const;
  void BlankRows(int first_row, int last_row, int left, int right,
                 std::uint8_t attribute);

  HANDLE output_;
  SHORT top_;  // the window's place in the buffer
  SHORT left_;
  int columns_;
  int rows_;
  CONSOLE_CURSOR_INFO start_cursor_{};
  std::uint16_t start_shape_ = 0x0607;
  std::vector<CHAR_INFO> cells_;
};

}  // namespace platform::win32

#endif  // DROVALIN_PLATFORM_WIN32_CONSOLE_DISPLAY_H_
