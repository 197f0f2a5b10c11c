/*
 * Rebuilds drovalin's argument vector from the parsed words and makes the run's host platform from
 * it.
 */
#include "check/drovalin_words.h"

#include "platform/host_platform.h"

namespace check {

// The pointers borrow from `words`, which must outlive the result unchanged.
std::vector<const char*> DrovalinArgv(const std::vector<std::string>& words) {
  std::vector<const char*> argv{"drovalin"};
  for (const std::string& w : words) argv.push_back(w.c_str());
  argv.push_back(nullptr);
  return argv;
}

std::unique_ptr<platform::HostPlatform> HostOf(const CommandLine& line) {
  const std::vector<const char*> argv = DrovalinArgv(line.words);
  return platform::MakeRunPlatform(Argc(argv), argv.data(), line.own_words);
}

}  // namespace check
