// The platform of the machine the program runs on, chosen when the program
// is built: the POSIX host on Linux. The programs' entry points make theirs
// here and name no host of their own.
#ifndef DROVALIN_PLATFORM_HOST_PLATFORM_H_
#define DROVALIN_PLATFORM_HOST_PLATFORM_H_

#include <memory>

#include "platform/platform.h"

namespace platform {

// The host platform of this process; `argc` and `argv` are main's, from
// which a host that hands over arguments makes the command tail.
std::unique_ptr<Platform> MakeHostPlatform(int argc, const char* const* argv);

// `drovalin --help` and `drovalin --version`: the one word, when the working
// directory has no entry of that name, is answered with a text instead of a
// run; every other command line is file names, as it was on DOS. The text
// drovalin prints for its words (argv[0] is the program), or nullptr when
// the words are file names. Asked before the platform is made.
const char* AnswerToOption(int argc, const char* const* argv);

}  // namespace platform

#endif  // DROVALIN_PLATFORM_HOST_PLATFORM_H_
