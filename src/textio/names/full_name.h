// Fully qualified names: the canonical form of a file name that is opened and
// compared ("C:\WORK\IN.TXT"): a drive letter, a colon, and the path from the
// drive's root in upper case.
#ifndef DROVALIN_TEXTIO_NAMES_FULL_NAME_H_
#define DROVALIN_TEXTIO_NAMES_FULL_NAME_H_

#include <string>

#include "platform/platform.h"

namespace textio {

// The fully qualified name of a file name; raises 64 for a name the rules
// refuse and 68 for a drive without a current directory.
std::string FullName(platform::Platform& platform, const std::string& name);

// A '*' or '?' after the last separator.
bool HasWildcardInLastComponent(const std::string& full_name);

}  // namespace textio

#endif  // DROVALIN_TEXTIO_NAMES_FULL_NAME_H_
