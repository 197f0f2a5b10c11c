#include "check/command_line.h"

#include <string_view>

#include "drovalin_version.h"

namespace check {

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  bool run = false;
  bool help = false;
  bool version = false;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--") {
      ++i;
      break;
    }
    if (word == "--run") {
      run = true;
    } else if (word == "--help") {
      help = true;
    } else if (word == "--version") {
      version = true;
    } else if (word.substr(0, 2) == "--") {
      line.action = Action::kUsageError;
      line.error = "unknown option " + std::string(word) +
                   " (\"--\" before a name that begins with \"--\")";
      return line;
    } else {
      break;
    }
  }
  for (; i < argc; ++i) line.words.emplace_back(argv[i]);
  line.action = help      ? Action::kHelp
                : version ? Action::kVersion
                : run     ? Action::kRun
                          : Action::kDryRun;
  return line;
}

std::string HelpText() {
  return R"(Usage: drovalin-check [--run] [--] [infile outfile ...]
       drovalin-check --help | --version

Says what "drovalin infile outfile" does with the same words, which
drovalin itself never tells: it traps every failure, shows nothing and
always ends with status 0.

By default a dry run: nothing on disk or on any device changes. Disk files
are read; files that would be created, cut or written stay in memory;
devices are looked up but not opened; the terminal is left alone. It prints
the command tail as drovalin sees it (and whether the 126-byte limit cut
it), each name with its full DOS name and what it is on this machine, the
input's size, line ends, end mark (1Ah), heading and short or overlong
lines, what would be written where, and every failure the run would trap.
What a device would deliver, and a disk that fills up while writing, cannot
be foreseen: the dry run reads nothing from a device and counts on room for
every byte.

  --run      the real run: the same output file and the same console bytes
             as drovalin, and one line on standard error for each failure
             trapped, naming the file and the statement (on a terminal,
             once the run has ended)
  --help     this text
  --version  the version
  --         the end of the options; the words after it are drovalin's

Exit status: 0 when the run traps (or would trap) no failure, 1 when it
traps one or more, 2 for a wrong option of drovalin-check itself.
)";
}

std::string VersionText() {
  return std::string("drovalin-check ") + DROVALIN_VERSION + "\n";
}

}  // namespace check
