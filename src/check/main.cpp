// drovalin-check [--run] [--] infile outfile: says what drovalin does with
// the same words. By default a dry run that changes nothing; with --run the
// real run, with a trace of every trapped failure and every warning on
// standard error. The exit status says which of these it came to.
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "check/account.h"
#include "check/command_line.h"
#include "check/command_names.h"
#include "check/input_facts.h"
#include "check/name_on_host.h"
#include "check/overlay_platform.h"
#include "check/run_facts.h"
#include "check/run_observer.h"
#include "check/trace.h"
#include "check/warnings.h"
#include "driver/program.h"
#include "platform/host_platform.h"

namespace check {
namespace {

// The names of files 1 and 2, looked up when first asked for: after the
// program's start, which reads the working directory.
class Names {
 public:
  Names(platform::Platform& platform, const CommandNames& command)
      : platform_(platform), command_(command) {}

  const NameOnHost& Of(int file_number) {
    auto it = names_.find(file_number);
    if (it == names_.end()) {
      it = names_
               .emplace(file_number,
                        LookUpName(platform_, command_.name[file_number]))
               .first;
    }
    return it->second;
  }
  Trace::Namer Namer() {
    return [this](int n) { return Subject(Of(n), n); };
  }

 private:
  platform::Platform& platform_;
  const CommandNames& command_;
  std::map<int, NameOnHost> names_;
};

// The words as the host would hand them to drovalin, under its name.
std::vector<const char*> DrovalinArgv(const std::vector<std::string>& words) {
  std::vector<const char*> argv{"drovalin"};
  for (const std::string& w : words) argv.push_back(w.c_str());
  argv.push_back(nullptr);
  return argv;
}

int Argc(const std::vector<const char*>& argv) {
  return static_cast<int>(argv.size() - 1);
}

// The input's facts where they can be known: a disk file is read (again,
// after a run that did not read it to its end), the null device gives
// nothing; another input's are what the run read of it, or, in a dry run,
// unknown.
void AddInputFacts(RunFacts& facts, platform::Platform& platform,
                   const RunObserver* observer) {
  const NameOnHost& in = facts.name[1];
  if (!facts.Opened(1)) return;
  if (observer != nullptr) {
    facts.input = observer->input();
    if (facts.input->complete || in.entry.kind != platform::EntryKind::kFile) {
      return;
    }
  }
  if (!DataForeseeable(in)) {
    facts.input_unknown = true;
  } else if (in.entry.kind == platform::EntryKind::kNullDevice) {
    facts.input = InputFacts{};
  } else if (in.entry.kind == platform::EntryKind::kFile) {
    facts.input = ReadInputFacts(platform, in.full_name);
  }
}

int Run(const std::vector<std::string>& words) {
  const std::vector<const char*> argv = DrovalinArgv(words);
  if (const char* text = platform::AnswerToOption(Argc(argv), argv.data())) {
    std::fputs(text, stdout);
    return kClean;
  }
  const auto host = platform::MakeHostPlatform(Argc(argv), argv.data());
  RunObserver watched(*host);
  RunFacts facts;
  facts.dry_run = false;
  facts.command = ReadCommandNames(watched, words);
  Names names(watched, facts.command);
  // On a terminal the lines wait for the end of the run, when the terminal
  // is as it was: the screen keeps its own cursor while the program runs.
  const bool on_terminal = ::isatty(STDERR_FILENO) != 0;
  Trace trace(names.Namer(), on_terminal ? nullptr : stderr);
  facts.trace = &trace;
  {
    driver::Program program(watched);
    program.SetObserver(&trace);
    program.Run();
  }
  if (on_terminal) {
    for (const TracedFailure& f : trace.failures()) {
      std::fprintf(stderr, "%s%s\n", kTracePrefix, f.line.c_str());
    }
  }
  if (facts.command.count >= 1) {
    facts.name[1] = names.Of(1);
    facts.name[2] = names.Of(2);
    AddInputFacts(facts, *host, &watched);
  }
  facts.output = watched.output();
  const std::vector<std::string> warnings = Warnings(facts);
  for (const std::string& warning : warnings) {
    std::fprintf(stderr, "%swarning: %s\n", kTracePrefix, warning.c_str());
  }
  std::fflush(stderr);
  return ExitStatus(trace.failures().size(), warnings.size());
}

int DryRunOf(const std::vector<std::string>& words) {
  const std::vector<const char*> argv = DrovalinArgv(words);
  if (platform::AnswerToOption(Argc(argv), argv.data()) != nullptr) {
    std::printf(
        "drovalin-check: dry run of: drovalin %s (nothing is changed)\n"
        "outcome: drovalin prints its %s and ends; it opens no file\n"
        "result: no failure would be trapped\n",
        words[0].c_str(), words[0] == "--help" ? "help text" : "version");
    return kClean;
  }
  const auto host = platform::MakeHostPlatform(Argc(argv), argv.data());
  OverlayPlatform overlay(*host);
  RunFacts facts;
  facts.command = ReadCommandNames(overlay, words);
  Names names(overlay, facts.command);
  Trace trace(names.Namer(), nullptr);
  facts.trace = &trace;
  {
    driver::Program program(overlay);
    program.SetObserver(&trace);
    program.Run();
  }
  if (facts.command.count >= 1) {
    facts.name[1] = names.Of(1);
    facts.name[2] = names.Of(2);
    AddInputFacts(facts, overlay, nullptr);
    const NameOnHost& out = facts.name[2];
    const OverlayFile* written = overlay.Written(
        out.device_code != 0 ? out.entry.host_name : out.full_name);
    if (written != nullptr) facts.output = written->written;
  }
  const std::vector<std::string> warnings = Warnings(facts);
  const std::string account =
      Account(facts, overlay, warnings, overlay.CurrentDrive());
  std::fwrite(account.data(), 1, account.size(), stdout);
  std::fflush(stdout);
  return ExitStatus(trace.failures().size(), warnings.size());
}

}  // namespace
}  // namespace check

int main(int argc, char** argv) {
  const check::CommandLine line = check::ParseCommandLine(argc, argv);
  switch (line.action) {
    case check::Action::kUsageError:
      std::fprintf(stderr, "drovalin-check: %s\nTry 'drovalin-check --help'.\n",
                   line.error.c_str());
      return check::kUsageError;
    case check::Action::kHelp:
      std::fputs(check::HelpText().c_str(), stdout);
      return check::kClean;
    case check::Action::kVersion:
      std::fputs(check::VersionText().c_str(), stdout);
      return check::kClean;
    case check::Action::kRun:
      return check::Run(line.words);
    case check::Action::kDryRun:
      break;
  }
  return check::DryRunOf(line.words);
}
