// The command tail of a Windows program: the raw rest of its command line
// after the program's name, exactly as typed, quotes and blanks included,
// at most 126 bytes and then a carriage return: what DOS put in the program
// segment prefix. The name is what Windows takes as the program's: up to
// the next double quote when it begins with one, else up to the first
// blank.
#ifndef DROVALIN_PLATFORM_WIN32_HOST_COMMAND_TAIL_H_
#define DROVALIN_PLATFORM_WIN32_HOST_COMMAND_TAIL_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::win32 {

constexpr std::size_t kMaxCommandTail = 126;

std::string CommandTailOf(std::wstring_view command_line);

}  // namespace platform::win32

#endif  // DROVALIN_PLATFORM_WIN32_HOST_COMMAND_TAIL_H_
