// drovalin-check --show: the dry run, with the input listed line by line
// and each line's fate, as the program's run gives it, instead of the
// account.
#ifndef DROVALIN_CHECK_SHOW_H_
#define DROVALIN_CHECK_SHOW_H_

#include <string>
#include <vector>

#include "check/show_style.h"

namespace check {

// The dry run of drovalin with `words`; its exit status is the dry run's.
int Show(const std::vector<std::string>& words, const ShowOptions& options);

}  // namespace check

#endif  // DROVALIN_CHECK_SHOW_H_
