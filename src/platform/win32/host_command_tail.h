// The command tail of a Windows program: the raw rest of its command line
// after the program's name, exactly as typed, quotes and blanks included,
// at most 126 bytes and then a carriage return: what DOS put in the program
// segment prefix. The name is what Windows takes as the program's: up to
// the next double quote when it begins with one, else up to the first
// blank.
//
// drovalin-check runs the program with the words after its own options:
// those words are skipped as the C runtime splits words (blanks outside
// double quotes end one), and the tail is the rest, as typed. The words it
// reads its options from, and says the user gave, are split the same way,
// from the same wide command line, in the tail's own bytes: what it echoes
// of a name is what the tail holds.
#ifndef DROVALIN_PLATFORM_WIN32_HOST_COMMAND_TAIL_H_
#define DROVALIN_PLATFORM_WIN32_HOST_COMMAND_TAIL_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_inquiry.h"
#include "platform/platform.h"

namespace platform::win32 {

constexpr std::size_t kMaxCommandTail = 126;

struct HostCommandTail {
  std::string tail;  // ended by a carriage return
  TailLoss loss;     // what the 126 bytes cut off: kCutShort, or none
};

// The tail of `command_line`, after the program's name and `own_words`
// words.
HostCommandTail MakeCommandTail(std::wstring_view command_line,
                                int own_words = 0);

// The program's name and the words after it, as the C runtime splits them,
// each character its code page 437 byte as in the tail (kSubstitute for one
// the code page cannot show), never the ANSI code page's.
std::vector<std::string> CommandWords(std::wstring_view command_line);

// The tail alone.
inline std::string CommandTailOf(std::wstring_view command_line) {
  return MakeCommandTail(command_line).tail;
}

}  // namespace platform::win32

#endif  // DROVALIN_PLATFORM_WIN32_HOST_COMMAND_TAIL_H_
