#include "platform/host_platform.h"

#include "platform/posix/posix_platform.h"

namespace platform {

// Linux hands the program its arguments: the tail is made of them.
std::unique_ptr<HostPlatform> MakeHostPlatform(int argc,
                                               const char* const* argv,
                                               int /*own_words*/) {
  return std::make_unique<posix::PosixPlatform>(argc, argv);
}

std::vector<std::string> HostArguments(int argc, const char* const* argv) {
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace platform
