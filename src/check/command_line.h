// drovalin-check's own command line: its options, then the words for
// drovalin.
#ifndef DROVALIN_CHECK_COMMAND_LINE_H_
#define DROVALIN_CHECK_COMMAND_LINE_H_

#include <cstddef>
#include <string>
#include <vector>

#include "check/show_style.h"

namespace check {

enum class Action { kDryRun, kRun, kShow, kHelp, kVersion, kUsageError };

struct CommandLine {
  Action action = Action::kDryRun;
  std::vector<std::string> words;  // what drovalin would get
  // The words of drovalin-check's own before them, "--" included.
  int own_words = 0;
  std::string error;  // for kUsageError
  ShowOptions show;   // for kShow
};

// One option of drovalin-check. When several are given, the one of the
// highest rank is done: --help before --version before the runs. An option
// of --show (--json, --all, --color) has no action of its own: it sets
// `show`, and goes with --show alone.
struct Option {
  const char* long_name;  // "--run"; "--color" also takes "=WHEN"
  char short_name;        // 'h', or 0 for none
  Action action;          // kShow for an option of --show
  int rank;               // 0 for an option of --show
  const char* help;       // its lines in the help text
};

// Every option, in the order the help text lists them.
const std::vector<Option>& Options();

// Options come first; "--" ends them. The first other word and all after it
// are drovalin's. A word that begins with "-" before them and is no option
// is a usage error: "--" lets such a name through. A "-" alone is a word.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// Exit statuses, of the dry run and of --run alike.
constexpr int kClean = 0;            // no failure, nothing to look at
constexpr int kFailuresTrapped = 1;  // a failure was, or would be, trapped
constexpr int kWarning = 2;          // no failure, but a warning to read
constexpr int kUsageError = 3;       // a wrong option of drovalin-check
constexpr int kReportLost = 4;       // its own report could not be written

int ExitStatus(std::size_t failures, std::size_t warnings);

std::string HelpText();
std::string VersionText();

}  // namespace check

#endif  // DROVALIN_CHECK_COMMAND_LINE_H_
