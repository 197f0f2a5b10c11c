/*
 * Draws on a Windows console through its screen buffer functions. Open measures the window once,
 * and later calls turn rows and columns counted from 1 into buffer cells by that fixed origin.
 * Changes to cells and cursor position are made while a ProcessConsole::Hold is alive, and the
 * cursor's shape goes through ProcessConsole::SetCursor. The cursor found at construction is kept
 * both as the console's own record and as a shape number, so that a caller handing the number back
 * gets the record.
 */
#include "platform/win32/console_display.h"

#include <algorithm>
#include <memory>

#include "platform/cp437.h"
#include "platform/win32/process_console.h"

namespace platform::win32 {

namespace {

constexpr int kMaxColumns = 255;
constexpr int kScanLines = 8;  // of a character cell, for the cursor shape

// The shape of a cursor of `percent` of the cell, from the bottom up.
std::uint16_t ShapeOf(const CONSOLE_CURSOR_INFO& info) {
  // Rounds up to whole scan lines: 25 percent gives (200 + 99) / 100 = 2.
  const int lines = std::clamp(
      static_cast<int>((info.dwSize * kScanLines + 99) / 100), 1, kScanLines);
  const int start = kScanLines - lines;
  // Start line in the high byte, end line in the low one: two lines of eight give 0x0607. Bit
  // 0x2000 added below marks a hidden cursor.
  const std::uint16_t shape =
      static_cast<std::uint16_t>((start << 8) | (kScanLines - 1));
  return info.bVisible ? shape : static_cast<std::uint16_t>(shape | 0x2000);
}

}  // namespace

std::unique_ptr<ConsoleDisplay> ConsoleDisplay::Open(HANDLE output) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!::GetConsoleScreenBufferInfo(output, &info)) return nullptr;
  return std::unique_ptr<ConsoleDisplay>(new ConsoleDisplay(output, info));
}

// The window's edges are inclusive, hence the + 1: Top 100 and Bottom 124 make 25 rows.
ConsoleDisplay::ConsoleDisplay(HANDLE output,
                               const CONSOLE_SCREEN_BUFFER_INFO& info)
    : output_(output),
      top_(info.srWindow.Top),
      left_(info.srWindow.Left),
      columns_(std::clamp(info.srWindow.Right - info.srWindow.Left + 1, 1,
                          kMaxColumns)),
      rows_(std::max(info.srWindow.Bottom - info.srWindow.Top + 1, 1)) {
  // Preset because the query's result is not checked; 25 percent is the shape 0x0607.
  start_cursor_ = CONSOLE_CURSOR_INFO{25, TRUE};
  ::GetConsoleCursorInfo(output_, &start_cursor_);
  start_shape_ = ShapeOf(start_cursor_);
}

DisplayMode ConsoleDisplay::GetMode() {
  return DisplayMode{columns_, 0, false};
}

CursorState ConsoleDisplay::GetCursor(int /*page*/) {
  CursorState cursor;
  cursor.shape = start_shape_;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (::GetConsoleScreenBufferInfo(output_, &info)) {
    cursor.row = info.dwCursorPosition.Y - top_ + 1;
    cursor.column = info.dwCursorPosition.X - left_ + 1;
  }
  CONSOLE_CURSOR_INFO now;
  if (::GetConsoleCursorInfo(output_, &now)) {
    if (now.dwSize != start_cursor_.dwSize ||
        now.bVisible != start_cursor_.bVisible) {
      cursor.shape = ShapeOf(now);
    }
  }
  return cursor;
}

// Clamps into the screen, so row 0 becomes row 1 and a column past the edge becomes the last one.
COORD ConsoleDisplay::Cell(int row, int column) const {
  return COORD{static_cast<SHORT>(left_ + std::clamp(column, 1, columns_) - 1),
               static_cast<SHORT>(top_ + std::clamp(row, 1, rows_) - 1)};
}

void ConsoleDisplay::SetCursorPosition(int /*page*/, int row, int column) {
  ProcessConsole::Hold hold;
  ::SetConsoleCursorPosition(output_, Cell(row, column));
}

void ConsoleDisplay::SetCursorShape(std::uint16_t shape) {
  // Starts from the cursor found at start, so passing start_shape_ falls through both branches and
  // restores its exact percentage, which a trip through scan lines would round.
  CONSOLE_CURSOR_INFO info = start_cursor_;
  if (IsHiddenCursorShape(shape)) {
    info.bVisible = FALSE;
  } else if (shape != start_shape_) {
    const int start = (shape >> 8) & 0x1F;
    const int end = shape & 0x1F;
    const int lines = std::clamp(end - start + 1, 1, kScanLines);
    // Rounds down where ShapeOf rounds up, so the line count survives: 3 lines give 37 percent,
    // and ShapeOf makes (296 + 99) / 100 = 3 of it.
    info.dwSize = static_cast<DWORD>(lines * 100 / kScanLines);
    info.bVisible = TRUE;
  }
  ProcessConsole::SetCursor(output_, info, start_cursor_);
}

// Takes no lock itself: ScrollUp holds it around the call. Both row bounds are inclusive.
void ConsoleDisplay::BlankRows(int first_row, int last_row, int left, int right,
                               std::uint8_t attribute) {
  const DWORD width = static_cast<DWORD>(right - left + 1);
  for (int row = first_row; row <= last_row; ++row) {
    DWORD done = 0;
    ::FillConsoleOutputCharacterW(output_, L' ', width, Cell(row, left), &done);
    ::FillConsoleOutputAttribute(output_, attribute, width, Cell(row, left),
                                 &done);
  }
}

void ConsoleDisplay::ScrollUp(const Window& window, int rows,
                              std::uint8_t attribute) {
  const int top = std::clamp(window.top, 1, rows_);
  const int bottom = std::clamp(window.bottom, top, rows_);
  const int left = std::clamp(window.left, 1, columns_);
  const int right = std::clamp(window.right, left, columns_);
  ProcessConsole::Hold hold;
  // True only if at least one row survives the move. Zero, a negative count or the window's full
  // height and more blank the whole window instead.
  if (rows > 0 && rows <= bottom - top) {
    const COORD from = Cell(top + rows, left);
    const COORD to = Cell(bottom, right);
    const SMALL_RECT moved{from.X, from.Y, to.X, to.Y};
    const COORD corner = Cell(top, left);
    // Limits the move to the window, so cells around it stay as they are.
    const SMALL_RECT clip{corner.X, corner.Y, to.X, to.Y};
    CHAR_INFO fill;
    fill.Char.UnicodeChar = L' ';
    fill.Attributes = attribute;
    ::ScrollConsoleScreenBufferW(output_, &moved, &clip, corner, &fill);
    // Scrolling rows 1 to 25 by 2 moves rows 3 to 25 up and blanks 24 and 25.
    BlankRows(bottom - rows + 1, bottom, left, right, attribute);
  } else {
    BlankRows(top, bottom, left, right, attribute);
  }
}

void ConsoleDisplay::Store(int /*page*/, int row, int column,
                           std::string_view glyphs, std::uint8_t attribute) {
  // A start off the screen is dropped, not clamped as in Cell, or text would land in the wrong
  // place.
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return;
  // Cuts at the right edge without wrapping: at column 78 of 80, three glyphs fit.
  const std::size_t n =
      std::min(glyphs.size(), static_cast<std::size_t>(columns_ - column + 1));
  if (n == 0) return;
  // cells_ is a member so that its storage is reused from call to call.
  cells_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    cells_[i].Char.UnicodeChar = static_cast<WCHAR>(
        Cp437CodePoint(static_cast<unsigned char>(glyphs[i])));
    cells_[i].Attributes = attribute;
  }
  const COORD at = Cell(row, column);
  // Not const, since the console writes back the rectangle it really used.
  SMALL_RECT region{at.X, at.Y, static_cast<SHORT>(at.X + n - 1), at.Y};
  ProcessConsole::Hold hold;
  ::WriteConsoleOutputW(output_, cells_.data(), COORD{static_cast<SHORT>(n), 1},
                        COORD{0, 0}, &region);
}

void ConsoleDisplay::Bell() { ::MessageBeep(0xFFFFFFFF); }

}  // namespace platform::win32
