#include "textio/console/screen.h"

#include <algorithm>

namespace textio {

namespace {

constexpr std::uint8_t kAttribute = 0x07;  // light grey on black
constexpr std::uint16_t kHiddenShape = 0x2707;
constexpr int kTabStop = 8;
constexpr int kMaxColumns = 255;
constexpr int kMaxRows = 255;
// Below two rows there would be no window above the bottom row.
constexpr int kMinRows = 2;

constexpr unsigned char kBell = 0x07;
constexpr unsigned char kTab = 0x09;
constexpr unsigned char kLineFeed = 0x0A;
constexpr unsigned char kHome = 0x0B;
constexpr unsigned char kClearWindow = 0x0C;
constexpr unsigned char kCarriageReturn = 0x0D;
constexpr unsigned char kCursorRight = 0x1C;
constexpr unsigned char kCursorLeft = 0x1D;
constexpr unsigned char kCursorUp = 0x1E;
constexpr unsigned char kCursorDown = 0x1F;

bool AllAtLeastSpace(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char b) {
    return static_cast<unsigned char>(b) >= 0x20;
  });
}

}  // namespace

void Screen::StartUp() {
  // 1. Geometry.
  const platform::DisplayMode mode = display_.GetMode();
  columns_ = std::clamp(mode.columns, 1, kMaxColumns);
  page_ = mode.active_page;
  rows_ = std::clamp(display_.RowCount(), kMinRows, kMaxRows);
  graphics_ = mode.graphics;
  const platform::CursorState cursor = display_.GetCursor(page_);
  start_shape_ = cursor.shape;
  PlaceCursor(cursor);
}

void Screen::PlaceCursor(const platform::CursorState& cursor) {
  // 2. The cursor; in a graphics mode its position means nothing.
  if (!graphics_) {
    row_ = std::clamp(cursor.row, 1, rows_);
    column_ = std::clamp(cursor.column, 1, columns_);
  }
  // 3. Never on the bottom row: the window moves up at the first access.
  scroll_pending_ = row_ == rows_;
  if (scroll_pending_) row_ = WindowBottom();
}

void Screen::CatchUp() {
  if (!display_.TakeResumed()) return;
  used_ = false;
  PlaceCursor(display_.GetCursor(page_));
}

platform::Window Screen::WindowCells() const {
  return platform::Window{1, 1, WindowBottom(), columns_};
}

void Screen::FirstAccess() {
  used_ = true;
  if (scroll_pending_) ScrollWindow();
  display_.SetCursorShape(kHiddenShape);
}

void Screen::Put(std::string_view bytes) {
  CatchUp();
  if (bytes.empty()) return;
  // A text that fits in the rest of the row, with no control in it, goes to
  // the display in one store.
  if (column_ - 1 + static_cast<int>(bytes.size()) <= columns_ &&
      AllAtLeastSpace(bytes)) {
    Access();
    display_.Store(page_, row_, column_, bytes, kAttribute);
    column_ += static_cast<int>(bytes.size());
  } else {
    for (const char b : bytes) Step(static_cast<unsigned char>(b));
  }
  if (used_) {
    display_.SetCursorPosition(page_, row_, std::min(column_, columns_));
  }
}

void Screen::Step(unsigned char byte) {
  if (byte == kBell) {
    display_.Bell();
    return;
  }
  Access();
  switch (byte) {
    case kTab:
      Tab();
      break;
    case kLineFeed:
    case kCarriageReturn:
      NextLine();
      break;
    case kHome:
      Home();
      break;
    case kClearWindow:
      ClearWindow();
      break;
    case kCursorRight:
      CursorRight();
      break;
    case kCursorLeft:
      CursorLeft();
      break;
    case kCursorUp:
      CursorUp();
      break;
    case kCursorDown:
      CursorDown();
      break;
    default:
      Glyph(byte);
      break;
  }
}

void Screen::Glyph(unsigned char byte) {
  if (column_ > columns_) NextLine();
  const char glyph = static_cast<char>(byte);
  display_.Store(page_, row_, column_, std::string_view(&glyph, 1), kAttribute);
  ++column_;
}

void Screen::NextLine() {
  column_ = 1;
  if (row_ > WindowBottom()) row_ = WindowBottom();
  if (row_ == WindowBottom()) {
    ScrollWindow();
  } else {
    ++row_;
  }
}

void Screen::ScrollWindow() { display_.ScrollUp(WindowCells(), 1, kAttribute); }

// Blanks up to the next stop, but never more than a row of them: on a screen
// narrower than a stop the column would never reach one.
void Screen::Tab() {
  for (int blanks = 1;; ++blanks) {
    Glyph(' ');
    if ((column_ - 1) % kTabStop == 0 || blanks == columns_) return;
  }
}

void Screen::Home() {
  row_ = 1;
  column_ = 1;
}

void Screen::ClearWindow() {
  display_.ScrollUp(WindowCells(), 0, kAttribute);
  Home();
}

// The four cursor controls never scroll, and leave a cursor outside the
// window where it is.
void Screen::CursorRight() {
  if (row_ > WindowBottom()) return;
  if (++column_ <= columns_) return;
  if (row_ == WindowBottom()) {
    column_ = columns_;
  } else {
    ++row_;
    column_ = 1;
  }
}

void Screen::CursorLeft() {
  if (row_ > WindowBottom()) return;
  if (--column_ >= 1) return;
  if (row_ == 1) {
    column_ = 1;
  } else {
    --row_;
    column_ = columns_;
  }
}

void Screen::CursorUp() {
  if (row_ > 1 && row_ <= WindowBottom()) --row_;
}

void Screen::CursorDown() {
  if (row_ < WindowBottom()) ++row_;
}

void Screen::End() {
  CatchUp();
  if (!used_) return;
  display_.SetCursorPosition(page_, row_, std::min(column_, columns_));
  display_.SetCursorShape(start_shape_);
}

}  // namespace textio
