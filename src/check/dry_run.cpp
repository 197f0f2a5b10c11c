/*
 * Runs the program once over the overlay, then works out what is known of the input and which
 * warnings follow. The constructor reads the command names and ties trace and record to the facts;
 * Run fills the rest, and ExitStatus means something only after it.
 */
#include "check/dry_run.h"

#include "check/drovalin_words.h"
#include "check/foresight.h"
#include "check/input_lines.h"
#include "check/input_walk.h"
#include "check/warnings.h"
#include "driver/program.h"

namespace check {

void GatherInputFacts(RunFacts& facts, platform::Platform& platform) {
  const NameOnHost& in = facts.name[1];
  if (!facts.Opened(1)) return;
  if (IsDiskFile(in)) {
    InputLines lines;
    // A walk that fails leaves the input's facts unset.
    if (WalkLines(platform, in.given, lines) == 0) {
      InputFacts read = lines.facts().Facts();
      read.size_bytes = in.entry.size_bytes;
      facts.input = read;
    }
  } else if (!facts.dry_run) {
    facts.input = facts.record->input().Facts();
  } else if (ReachOf(in) == Reach::kNullDevice) {
    facts.input = InputFacts{};
  } else {
    facts.input_unknown = true;
  }
}

DryRun::DryRun(const CommandLine& line)
    : host_(HostOf(line)),
      overlay_(*host_),
      names_(*host_, facts_.command),
      trace_(names_.Namer(), nullptr),
      record_(trace_, nullptr) {
  facts_.command = ReadCommandNames(*host_, line.words);
  facts_.trace = &trace_;
  facts_.record = &record_;
  // What an input that is not a disk file delivers decides all the passes
  // do; the dry run never reads one.
  record_.SetDataUnforeseeable(
      [this] { return facts_.Opened(1) && !DataForeseeable(names_.Of(1)); });
}

void DryRun::Run(LineSink* sink) {
  record_.SetSink(sink);
  {
    // The scope destroys the program before the record is finished.
    driver::Program program(overlay_);
    program.SetRunObserver(&record_);
    program.Run();
  }
  record_.Finish();
  // With one name found, both entries are still filled. They must be set before GatherInputFacts,
  // which reads the first, and Warnings needs the result of both.
  if (facts_.command.count >= 1) {
    facts_.name[1] = names_.Of(1);
    facts_.name[2] = names_.Of(2);
    GatherInputFacts(facts_, overlay_);
  }
  warnings_ = Warnings(facts_);
}

int DryRun::ExitStatus() const {
  return check::ExitStatus(trace_.failures().size(), warnings_.size());
}

}  // namespace check
