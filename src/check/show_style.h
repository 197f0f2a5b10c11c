// How --show's listing looks where it goes: colour on a terminal that has
// it, unless NO_COLOR is set or --color says otherwise; as wide as the
// terminal, or as COLUMNS says, from 40 to 1000 columns.
#ifndef DROVALIN_CHECK_SHOW_STYLE_H_
#define DROVALIN_CHECK_SHOW_STYLE_H_

#include "platform/host_inquiry.h"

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

// For the listing written where the host shows `view`: colour on a
// terminal of 8 colours or more.
ListingStyle ChooseStyle(ColorWhen when, const platform::TerminalView& view);

}  // namespace check

#endif  // DROVALIN_CHECK_SHOW_STYLE_H_
