// drovalin-check [--run] [--] infile outfile: says what drovalin does with
// the same words. By default a dry run that changes nothing; with --run the
// real run, with a trace of every trapped failure on standard error.
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "check/account.h"
#include "check/command_line.h"
#include "check/command_names.h"
#include "check/host_view.h"
#include "check/input_facts.h"
#include "check/name_on_host.h"
#include "check/overlay_platform.h"
#include "check/trace.h"
#include "driver/program.h"
#include "platform/help_option.h"
#include "platform/posix/posix_platform.h"

namespace check {
namespace {

// The names of files 1 and 2, looked up when first asked for: after the
// program's start, which reads the working directory.
class Names {
 public:
  Names(platform::Platform& platform, const HostView& view,
        const CommandNames& command)
      : platform_(platform), view_(view), command_(command) {}

  const NameOnHost& Of(int file_number) {
    auto it = names_.find(file_number);
    if (it == names_.end()) {
      it = names_
               .emplace(file_number, LookUpName(platform_, view_,
                                                command_.name[file_number]))
               .first;
    }
    return it->second;
  }
  Trace::Namer Namer() {
    return [this](int n) { return Subject(Of(n), n); };
  }

 private:
  platform::Platform& platform_;
  const HostView& view_;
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

// drovalin's answer to `--help` or `--version` as its one word, if it
// answers instead of running.
const char* AnswerOf(const std::vector<const char*>& argv) {
  return platform::AnswerToOption(static_cast<int>(argv.size() - 1),
                                  argv.data());
}

int Run(const std::vector<std::string>& words) {
  const std::vector<const char*> argv = DrovalinArgv(words);
  if (const char* text = AnswerOf(argv)) {
    std::fputs(text, stdout);
    return kNoFailure;
  }
  platform::posix::PosixPlatform host(static_cast<int>(argv.size() - 1),
                                      argv.data());
  const HostView view;
  const CommandNames command = ReadCommandNames(host, words);
  Names names(host, view, command);
  // On a terminal the lines wait for the end of the run, when the terminal
  // is as it was: the screen keeps its own cursor while the program runs.
  const bool on_terminal = ::isatty(STDERR_FILENO) != 0;
  Trace trace(names.Namer(), on_terminal ? nullptr : stderr);
  driver::Program program(host);
  program.SetObserver(&trace);
  program.Run();
  if (on_terminal) {
    for (const TracedFailure& f : trace.failures()) {
      std::fprintf(stderr, "%s%s\n", kTracePrefix, f.line.c_str());
    }
  }
  return trace.failures().empty() ? kNoFailure : kFailuresTrapped;
}

int DryRunOf(const std::vector<std::string>& words) {
  const std::vector<const char*> argv = DrovalinArgv(words);
  if (AnswerOf(argv) != nullptr) {
    std::printf(
        "drovalin-check: dry run of: drovalin %s (nothing is changed)\n"
        "outcome: drovalin prints its %s and ends; it opens no file\n"
        "result: no failure would be trapped\n",
        words[0].c_str(), words[0] == "--help" ? "help text" : "version");
    return kNoFailure;
  }
  platform::posix::PosixPlatform host(static_cast<int>(argv.size() - 1),
                                      argv.data());
  const HostView view;
  OverlayPlatform overlay(host, view);
  DryRun run;
  run.command = ReadCommandNames(overlay, words);
  Names names(overlay, view, run.command);
  Trace trace(names.Namer(), nullptr);
  {
    driver::Program program(overlay);
    program.SetObserver(&trace);
    program.Run();
  }
  if (run.command.count >= 1) {
    run.name[1] = names.Of(1);
    run.name[2] = names.Of(2);
    const NameOnHost& in = run.name[1];
    if (in.device_code == 0 && in.entry.kind == EntryKind::kFile) {
      run.input = ReadInputFacts(overlay, in.full_name);
    }
  }
  run.overlay = &overlay;
  run.trace = &trace;
  const std::string account = Account(run);
  std::fwrite(account.data(), 1, account.size(), stdout);
  std::fflush(stdout);
  return trace.failures().empty() ? kNoFailure : kFailuresTrapped;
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
      return check::kNoFailure;
    case check::Action::kVersion:
      std::fputs(check::VersionText().c_str(), stdout);
      return check::kNoFailure;
    case check::Action::kRun:
      return check::Run(line.words);
    case check::Action::kDryRun:
      break;
  }
  return check::DryRunOf(line.words);
}
