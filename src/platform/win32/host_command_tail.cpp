#include "platform/win32/host_command_tail.h"

#include "platform/win32/console_text.h"

namespace platform::win32 {

std::string CommandTailOf(std::wstring_view command_line) {
  std::size_t end = 0;
  if (!command_line.empty() && command_line[0] == L'"') {
    end = command_line.find(L'"', 1);
    end = end == std::wstring_view::npos ? command_line.size() : end + 1;
  } else {
    end = command_line.find_first_of(L" \t");
    if (end == std::wstring_view::npos) end = command_line.size();
  }
  std::string tail = TextBytes(command_line.substr(end));
  if (tail.size() > kMaxCommandTail) tail.resize(kMaxCommandTail);
  return tail + '\r';
}

}  // namespace platform::win32
