#include "check/command_line.h"

#include <string_view>

#include "drovalin_version.h"

namespace check {

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  bool run = false;
  bool show = false;
  bool show_only = false;  // an option that goes with --show alone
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
    } else if (word == "--show") {
      show = true;
    } else if (word == "--json" || word == "--all" ||
               word.substr(0, 7) == "--color") {
      show_only = true;
      if (word == "--json") {
        line.show.json = true;
      } else if (word == "--all") {
        line.show.all = true;
      } else if (word == "--color" || word == "--color=always") {
        line.show.color = ColorWhen::kAlways;
      } else if (word == "--color=never") {
        line.show.color = ColorWhen::kNever;
      } else if (word == "--color=auto") {
        line.show.color = ColorWhen::kAuto;
      } else {
        line.action = Action::kUsageError;
        line.error = "--color takes never, always or auto, not \"" +
                     std::string(word.substr(word.find('=') + 1)) + "\"";
        return line;
      }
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
  if (!help && !version && (show_only || show) && (run || !show)) {
    line.action = Action::kUsageError;
    line.error = run && show ? "--show is a dry run: it does not go with --run"
                             : "--json, --all and --color go with --show";
    return line;
  }
  line.action = help      ? Action::kHelp
                : version ? Action::kVersion
                : run     ? Action::kRun
                : show    ? Action::kShow
                          : Action::kDryRun;
  return line;
}

std::string HelpText() {
  return R"(Usage: drovalin-check [--run] [--] [infile outfile ...]
       drovalin-check --show [--json] [--all] [--color[=WHEN]] [--]
                      [infile outfile ...]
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
  --show     the dry run, listing the input line by line: each line's
             number, byte offset and fate (head: shown on the console;
             body: shown and written less its last three bytes; last:
             read, never written; stop: its failure ends the pass; unread),
             then its bytes, line ends and control bytes made visible;
             long runs of one fate show their first and last lines
  --json     with --show: one JSON object per line instead (number,
             offset, length, fate, failure, message, written)
  --all      with --show: every line, none left out
  --color[=WHEN]  with --show: colour never, always, or auto (the
             default: on a terminal that has colours, unless NO_COLOR is
             set)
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
