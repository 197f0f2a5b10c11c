// A disk file read as the program reads its input: the program's own
// text-file services take every line, with the end-of-file test before each
// read, up to the end of the data, and tell `observer` what they do as in a
// run (core/run_observer.h); a read that fails is told as a failure the trap
// takes. So a file's lines are always the program's own.
#ifndef DROVALIN_CHECK_INPUT_WALK_H_
#define DROVALIN_CHECK_INPUT_WALK_H_

#include <string>

#include "core/run_observer.h"
#include "platform/platform.h"

namespace check {

// Reads the file `name` names, as the program opens a name it is given,
// on `platform`, which has started, to the end of its data; the failure
// its opening met, 0 when it opened.
int WalkLines(platform::Platform& platform, const std::string& name,
              core::RunObserver& observer);

}  // namespace check

#endif  // DROVALIN_CHECK_INPUT_WALK_H_
