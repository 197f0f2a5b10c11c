// Console lines on the screen: the geometry found at start, a scrolling
// window that leaves the screen's bottom row alone, the wrap at the screen
// width with its pending column, the control characters, and the cursor,
// which stays hidden from the first screen access to the end.
//
// The screen keeps its own cursor; the display's cursor follows it (hidden,
// so unseen) after every text, so that a display that has to be put back in
// a hurry knows where the next output belongs.
#ifndef DROVALIN_TEXTIO_CONSOLE_SCREEN_H_
#define DROVALIN_TEXTIO_CONSOLE_SCREEN_H_

#include <cstdint>
#include <string_view>

#include "platform/display.h"
#include "textio/console/console_sink.h"

namespace textio {

class Screen : public ConsoleSink {
 public:
  explicit Screen(platform::Display& display) : display_(display) {}

  // Geometry, start cursor, scroll pending; once, at the console start-up.
  void StartUp();

  // The screen byte step over every byte of `bytes`.
  void Put(std::string_view bytes) override;
  int Column() const override { return column_; }
  int Width() const override { return columns_; }
  // Shows the display's cursor at the screen's, with the shape it had at
  // start; nothing when the screen was never used.
  void End() override;
  // After the display was given back, the cursor is read again as at start;
  // the next access scrolls when it is on the bottom row, and hides the
  // cursor again.
  void CatchUp() override;

  int Row() const { return row_; }
  bool used() const { return used_; }

 private:
  int WindowBottom() const { return rows_ - 1; }
  platform::Window WindowCells() const;
  void Access() {
    if (!used_) FirstAccess();
  }
  void FirstAccess();
  void PlaceCursor(const platform::CursorState& cursor);
  void Step(unsigned char byte);
  void Glyph(unsigned char byte);
  void NextLine();
  void ScrollWindow();
  void Tab();
  void Home();
  void ClearWindow();
  void CursorRight();
  void CursorLeft();
  void CursorUp();
  void CursorDown();

  platform::Display& display_;
  int columns_ = 80;
  int rows_ = 25;
  int page_ = 0;
  bool graphics_ = false;
  int row_ = 1;
  int column_ = 1;  // columns_ + 1: the pending wrap
  std::uint16_t start_shape_ = 0;
  bool scroll_pending_ = false;
  bool used_ = false;
};

}  // namespace textio

#endif  // DROVALIN_TEXTIO_CONSOLE_SCREEN_H_
