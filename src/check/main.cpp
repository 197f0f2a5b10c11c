// drovalin-check [--run|--show] [--] infile outfile: says what drovalin
// does with the same words. By default a dry run that changes nothing, told
// as an account; with --show the same dry run, listing the input's lines
// and the fate of each; with --run the real run, with a trace of every
// trapped failure and every warning on standard error. The exit status says
// which of these it came to.
#include <cstdio>
#include <string>
#include <vector>

#include "check/account.h"
#include "check/command_line.h"
#include "check/command_names.h"
#include "check/drovalin_words.h"
#include "check/dry_run.h"
#include "check/names.h"
#include "check/report_out.h"
#include "check/run_facts.h"
#include "check/run_record.h"
#include "check/show.h"
#include "check/trace.h"
#include "check/warnings.h"
#include "driver/program.h"
#include "platform/host_platform.h"

namespace check {
namespace {

int Run(const CommandLine& line) {
  const std::vector<const char*> argv = DrovalinArgv(line.words);
  if (const char* text = platform::AnswerToOption(Argc(argv), argv.data())) {
    std::fputs(text, stdout);
    return FinishReport(kClean, stdout, "standard output");
  }
  const auto host = HostOf(line);
  RunFacts facts;
  facts.dry_run = false;
  facts.command = ReadCommandNames(*host, line.words);
  Names names(*host, facts.command);
  // On a terminal the lines wait for the end of the run, when the terminal
  // is as it was: the screen keeps its own cursor while the program runs.
  const bool on_terminal = host->ViewOfTerminal(platform::kStdErr).terminal;
  Trace trace(names.Namer(), on_terminal ? nullptr : stderr);
  RunRecord record(trace, nullptr);
  facts.trace = &trace;
  facts.record = &record;
  {
    driver::Program program(*host);
    program.SetRunObserver(&record);
    program.Run();
  }
  record.Finish();
  if (on_terminal) {
    for (const TracedFailure& f : trace.failures()) {
      std::fprintf(stderr, "%s%s\n", kTracePrefix, f.line.c_str());
    }
  }
  if (facts.command.count >= 1) {
    facts.name[1] = names.Of(1);
    facts.name[2] = names.Of(2);
    GatherInputFacts(facts, *host);
  }
  const std::vector<std::string> warnings = Warnings(facts);
  for (const std::string& warning : warnings) {
    std::fprintf(stderr, "%swarning: %s\n", kTracePrefix, warning.c_str());
  }
  return FinishReport(ExitStatus(trace.failures().size(), warnings.size()),
                      stderr, "standard error");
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
    return FinishReport(kClean, stdout, "standard output");
  }
  DryRun run(line);
  run.Run();
  const std::string account =
      Account(run.facts(), run.overlay(), run.warnings());
  std::fwrite(account.data(), 1, account.size(), stdout);
  return FinishReport(run.ExitStatus(), stdout, "standard output");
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
      return check::FinishReport(check::kClean, stdout, "standard output");
    case check::Action::kVersion:
      std::fputs(check::VersionText().c_str(), stdout);
      return check::FinishReport(check::kClean, stdout, "standard output");
    case check::Action::kRun:
      return check::Run(line);
    case check::Action::kShow:
      return check::Show(line);
    case check::Action::kDryRun:
      break;
  }
  return check::DryRunOf(line);
}
