#include "platform/posix/host_command_tail.h"

#include <string_view>

namespace platform::posix {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// An argument as a DOS user typed it.
std::string AsTyped(std::string_view argument) {
  bool blank = false;
  bool other = false;
  for (const char c : argument) (IsBlank(c) ? blank : other) = true;
  if (blank && other) return '"' + std::string(argument) + '"';
  return std::string(argument);
}

}  // namespace

std::string JoinCommandTail(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    const std::string word = AsTyped(argv[i]);
    const std::size_t separator = i > 1 ? 1 : 0;
    if (tail.size() + separator + word.size() > kMaxCommandTail) break;
    if (separator != 0) tail += ' ';
    tail += word;
  }
  return tail + '\r';
}

}  // namespace platform::posix
