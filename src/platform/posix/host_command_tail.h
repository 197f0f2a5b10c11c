// The command tail a DOS program received, made of a Linux program's
// arguments.
//
// The shell has taken the quotes off a name that holds a blank, so it
// comes back inside double quotes, as it was typed on DOS: the splitter then
// makes of it what it did there, words that no name rule accepts, and never
// two names of other files. An argument of blanks only stays as it is, as
// it can never be part of a name. DOS held at most 126 bytes; longer
// arguments end the tail before the first one that does not fit whole, so
// that a cut never leaves a shorter, different name.
#ifndef DROVALIN_PLATFORM_POSIX_HOST_COMMAND_TAIL_H_
#define DROVALIN_PLATFORM_POSIX_HOST_COMMAND_TAIL_H_

#include <cstddef>
#include <string>

namespace platform::posix {

constexpr std::size_t kMaxCommandTail = 126;

// The arguments after the program's name, joined by single spaces and
// ended by a carriage return.
std::string JoinCommandTail(int argc, const char* const* argv);

}  // namespace platform::posix

#endif  // DROVALIN_PLATFORM_POSIX_HOST_COMMAND_TAIL_H_
