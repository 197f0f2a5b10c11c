/*
 * Turns the arguments into a CommandLine and supplies the help text, version text and exit status.
 * One static table drives both parsing and help: FindOption matches words against it and HelpText
 * prints it in order, so a new entry reaches both, though one of rank 0 also needs its branch in
 * SetShowOption. ParseCommandLine first walks the leading options and notes what was asked, and
 * judges the combination once all of them are known. Usage errors come back as an action with a
 * message; nothing is thrown here.
 */
#include "check/command_line.h"

#include <algorithm>
#include <string_view>

#include "drovalin_version.h"

namespace check {

const std::vector<Option>& Options() {
  // Static because FindOption returns pointers into this vector, and the parser keeps one from one
  // option to the next.
  static const std::vector<Option> options = {
      {"--run", 0, Action::kRun, 1,
       "the real run: the same output file and the same console bytes\n"
       "as drovalin, and on standard error one line for each failure\n"
       "trapped, naming the file and the statement, and each warning\n"
       "(on a terminal, once the run has ended)"},
      {"--show", 0, Action::kShow, 1,
       "the dry run, listing the input line by line: each line's\n"
       "number, byte offset and fate (head: shown on the console;\n"
       "body: shown and written less its last three bytes; lost: a\n"
       "body line whose bytes never reached the file; last: read,\n"
       "never written; stop: its failure ends the pass; unread),\n"
       "then its bytes, line ends and control bytes made visible;\n"
       "long runs of one fate show their first and last lines"},
      {"--json", 0, Action::kShow, 0,
       "with --show: one JSON object per line instead (number,\n"
       "offset, length, fate, failure, message, written)"},
      {"--all", 0, Action::kShow, 0, "with --show: every line, none left out"},
      {"--color", 0, Action::kShow, 0,
       "[=WHEN] with --show: colour never, always, or auto (the\n"
       "default: on a terminal that has colours, unless NO_COLOR is\n"
       "set)"},
      {"--help", 'h', Action::kHelp, 3, "this text"},
      {"--version", 'V', Action::kVersion, 2, "the version"},
  };
  return options;
}

namespace {

// Expects a word that begins with "-": the short form compares the second character alone. Since
// it also demands a length of two, "-h" matches but "-hV" does not, so short options cannot be
// bundled. Returns nullptr when nothing matches.
const Option* FindOption(std::string_view word) {
  for (const Option& option : Options()) {
    const std::string_view name = option.long_name;
    // The prefix taken is one character longer than the name, so "--color=red" is found here and
    // its value judged later, while "--colors" stays unknown. A shorter word is merely clipped by
    // substr.
    if (word == name ||
        (name == "--color" && word.substr(0, name.size() + 1) == "--color=") ||
        (option.short_name != 0 && word.size() == 2 &&
         word[1] == option.short_name)) {
      return &option;
    }
  }
  return nullptr;
}

// --json, --all and --color[=WHEN]; false, with the usage error, for a
// WHEN that is none of never, always and auto.
bool SetShowOption(std::string_view word, CommandLine& line) {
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
    // For "--color=red" the "=" is at 7, so the message quotes "red"; for "--color=" it quotes an
    // empty value.
    line.error = "--color takes never, always or auto, not \"" +
                 std::string(word.substr(word.find('=') + 1)) + "\"";
    return false;
  }
  return true;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  const Option* chosen = nullptr;
  bool run = false;
  bool show = false;
  bool show_options = false;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--") {
      // Steps past "--" so that it counts among the own words and is not handed on: "--run -- a b"
      // gives own_words 2 and the words a and b.
      ++i;
      break;
    }
    // The length is tested first, so an empty argument is never indexed; it ends the options just
    // as a lone "-" does.
    if (word.size() < 2 || word[0] != '-') break;
    const Option* option = FindOption(word);
    if (option == nullptr) {
      // Returns at once, so an unknown option wins even over a --help given before it, and words
      // stays empty.
      line.action = Action::kUsageError;
      line.error = "unknown option " + std::string(word) +
                   " (put \"--\" before a name that begins with \"-\")";
      return line;
    }
    // These options must not reach `chosen`: their action is kShow, so a lone --json would
    // otherwise pass for --show.
    if (option->rank == 0) {
      if (!SetShowOption(word, line)) return line;
      show_options = true;
      continue;
    }
    if (option->action == Action::kRun) run = true;
    if (option->action == Action::kShow) show = true;
    // --run and --show share rank 1, and on a tie the first one stays. `chosen` alone therefore
    // cannot reveal that both were given, which is why the two flags are kept beside it.
    if (chosen == nullptr || option->rank > chosen->rank) chosen = option;
  }
  line.own_words = i - 1;
  for (; i < argc; ++i) line.words.emplace_back(argv[i]);
  line.action = chosen == nullptr ? Action::kDryRun : chosen->action;
  // Help and version skip these checks, so "--run --show --help" still prints the help.
  if (line.action == Action::kRun || line.action == Action::kShow ||
      line.action == Action::kDryRun) {
    if (run && show) {
      line.action = Action::kUsageError;
      line.error = "--show is a dry run: it does not go with --run";
    } else if (show_options && !show) {
      line.action = Action::kUsageError;
      line.error = "--json, --all and --color go with --show";
    }
  }
  return line;
}

int ExitStatus(std::size_t failures, std::size_t warnings) {
  // Failures outrank warnings: one failure with three warnings gives 1, three warnings alone give
  // 2.
  if (failures > 0) return kFailuresTrapped;
  return warnings > 0 ? kWarning : kClean;
}

std::string HelpText() {
  std::string text = R"(Usage: drovalin-check [--run] [--] [infile outfile ...]
       drovalin-check --show [--json] [--all] [--color[=WHEN]] [--]
                      [infile outfile ...]
       drovalin-check --help | --version

Says what "drovalin infile outfile" does with the same words, which
drovalin itself never tells: it traps every failure, shows nothing and
always ends with status 0.

By default a dry run: nothing on disk or on any device changes. Disk files
are read; files that would be created, cut or written stay in memory;
devices, FIFOs and sockets are looked up but neither opened nor read; the
terminal is left alone. It prints the command tail as drovalin sees it,
each name with its full DOS name and what it is on this machine (or why it
is refused), the input's size, line ends, end mark (1Ah), heading and short
or overlong lines, what would be written where, every failure the run
would trap, the first marked as the cause and those that follow from it
marked so, and every warning. What a device or a FIFO would deliver cannot
be foreseen: the dry run says what depends on it. The file-size limit and
the free space of the output's file system are taken into account.

)";
  for (const Option& option : Options()) {
    std::string names = "  ";
    if (option.short_name != 0) {
      names += std::string("-") + option.short_name + ", ";
    }
    names += option.long_name;
    // Help starts at column 17. "  -V, --version" is 15 wide and just fits with its two blanks; a
    // longer name would keep the two blanks and push only its first line to the right.
    names.resize(std::max<std::size_t>(names.size() + 2, 17), ' ');
    std::string_view help = option.help;
    bool first = true;
    while (!help.empty()) {
      // On the last line `end` is npos: substr then takes all that is left, and `help` becomes
      // empty, which ends the loop.
      const std::size_t end = help.find('\n');
      text += (first ? names : std::string(17, ' ')) +
              std::string(help.substr(0, end)) + "\n";
      first = false;
      help = end == std::string_view::npos ? "" : help.substr(end + 1);
    }
  }
  text +=
      R"(  --             the end of the options; the words after it are drovalin's

Exit status, of the dry run and of --run alike:
  0  no failure is (or would be) trapped, and no warning
  1  a failure is (or would be) trapped
  2  no failure, but a warning: an output left empty or shorter than the
     input suggests (LF-only line ends, data after a 1Ah, a heading-only
     report), ignored or left-out words, a name fitted to another file; in
     a dry run also what cannot be foreseen (a FIFO or device as input, a
     device as output)
  3  a wrong option of drovalin-check itself
)";
  return text;
}

std::string VersionText() {
  return std::string("drovalin-check ") + DROVALIN_VERSION + "\n";
}

}  // namespace check
