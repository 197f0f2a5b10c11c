#include "platform/host_platform.h"

#include "platform/posix/posix_platform.h"

namespace platform {

std::unique_ptr<Platform> MakeHostPlatform(int argc, const char* const* argv) {
  return std::make_unique<posix::PosixPlatform>(argc, argv);
}

}  // namespace platform
