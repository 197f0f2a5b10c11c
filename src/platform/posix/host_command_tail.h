// The command tail a DOS program received, made of a Linux program's
// arguments.
//
// Every name in the tail is one whole argument: the arguments are joined by
// single spaces, and the tail ends before the first argument that does not
// fit whole in DOS's 126 bytes, that holds a carriage return (where a DOS
// tail ends), or that holds a space or tab beside other characters (whose
// words the splitter would take as names of other files). That argument and
// every one after it are left out, so no name is ever a shorter or other
// word than one the user passed. An argument of blanks only stays: it can
// never become a name.
#ifndef DROVALIN_PLATFORM_POSIX_HOST_COMMAND_TAIL_H_
#define DROVALIN_PLATFORM_POSIX_HOST_COMMAND_TAIL_H_

#include <cstddef>
#include <string>

#include "platform/host_inquiry.h"
#include "platform/platform.h"

namespace platform::posix {

constexpr std::size_t kMaxCommandTail = 126;

// Why the tail ends before an argument: kNone, kDoesNotFit,
// kCarriageReturn or kBlankBesideOthers.
using LeftOut = TailCut;

struct HostCommandTail {
  std::string tail;  // ended by a carriage return
  std::size_t kept;  // how many arguments it holds, from the first
  LeftOut why;       // why argument `kept` (counting from 0) is left out
};

// The arguments after the program's name.
HostCommandTail MakeCommandTail(int argc, const char* const* argv);

// What the tail leaves out of the arguments.
TailLoss CommandTailLossOf(int argc, const char* const* argv);

// The tail alone.
inline std::string JoinCommandTail(int argc, const char* const* argv) {
  return MakeCommandTail(argc, argv).tail;
}

}  // namespace platform::posix

#endif  // DROVALIN_PLATFORM_POSIX_HOST_COMMAND_TAIL_H_
