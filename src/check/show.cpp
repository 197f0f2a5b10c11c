#include "check/show.h"

#include <cstdio>
#include <map>
#include <memory>

#include "check/account.h"
#include "check/command_line.h"
#include "check/command_names.h"
#include "check/dry_run.h"
#include "check/name_on_host.h"
#include "check/overlay_platform.h"
#include "check/show_fates.h"
#include "check/show_listing.h"
#include "check/show_platform.h"
#include "check/trace.h"
#include "driver/program.h"
#include "platform/host_platform.h"

namespace check {

namespace {

std::string Given(const CommandNames& command) {
  std::string words = "drovalin";
  if (!command.given.empty()) words += " " + Printable(command.given);
  return words;
}

}  // namespace

int Show(const CommandLine& line) {
  const std::vector<std::string>& words = line.words;
  const ShowOptions& options = line.show;
  const std::vector<const char*> argv = DrovalinArgv(words);
  DryRun run(line);
  ListingStyle style =
      ChooseStyle(options.color, run.host().ViewOfTerminal(platform::kStdOut));
  style.all = options.all;
  std::unique_ptr<LineSink> sink;
  TextListing* text = nullptr;
  if (options.json) {
    sink = std::make_unique<JsonListing>(stdout, stderr);
  } else {
    auto listing = std::make_unique<TextListing>(stdout, style);
    text = listing.get();
    sink = std::move(listing);
  }

  if (platform::AnswerToOption(Argc(argv), argv.data()) != nullptr) {
    sink->Note("drovalin-check: show of: drovalin " + words[0] +
               " (nothing is changed)");
    sink->Note(std::string("input: none: drovalin prints its ") +
               (words[0] == "--help" ? "help text" : "version") +
               " and ends; it opens no file");
    if (text != nullptr) sink->Note("result: no failure would be trapped");
    return kClean;
  }

  const CommandNames& command = run.command();
  if (text != nullptr) {
    sink->Note("drovalin-check: show of: " + Given(command) +
               " (a dry run: nothing is changed)");
  }
  FateKeeper keeper(run.overlay(), run.trace(), *sink);
  {
    ShowPlatform watched(run.overlay(), keeper);
    keeper.Watch(&watched);
    run.Run(watched, keeper);
    keeper.Finish();
    keeper.Watch(nullptr);
  }
  if (command.count >= 1 && keeper.stray_console_lines() > 0) {
    sink->Note(
        "console: an empty line: the body pass shows the line it holds, and "
        "no line was read");
  }
  if (command.count < 1) {
    sink->Note(
        "input: none: drovalin shows its two-line usage text and touches no "
        "file");
  } else if (!DataForeseeable(run.facts().name[1])) {
    sink->Note(
        "input: not a disk file: what it would deliver cannot be foreseen; "
        "the dry run reads nothing from it, so there is no line to list");
  } else if (!keeper.input_opened()) {
    sink->Note("input: not opened: there is no line to list");
  }
  for (const std::string& warning : run.warnings()) {
    sink->Note("warning: " + warning);
  }
  if (text != nullptr) {
    text->End();
    sink->Note("result: " + ResultText(run.facts(), run.warnings().size()));
  }
  std::fflush(stdout);
  return run.ExitStatus();
}

}  // namespace check
