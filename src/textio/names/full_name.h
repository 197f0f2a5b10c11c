// Fully qualified names: the canonical form of a file name that is opened and
// compared ("C:\WORK\IN.TXT"): a drive letter, a colon, and the path from the
// drive's root in upper case.
#ifndef DROVALIN_TEXTIO_NAMES_FULL_NAME_H_
#define DROVALIN_TEXTIO_NAMES_FULL_NAME_H_

#include <cstddef>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace textio {

// How the rules made a name into its full name, for a caller that explains
// it (drovalin-check): the rule a refused name broke, and the components the
// rules fitted, which then name another file than the one given.
struct NameReport {
  enum class Broken {
    kNone,
    kForbiddenCharacter,  // `character`
    kTooLong,             // `length`: the full name's; 0 when it has none
    kSecondDot,           // in `component`
    kLeadingDot,          // `component` begins with a dot: no "." or ".."
    kAboveRoot,           // a ".." above the root
    kNoCurrentDirectory,  // drive `character` has none (68)
  };
  struct Fitted {
    std::string given;   // the component as the name holds it, upper case
    std::string fitted;  // as the full name holds it
  };
  Broken broken = Broken::kNone;
  char character = 0;
  std::size_t length = 0;
  std::string component;  // as given, up to where it broke the rule
  // For kSecondDot: the name part was full, so its ninth character began
  // the extension, and the dot given is a second one.
  bool extension_by_fitting = false;
  std::vector<Fitted> fitted;  // in the order of the name
};

// The fully qualified name of a file name; raises 64 for a name the rules
// refuse and 68 for a drive without a current directory. `report`, when
// given, is told why, or what was fitted.
std::string FullName(platform::Platform& platform, const std::string& name,
                     NameReport* report = nullptr);

// A '*' or '?' after the last separator.
bool HasWildcardInLastComponent(const std::string& full_name);

}  // namespace textio

#endif  // DROVALIN_TEXTIO_NAMES_FULL_NAME_H_
