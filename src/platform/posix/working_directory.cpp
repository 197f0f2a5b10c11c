// The POSIX host's answer to what the working directory holds.
#include <dirent.h>

#include "platform/host_platform.h"

namespace platform {
namespace {

char AsciiUpperChar(char c) {
  // Only a to z change, so bytes above 7Fh must match exactly, whatever the locale.
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameIgnoringAsciiCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (AsciiUpperChar(*a) != AsciiUpperChar(*b)) return false;
  }
  // At least one name has ended here; HELP against HELPER compares '\0' with 'E' and is no match.
  return *a == *b;
}

}  // namespace

bool WorkingDirectoryHolds(const char* name) {
  DIR* dir = ::opendir(".");
  if (dir == nullptr) return true;
  bool found = false;
  while (const dirent* entry = ::readdir(dir)) {
    if (SameIgnoringAsciiCase(entry->d_name, name)) {
      found = true;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

}  // namespace platform
