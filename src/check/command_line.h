// drovalin-check's own command line: its options, then the words for
// drovalin.
#ifndef DROVALIN_CHECK_COMMAND_LINE_H_
#define DROVALIN_CHECK_COMMAND_LINE_H_

#include <string>
#include <vector>

#include "check/show_style.h"

namespace check {

enum class Action { kDryRun, kRun, kShow, kHelp, kVersion, kUsageError };

struct CommandLine {
  Action action = Action::kDryRun;
  std::vector<std::string> words;  // what drovalin would get
  std::string error;               // for kUsageError
  ShowOptions show;                // for kShow
};

// Options come first: --run, --show (with --json, --all, --color[=WHEN]),
// --help, --version; "--" ends them. The first other word and all after it
// are drovalin's. A word that begins with "--" before them and is no option
// is a usage error: "--" lets such a name through.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// Exit statuses.
constexpr int kNoFailure = 0;
constexpr int kFailuresTrapped = 1;
constexpr int kUsageError = 2;

std::string HelpText();
std::string VersionText();

}  // namespace check

#endif  // DROVALIN_CHECK_COMMAND_LINE_H_
