// The copy of the command tail the program works on.
#ifndef DROVALIN_DRIVER_COMMAND_TAIL_H_
#define DROVALIN_DRIVER_COMMAND_TAIL_H_

#include <string>

namespace driver {

// From the tail as the operating system hands it over: leading spaces (not
// tabs) skipped, cut at the first CR or 00h, a to z upper-cased, trailing
// blanks kept.
std::string CopyCommandTail(const std::string& tail);

}  // namespace driver

#endif  // DROVALIN_DRIVER_COMMAND_TAIL_H_
