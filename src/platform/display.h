// The video display on the platform seam, in the shape of the PC video
// services: the display mode with its column count and active page, the row
// count, the cursor's position and shape, scrolling a window up, storing
// characters with their attribute into the cells of the active page, and the
// bell. Rows and columns are counted from 1, as the console counts them.
//
// Calls do not fail: a display that cannot do something leaves it undone.
#ifndef DROVALIN_PLATFORM_DISPLAY_H_
#define DROVALIN_PLATFORM_DISPLAY_H_

#include <cstdint>
#include <string_view>

namespace platform {

struct DisplayMode {
  int columns = 80;
  int active_page = 0;
  bool graphics = false;  // a graphics mode: the cursor position means nothing
};

// The cursor shape is the start and end scan line, as the video services
// keep it; a start line with bit 5 set (2707h, say) hides the cursor.
struct CursorState {
  int row = 1;
  int column = 1;
  std::uint16_t shape = 0x0607;
};

constexpr bool IsHiddenCursorShape(std::uint16_t shape) {
  return (shape & 0x6000) == 0x2000;
}

// A rectangle of cells, edges included.
struct Window {
  int top = 1;
  int left = 1;
  int bottom = 1;
  int right = 1;
};

class Display {
 public:
  virtual ~Display() = default;

  // The mode the display is in: its columns, active page, text or graphics.
  virtual DisplayMode GetMode() = 0;
  // The display's row count; 25 when the display reports none.
  virtual int RowCount() = 0;
  // The cursor of the page: its position and shape.
  virtual CursorState GetCursor(int page) = 0;
  // Moves the page's cursor to a cell of the display.
  virtual void SetCursorPosition(int page, int row, int column) = 0;
  // The cursor's new shape; a hidden one (IsHiddenCursorShape) hides it.
  virtual void SetCursorShape(std::uint16_t shape) = 0;
  // Moves the window's contents up by `rows` rows; the rows that come in at
  // the bottom are blanks of `attribute`. Zero rows blanks the whole window.
  virtual void ScrollUp(const Window& window, int rows,
                        std::uint8_t attribute) = 0;
  // Stores the glyphs, each with `attribute`, into consecutive cells of one
  // row from (row, column) on. The cursor does not move.
  virtual void Store(int page, int row, int column, std::string_view glyphs,
                     std::uint8_t attribute) = 0;
  // Sounds the bell; nothing shown changes, the cursor stays.
  virtual void Bell() = 0;

  // True once after the display was given back to the program (a stopped
  // job that continues): others have written on it meanwhile, and the
  // screen starts again from the display's cursor as at start.
  virtual bool TakeResumed() { return false; }
};

}  // namespace platform

#endif  // DROVALIN_PLATFORM_DISPLAY_H_
