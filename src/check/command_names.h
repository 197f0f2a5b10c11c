// The two names the filter takes from its command tail, as it sees them,
// and whether the host's 126-byte tail cut the words the user gave.
#ifndef DROVALIN_CHECK_COMMAND_NAMES_H_
#define DROVALIN_CHECK_COMMAND_NAMES_H_

#include <string>
#include <vector>

#include "platform/platform.h"

namespace check {

struct CommandNames {
  std::string text;      // the command text: blanks skipped, upper case
  std::string given;     // the words as the user gave them, joined
  bool cut = false;      // the words did not fit in the tail
  std::string lost;      // what the cut took away, as given
  int count = 0;         // names found: 0, 1 or 2
  std::string name[3];   // name[1] and name[2]
  int cut_name = 0;      // the name that lost its end in the cut, 0 for none
  std::string cut_word;  // that name's word as given
};

// `words` are the words as given (the program's arguments); the tail comes
// from `platform`, which must not need its start for it.
CommandNames ReadCommandNames(platform::Platform& platform,
                              const std::vector<std::string>& words);

}  // namespace check

#endif  // DROVALIN_CHECK_COMMAND_NAMES_H_
