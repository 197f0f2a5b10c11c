/*
 * Settles the listing's colour and width from the terminal view and the environment; ChooseStyle
 * leaves `all` at its default.
 */
#include "check/show_style.h"

#include <algorithm>
#include <cstdlib>

namespace check {

namespace {

constexpr int kDefaultWidth = 80;
constexpr int kNarrowest = 40;
constexpr int kWidest = 1000;
constexpr int kFewestColors = 8;

// A positive number of columns, at most the widest, or 0.
int Columns(const char* text) {
  if (text == nullptr || *text == '\0') return 0;
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  // Trailing text voids the whole value: "80x" gives 0, not 80, and WidthOf falls back to the
  // default.
  if (*end != '\0' || n <= 0) return 0;
  // Cut while still a long, so a value past int's range becomes 1000 before the cast.
  return static_cast<int>(std::min<long>(n, kWidest));
}

int WidthOf(const platform::TerminalView& view) {
  int width = view.terminal ? view.columns : 0;
  if (width <= 0) width = Columns(std::getenv("COLUMNS"));
  if (width <= 0) width = kDefaultWidth;
  // COLUMNS=20 passes the tests above and is raised to 40 here.
  return std::clamp(width, kNarrowest, kWidest);
}

}  // namespace

ListingStyle ChooseStyle(ColorWhen when, const platform::TerminalView& view) {
  const char* no_color = std::getenv("NO_COLOR");
  ListingStyle style;
  style.width = WidthOf(view);
  switch (when) {
    case ColorWhen::kAlways:
      style.color = true;
      break;
    case ColorWhen::kNever:
      style.color = false;
      break;
    case ColorWhen::kAuto:
      // An empty NO_COLOR counts as unset.
      style.color = view.terminal &&
                    (no_color == nullptr || *no_color == '\0') &&
                    view.colors >= kFewestColors;
      break;
  }
  return style;
}

}  // namespace check
