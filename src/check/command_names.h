// The two names the filter takes from its command tail, as it sees them,
// and whether the tail ends before some of what the user gave, as the host
// tells it: on Linux, before a word that does not fit in the 126 bytes,
// holds a carriage return, or holds a blank beside other characters, since
// every name is one whole argument; on Windows, after the 126th byte of the
// text typed.
#ifndef DROVALIN_CHECK_COMMAND_NAMES_H_
#define DROVALIN_CHECK_COMMAND_NAMES_H_

#include <string>
#include <vector>

#include "platform/host_inquiry.h"
#include "platform/platform.h"

namespace check {

struct CommandNames {
  std::string text;      // the command text: blanks skipped, upper case
  std::string given;     // the words as the user gave them, joined
  bool cut = false;      // some words were left out of the tail
  std::string lost;      // the words left out, as given, joined
  std::string left_out;  // the first of them
  platform::TailCut why = platform::TailCut::kNone;
  int count = 0;         // names found: 0, 1 or 2
  std::string name[3];   // name[1] and name[2]
  int missing_name = 0;  // the name the cut took away, 0 for none
  std::string ignored;   // the tail's words after the second name
};

// `words` are the words as given (the program's arguments); the tail, and
// what it leaves out, come from `platform`, which must not need its start
// for them.
CommandNames ReadCommandNames(platform::HostPlatform& platform,
                              const std::vector<std::string>& words);

}  // namespace check

#endif  // DROVALIN_CHECK_COMMAND_NAMES_H_
