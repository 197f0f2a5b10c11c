#include "platform/host_platform.h"

#include "platform/win32/host_command_tail.h"
#include "platform/win32/win32_platform.h"

namespace platform {

// Windows hands the program its command line whole: the tail is made of it,
// not of the arguments the C runtime split it into.
std::unique_ptr<HostPlatform> MakeHostPlatform(int /*argc*/,
                                               const char* const* /*argv*/,
                                               int own_words) {
  return std::make_unique<win32::Win32Platform>(nullptr, own_words);
}

// The narrow argv is the ANSI code page's, which the tail never is.
std::vector<std::string> HostArguments(int /*argc*/,
                                       const char* const* /*argv*/) {
  return win32::CommandWords(::GetCommandLineW());
}

}  // namespace platform
