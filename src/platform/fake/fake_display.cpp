/*
 * Keeps the grid row by row in one vector and passes every cell access through one bounds check,
 * so coordinates outside the grid throw instead of landing in a neighbouring row. The set-up
 * calls, the seam's calls and the read-back calls share the same cells and cursor. A call that
 * names a page has it checked before anything changes.
 */
#include "platform/fake/fake_display.h"

#include <stdexcept>

namespace platform::fake {

FakeDisplay::FakeDisplay(int columns, int rows)
    : rows_(rows), cells_(static_cast<std::size_t>(columns * rows)) {
  mode_.columns = columns;
}

void FakeDisplay::SetCursor(int row, int column, std::uint16_t shape) {
  cursor_ = CursorState{row, column, shape};
}

void FakeDisplay::Fill(int row, std::string_view text, std::uint8_t attribute) {
  for (int column = 1; column <= mode_.columns; ++column) {
    const std::size_t i = static_cast<std::size_t>(column - 1);
    CellAt(row, column) = Cell{
        static_cast<unsigned char>(i < text.size() ? text[i] : ' '), attribute};
  }
}

void FakeDisplay::Resume(int row, std::string_view text) {
  Fill(row, text);
  cursor_ = CursorState{row + 1, 1, 0x0607};
  resumed_ = true;
}

std::string FakeDisplay::Text(int row) const {
  std::string text;
  for (int column = 1; column <= mode_.columns; ++column) {
    text += static_cast<char>(At(row, column).glyph);
  }
  // On a row of blanks the search gives npos, and npos + 1 wraps to 0, so the whole string goes.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

const FakeDisplay::Cell& FakeDisplay::At(int row, int column) const {
  if (row < 1 || row > rows_ || column < 1 || column > mode_.columns) {
    throw std::out_of_range("cell outside the display");
  }
  // Row by row from 1-based coordinates: with 80 columns, (2, 1) is index 80.
  return cells_[static_cast<std::size_t>((row - 1) * mode_.columns + column -
                                         1)];
}

FakeDisplay::Cell& FakeDisplay::CellAt(int row, int column) {
  return const_cast<Cell&>(
      static_cast<const FakeDisplay*>(this)->At(row, column));
}

void FakeDisplay::CheckPage(int page) const {
  if (page != mode_.active_page) throw std::logic_error("not the active page");
}

CursorState FakeDisplay::GetCursor(int page) {
  CheckPage(page);
  return cursor_;
}

void FakeDisplay::SetCursorPosition(int page, int row, int column) {
  CheckPage(page);
  At(row, column);  // inside the display
  cursor_.row = row;
  cursor_.column = column;
}

void FakeDisplay::ScrollUp(const Window& window, int rows,
                           std::uint8_t attribute) {
  // Both corners are checked before the scroll is recorded, so one refused here leaves no entry in
  // scrolls().
  At(window.top, window.left);
  At(window.bottom, window.right);
  scrolls_.push_back(Scroll{window, rows, attribute});
  const int height = window.bottom - window.top + 1;
  if (rows == 0 || rows > height) rows = height;
  // Top to bottom, because a row is copied from one further down that must still be intact.
  // Scrolling rows 5 to 10 by 2, row 5 takes row 7, and rows 9 and 10 turn blank.
  for (int row = window.top; row <= window.bottom; ++row) {
    for (int column = window.left; column <= window.right; ++column) {
      CellAt(row, column) = row + rows <= window.bottom
                                ? CellAt(row + rows, column)
                                : Cell{' ', attribute};
    }
  }
}

void FakeDisplay::Store(int page, int row, int column, std::string_view glyphs,
                        std::uint8_t attribute) {
  CheckPage(page);
  ++stores_;
  for (const char g : glyphs) {
    CellAt(row, column++) = Cell{static_cast<unsigned char>(g), attribute};
  }
}

}  // namespace platform::fake
