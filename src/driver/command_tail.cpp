/*
 * Normalises the raw tail in one forward scan; bytes outside a to z, such as E9h, pass through
 * unchanged.
 */
#include "driver/command_tail.h"

namespace driver {

std::string CopyCommandTail(const std::string& tail) {
  std::size_t i = 0;
  while (i < tail.size() && tail[i] == ' ') ++i;
  std::string copy;
  for (; i < tail.size() && tail[i] != '\r' && tail[i] != '\0'; ++i) {
    const char c = tail[i];
    copy += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return copy;
}

}  // namespace driver
