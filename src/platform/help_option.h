// drovalin's own options. `drovalin --help` and `drovalin --version`: the
// one word, when the working directory has no entry of that name, is
// answered with a text instead of a run. `--` as the first word, under the
// same condition, ends the options and is left out of the command tail, so
// that `drovalin -- -v out.txt` reads `-v`. Every other command line is file
// names, as it was on DOS. The texts are the same on every host; what the
// working directory holds is the host's to tell.
#ifndef DROVALIN_PLATFORM_HELP_OPTION_H_
#define DROVALIN_PLATFORM_HELP_OPTION_H_

#include <memory>

#include "platform/platform.h"

namespace platform {

// The text drovalin prints for its words (argv[0] is the program), or
// nullptr when the words are file names.
const char* AnswerToOption(int argc, const char* const* argv);

// The host platform of a run with these words (MakeHostPlatform), the
// option that ends the options left out of its command tail; `own_words`
// are a companion's own words before the program's.
std::unique_ptr<Platform> MakeRunPlatform(int argc, const char* const* argv,
                                          int own_words = 0);

// Whether the program would find an entry of the working directory under
// `name`, in any letter case. A folder that cannot be listed may still hold
// one, so it counts as holding it. Each host defines it.
bool WorkingDirectoryHolds(const char* name);

}  // namespace platform

#endif  // DROVALIN_PLATFORM_HELP_OPTION_H_
