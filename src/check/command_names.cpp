#include "check/command_names.h"

#include "core/error_trap.h"
#include "driver/command_tail.h"
#include "driver/split_command_tail.h"

namespace check {

namespace {

// The words of the command text after its first two, as the text holds
// them.
std::string WordsAfterTwo(const std::string& text) {
  std::size_t at = 0;
  for (int word = 0; word < 2 && at != std::string::npos; ++word) {
    at = text.find_first_not_of(" \t", at);
    if (at != std::string::npos) at = text.find_first_of(" \t", at);
  }
  if (at == std::string::npos) return "";
  at = text.find_first_not_of(" \t", at);
  if (at == std::string::npos) return "";
  const std::size_t end = text.find_last_not_of(" \t");
  return text.substr(at, end + 1 - at);
}

}  // namespace

CommandNames ReadCommandNames(platform::HostPlatform& platform,
                              const std::vector<std::string>& words) {
  CommandNames names;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) names.given += ' ';
    // As a shell would take it back: a word with a blank, or none, quoted.
    const bool quote =
        words[i].empty() || words[i].find_first_of(" \t") != std::string::npos;
    names.given += quote ? "'" + words[i] + "'" : words[i];
  }
  const std::string tail = platform.CommandTail();
  names.text = driver::CopyCommandTail(tail);

  // The program's own splitter, under a trap of its own.
  core::ErrorTrap trap([] {});
  trap.Install([] {});
  driver::NameArray found;
  float count = 0;
  float limit = 2;
  driver::SplitCommandTail(count, found, limit, trap, platform);
  names.count = static_cast<int>(count);
  names.name[1] = found[1];
  names.name[2] = found[2];
  if (names.count == 2) names.ignored = WordsAfterTwo(names.text);

  // What the host left out of the tail, and why.
  const platform::TailLoss loss = platform.CommandTailLoss();
  names.cut = loss.why != platform::TailCut::kNone;
  names.why = loss.why;
  names.left_out = loss.first;
  names.lost = loss.all;
  // A word left out, where a name was still to come.
  if (names.cut && names.count < 2 &&
      names.lost.find_first_not_of(" \t") != std::string::npos) {
    names.missing_name = names.count + 1;
  }
  return names;
}

}  // namespace check
