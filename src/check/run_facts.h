// What a run, or a dry run, came to, as the account and the warnings read
// it: the names, the input's facts, what reached the output, the trace.
#ifndef DROVALIN_CHECK_RUN_FACTS_H_
#define DROVALIN_CHECK_RUN_FACTS_H_

#include <optional>

#include "check/command_names.h"
#include "check/input_facts.h"
#include "check/name_on_host.h"
#include "check/run_record.h"
#include "check/trace.h"
#include "driver/program.h"

namespace check {

struct RunFacts {
  bool dry_run = true;
  CommandNames command;
  NameOnHost name[3];  // name[1] and name[2]
  // The input's facts: complete for a disk file; of a run's other input,
  // as far as the run read it; none when the input was not opened or a
  // dry run cannot know them.
  std::optional<InputFacts> input;
  bool input_unknown = false;  // a dry run that did not read the input
  const RunRecord* record = nullptr;
  const Trace* trace = nullptr;

  // The failure the opening of file 1 or 2 met, or nullptr.
  const TracedFailure* Refusal(int file_number) const {
    using namespace driver::main_sequence;
    return trace->At(driver::kMainSequence.number,
                     file_number == 1 ? kOpenInput : kOpenOutput);
  }
  bool Opened(int file_number) const {
    return command.count >= 1 && Refusal(file_number) == nullptr;
  }
  const OutputRecord& output() const { return record->output(); }
};

}  // namespace check

#endif  // DROVALIN_CHECK_RUN_FACTS_H_
