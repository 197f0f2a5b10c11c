/*
 * Walks the upper-cased tail one character at a time, with a single flag, InWord, telling whether
 * a name is open. Opening a name advances count, and its characters are appended to that entry, so
 * the entries must be empty on entry.
 */
#include "driver/split_command_tail.h"

#include "core/numbers.h"
#include "core/strings.h"
#include "driver/command_tail.h"

namespace driver {

const core::Procedure kSplitCommandTail{2, "SplitCommandTail"};

namespace {

using core::Chr;
using core::Concat;
using core::Equal;
using core::Len;
using core::Mid;
using core::ToInt16;
using core::ToInt32;

core::Where At(int statement) {
  return core::Where{&kSplitCommandTail, statement};
}

}  // namespace

void SplitCommandTail(float& count, NameArray& names, float& limit,
                      core::ErrorTrap& trap, platform::Platform& platform) {
  std::string CommandText;
  std::string ch;
  // 1.
  const float True = -1;
  // Statement 9 tests a bitwise complement: ~0 is -1, which is nonzero, while ~-1 is 0, so True
  // has to be -1.
  const float False = 0;
  // 2.
  count = 0;
  // 3.
  float InWord = False;
  // 4.
  trap.Do(At(4),
          [&] { CommandText = CopyCommandTail(platform.CommandTail()); });
  // 5.
  const float length = static_cast<float>(Len(CommandText));
  // 6. The limit is copied when the loop starts; the test comes first.
  const float loop_limit = length;
  // An empty tail gives a limit of 0, and 1 > 0 ends the loop at once.
  for (float i = 1; !(i > loop_limit); i = i + 1) {
    // 7.
    trap.Do(At(7), [&] { ch = Mid(CommandText, ToInt16(i), 1); });
    // 8. Neither a space nor a tab.
    if (trap.If(At(8), [&] { return !Equal(ch, " ") && !Equal(ch, Chr(9)); })) {
      // 9. Not in a word: a name begins.
      if (~ToInt32(InWord) != 0) {
        // 10.
        if (count == limit) return;
        // 11.
        count = count + 1;
        // 12.
        InWord = True;
      }
      // 13.
      trap.Do(At(13), [&] {
        std::string& name = names[static_cast<std::size_t>(ToInt16(count))];
        name = Concat(name, ch);
      });
    } else {
      // 14.
      InWord = False;
    }
    // 15. Next position.
  }
}

}  // namespace driver
