#include "check/show_style.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/posix/terminal_capabilities.h"

namespace check {

namespace {

constexpr int kDefaultWidth = 80;
constexpr int kNarrowest = 40;
constexpr int kWidest = 1000;
constexpr int kFewestColors = 8;

// A positive number of columns, or 0.
int Columns(const char* text) {
  if (text == nullptr || *text == '\0') return 0;
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  return *end == '\0' && n > 0 && n <= kWidest ? static_cast<int>(n) : 0;
}

int WidthOf(int fd, bool terminal) {
  int width = 0;
  winsize size{};
  if (terminal && ::ioctl(fd, TIOCGWINSZ, &size) == 0) width = size.ws_col;
  if (width <= 0) width = Columns(std::getenv("COLUMNS"));
  if (width <= 0) width = kDefaultWidth;
  return std::clamp(width, kNarrowest, kWidest);
}

}  // namespace

bool TerminalShowsColor(const char* term) {
  if (term == nullptr || *term == '\0' || std::string_view(term) == "dumb") {
    return false;
  }
  const auto caps = platform::posix::LookUpTerminfo(
      term, platform::posix::TerminfoSearchPath(std::getenv("TERMINFO"),
                                                std::getenv("TERMINFO_DIRS"),
                                                std::getenv("HOME")));
  return !caps || caps->colors >= kFewestColors;
}

ListingStyle ChooseStyle(ColorWhen when, int fd) {
  const bool terminal = ::isatty(fd) != 0;
  const char* no_color = std::getenv("NO_COLOR");
  ListingStyle style;
  style.width = WidthOf(fd, terminal);
  switch (when) {
    case ColorWhen::kAlways:
      style.color = true;
      break;
    case ColorWhen::kNever:
      style.color = false;
      break;
    case ColorWhen::kAuto:
      style.color = terminal && (no_color == nullptr || *no_color == '\0') &&
                    TerminalShowsColor(std::getenv("TERM"));
      break;
  }
  return style;
}

}  // namespace check
