/*
 * Runs drovalin dry and sends each input line, with its fate, to a LineSink that writes either
 * JSON or a text listing. Words that drovalin answers as an option end the work early with a few
 * notes, before any run. Otherwise the run feeds the sink first, then come the lines it never
 * read, then notes and warnings on the input. The text form closes with a result line.
 */
#include "check/show.h"

#include <cstdio>
#include <memory>

#include "check/account.h"
#include "check/drovalin_words.h"
#include "check/dry_run.h"
#include "check/foresight.h"
#include "check/input_lines.h"
#include "check/input_walk.h"
#include "check/json_listing.h"
#include "check/printable.h"
#include "check/report_out.h"
#include "check/show_listing.h"
#include "platform/host_platform.h"

namespace check {

namespace {

std::string Given(const CommandNames& command) {
  std::string words = "drovalin";
  if (!command.given.empty()) words += " " + Printable(command.given);
  return words;
}

// The listing's columns, as wide as the input's numbers: it is read once,
// as the program reads it, when the first line is to be listed.
NumberColumns ColumnsFor(DryRun& run) {
  const NameOnHost& in = run.name(1);
  InputLines lines;
  if (!IsDiskFile(in) || WalkLines(run.overlay(), in.given, lines) != 0) {
    // Without a count the default widths stand: 6 columns for numbers, 9 for offsets.
    return NumberColumns{};
  }
  // The widths only grow: 12 lines keep 6 columns, 1000000 lines take 7.
  return NumberColumns::For(lines.facts().Facts().lines, in.entry.size_bytes);
}

// The lines of a disk file the run never read, and the bytes after the end
// of its data.
void ListUnread(DryRun& run, LineSink& sink) {
  const NameOnHost& in = run.name(1);
  if (!IsDiskFile(in)) return;
  InputLines rest(&sink, run.record().input_end());
  if (WalkLines(run.overlay(), in.given, rest) == 0) {
    rest.ListRest(in.entry.size_bytes);
  }
}

}  // namespace

int Show(const CommandLine& line) {
  const std::vector<std::string>& words = line.words;
  const ShowOptions& options = line.show;
  const std::vector<const char*> argv = DrovalinArgv(words);
  DryRun run(line);
  std::unique_ptr<LineSink> sink;
  // Borrowed from sink, which owns the listing; null for JSON, so it also tells the two forms
  // apart below.
  TextListing* text = nullptr;
  if (options.json) {
    sink = std::make_unique<JsonListing>(stdout, stderr);
  } else {
    ListingStyle style = ChooseStyle(
        options.color, run.host().ViewOfTerminal(platform::kStdOut));
    style.all = options.all;
    // The callback holds run by reference, which is sound because run is declared before sink and
    // so outlives it.
    auto listing = std::make_unique<TextListing>(
        stdout, style, [&run] { return ColumnsFor(run); });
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
    return FinishReport(kClean, stdout, "standard output");
  }

  const CommandNames& command = run.command();
  if (text != nullptr) {
    sink->Note("drovalin-check: show of: " + Given(command) +
               " (a dry run: nothing is changed)");
  }
  run.Run(sink.get());
  const RunFacts& facts = run.facts();
  // Must come before the notes: a note ends the listing's run of lines in hand and would stand
  // above these.
  if (command.count >= 1 && facts.Opened(1)) ListUnread(run, *sink);
  if (command.count >= 1 && run.record().stray_console_lines() > 0) {
    sink->Note(
        "console: an empty line: the body pass shows the line it holds, and "
        "no line was read");
  }
  // The count is tested first, since without a name there is no input to ask about. A foreseeable
  // input that was opened matches no branch and gets no note.
  if (command.count < 1) {
    sink->Note(
        "input: none: drovalin shows its two-line usage text and touches no "
        "file");
  } else if (!DataForeseeable(facts.name[1]) && facts.Opened(1)) {
    sink->Note(
        "input: not a disk file: what it would deliver cannot be foreseen; "
        "the dry run reads nothing from it, so there is no line to list");
  } else if (!facts.Opened(1)) {
    sink->Note("input: not opened: there is no line to list");
  }
  for (const std::string& warning : run.warnings()) {
    sink->Note("warning: " + warning);
  }
  if (text != nullptr) {
    // Puts out what the listing still holds back, unless a note already did: of ten lines of one
    // fate, three are out, then follow "5 more" and the last two.
    text->End();
    sink->Note("result: " + ResultText(facts, run.warnings().size()));
  }
  return FinishReport(run.ExitStatus(), stdout, "standard output");
}

}  // namespace check
