// The words of drovalin-check's command line as the host would hand them
// to drovalin, and the host platform of a run of drovalin with them.
#ifndef DROVALIN_CHECK_DROVALIN_WORDS_H_
#define DROVALIN_CHECK_DROVALIN_WORDS_H_

#include <memory>
#include <string>
#include <vector>

#include "check/command_line.h"
#include "platform/host_inquiry.h"

namespace check {

// The words under drovalin's name, ended by a null pointer.
std::vector<const char*> DrovalinArgv(const std::vector<std::string>& words);
inline int Argc(const std::vector<const char*>& argv) {
  return static_cast<int>(argv.size() - 1);
}

std::unique_ptr<platform::HostPlatform> HostOf(const CommandLine& line);

}  // namespace check

#endif  // DROVALIN_CHECK_DROVALIN_WORDS_H_
