// The platform of the machine the program runs on, chosen when the program
// is built: the POSIX host on Linux, the Win32 host on Windows. The
// programs' entry points make theirs here and name no host of their own.
#ifndef DROVALIN_PLATFORM_HOST_PLATFORM_H_
#define DROVALIN_PLATFORM_HOST_PLATFORM_H_

#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

// The host platform of this process; `argc` and `argv` are main's, from
// which a host that hands over arguments makes the command tail. A host
// that makes the tail of the process's command line itself skips the
// program's name and then `own_words` words: the options of a companion
// that runs the program with the words after them (`argv` then holds the
// program's name and those words).
std::unique_ptr<Platform> MakeHostPlatform(int argc, const char* const* argv,
                                           int own_words = 0);

// main's `argc` words as the host's command tail holds them, the program's
// name first: for a companion that reads its own options from them and says
// which words the user gave. Linux's are `argv` itself; Windows' are split
// from the process's wide command line, in code page 437 bytes, as its tail
// is made.
std::vector<std::string> HostArguments(int argc, const char* const* argv);

}  // namespace platform

#endif  // DROVALIN_PLATFORM_HOST_PLATFORM_H_
