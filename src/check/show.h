// drovalin-check --show: the dry run, with the input listed line by line
// and each line's fate, as the program's run gives it, instead of the
// account.
#ifndef DROVALIN_CHECK_SHOW_H_
#define DROVALIN_CHECK_SHOW_H_

#include "check/command_line.h"

namespace check {

// The dry run of drovalin with the command line's words, listed as its
// --show options say; its exit status is the dry run's.
int Show(const CommandLine& line);

}  // namespace check

#endif  // DROVALIN_CHECK_SHOW_H_
