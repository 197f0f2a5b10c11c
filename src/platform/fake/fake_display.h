// A display for tests: a grid of cells with attributes, a cursor whose shape
// tells whether it is visible, and a record of the scrolls, stores and bells.
// A call outside the grid, or to a page other than the active one, throws:
// the screen must never make one.
#ifndef DROVALIN_PLATFORM_FAKE_FAKE_DISPLAY_H_
#define DROVALIN_PLATFORM_FAKE_FAKE_DISPLAY_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/display.h"

namespace platform::fake {

class FakeDisplay : public Display {
 public:
  struct Cell {
    unsigned char glyph = ' ';
    std::uint8_t attribute = 0x07;
  };
  struct Scroll {
    Window window;
    int rows;
    std::uint8_t attribute;
  };

  FakeDisplay(int columns, int rows);

  // --- The display as the program finds it.
  void SetGraphics(bool graphics) { mode_.graphics = graphics; }
  void SetCursor(int row, int column, std::uint16_t shape = 0x0607);
  // Writes `text` into the row from column 1 and blanks the rest, as an
  // earlier program left it.
  void Fill(int row, std::string_view text, std::uint8_t attribute = 0x07);
  // Gives the display back after another program wrote `text` on `row` and
  // left the visible cursor at (row + 1, 1), as a shell after Ctrl-Z.
  void Resume(int row, std::string_view text);

  // --- What it shows.
  // The row's glyphs, trailing blanks removed.
  std::string Text(int row) const;
  const Cell& At(int row, int column) const;
  const CursorState& cursor() const { return cursor_; }
  bool cursor_visible() const { return !IsHiddenCursorShape(cursor_.shape); }
  const std::vector<Scroll>& scrolls() const { return scrolls_; }
  int stores() const { return stores_; }
  int bells() const { return bells_; }

  // --- The seam.
  DisplayMode GetMode() override { return mode_; }
  int RowCount() override { return rows_; }
  CursorState GetCursor(int page) override;
  void SetCursorPosition(int page, int row, int column) override;
  void SetCursorShape(std::uint16_t shape) override { cursor_.shape = shape; }
  void ScrollUp(const Window& window, int rows,
                std::uint8_t attribute) override;
  void Store(int page, int row, int column, std::string_view glyphs,
             std::uint8_t attribute) override;
  void Bell() override { ++bells_; }
  bool TakeResumed() override { return std::exchange(resumed_, false); }

 private:
  Cell& CellAt(int row, int column);
  void CheckPage(int page) const;

  DisplayMode mode_;
  int rows_;
  std::vector<Cell> cells_;
  CursorState cursor_;
  std::vector<Scroll> scrolls_;
  int stores_ = 0;
  int bells_ = 0;
  bool resumed_ = false;
};

}  // namespace platform::fake

#endif  // DROVALIN_PLATFORM_FAKE_FAKE_DISPLAY_H_
