// drovalin-check [--run|--show] [--] infile outfile: says what drovalin
// does with the same words. By default a dry run that changes nothing, told
// as an account; with --show the same dry run, listing the input's lines
// and the fate of each; with --run the real run, with a trace of every
// trapped failure and every warning on standard error. The exit status says
// which of these it came to.
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "check/account.h"
#include "check/command_line.h"
#include "check/command_names.h"
#include "check/dry_run.h"
#include "check/input_facts.h"
#include "check/name_on_host.h"
#include "check/overlay_platform.h"
#include "check/run_facts.h"
#include "check/run_observer.h"
#include "check/show.h"
#include "check/trace.h"
#include "check/warnings.h"
#include "driver/program.h"
#include "platform/help_option.h"
#include "platform/host_platform.h"

namespace check {
namespace {

int Run(const CommandLine& line) {
  const std::vector<const char*> argv = DrovalinArgv(line.words);
  if (const char* text = platform::AnswerToOption(Argc(argv), argv.data())) {
    std::fputs(text, stdout);
    return kClean;
  }
  const auto host = HostOf(line);
  RunObserver watched(*host);
  RunFacts facts;
  facts.dry_run = false;
  facts.command = ReadCommandNames(watched, line.words);
  Names names(watched, facts.command);
  // On a terminal the lines wait for the end of the run, when the terminal
  // is as it was: the screen keeps its own cursor while the program runs.
  const bool on_terminal = host->ViewOfTerminal(platform::kStdErr).terminal;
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
    AddInputFacts(facts, *host, watched.input());
  }
  facts.output = watched.output();
  const std::vector<std::string> warnings = Warnings(facts);
  for (const std::string& warning : warnings) {
    std::fprintf(stderr, "%swarning: %s\n", kTracePrefix, warning.c_str());
  }
  std::fflush(stderr);
  return ExitStatus(trace.failures().size(), warnings.size());
}

int DryRunOf(const CommandLine& line) {
  const std::vector<std::string>& words = line.words;
  const std::vector<const char*> argv = DrovalinArgv(words);
  if (platform::AnswerToOption(Argc(argv), argv.data()) != nullptr) {
    std::printf(
        "drovalin-check: dry run of: drovalin %s (nothing is changed)\n"
        "outcome: drovalin prints its %s and ends; it opens no file\n"
        "result: no failure would be trapped\n",
        words[0].c_str(), words[0] == "--help" ? "help text" : "version");
    return kClean;
  }
  DryRun run(line);
  run.Run(run.overlay(), run.trace());
  const std::string account = Account(
      run.facts(), run.overlay(), run.warnings(), run.overlay().CurrentDrive());
  std::fwrite(account.data(), 1, account.size(), stdout);
  std::fflush(stdout);
  return run.ExitStatus();
}

}  // namespace
}  // namespace check

int main(int argc, char** argv) {
  // The words as the host's command tail holds them.
  const std::vector<std::string> words = platform::HostArguments(argc, argv);
  std::vector<const char*> host_argv;
  for (const std::string& word : words) host_argv.push_back(word.c_str());
  const check::CommandLine line = check::ParseCommandLine(
      static_cast<int>(host_argv.size()), host_argv.data());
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
      return check::Run(line);
    case check::Action::kShow:
      return check::Show(line);
    case check::Action::kDryRun:
      break;
  }
  return check::DryRunOf(line);
}
