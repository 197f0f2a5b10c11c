// How --show's listing looks where it goes: colour on a terminal that has
// it, unless NO_COLOR is set or --color says otherwise; as wide as the
// terminal, or as COLUMNS says.
#ifndef DROVALIN_CHECK_SHOW_STYLE_H_
#define DROVALIN_CHECK_SHOW_STYLE_H_

namespace check {

enum class ColorWhen { kAuto, kAlways, kNever };

// --show's options.
struct ShowOptions {
  bool json = false;  // --json
  bool all = false;   // --all
  ColorWhen color = ColorWhen::kAuto;
};

struct ListingStyle {
  bool color = false;
  int width = 80;    // columns
  bool all = false;  // every line, none left out of a long run
};

// For the listing written to descriptor `fd`.
ListingStyle ChooseStyle(ColorWhen when, int fd);

// Whether terminal type `term` shows colours: not for TERM unset, empty or
// "dumb", nor for an entry with fewer than 8 colours; a type without an
// entry is taken to speak the usual sequences, as the screen takes it.
bool TerminalShowsColor(const char* term);

}  // namespace check

#endif  // DROVALIN_CHECK_SHOW_STYLE_H_
