// The dry run of drovalin with the user's words: the program over an
// overlay of the host that changes nothing (check/overlay_platform.h),
// with its record kept (check/run_record.h), and what it came to. The
// account (the default) and the --show listing are two ways of telling it;
// both end with the status it gives.
#ifndef DROVALIN_CHECK_DRY_RUN_H_
#define DROVALIN_CHECK_DRY_RUN_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "check/command_line.h"
#include "check/input_facts.h"
#include "check/input_line.h"
#include "check/names.h"
#include "check/overlay_platform.h"
#include "check/run_facts.h"
#include "check/run_record.h"
#include "check/trace.h"
#include "platform/host_inquiry.h"
#include "platform/platform.h"

namespace check {

// The input's facts, where they can be known: a disk file is read to its
// end by the program's own reader, the null device gives nothing; another
// input's are what the run read of it, or, in a dry run, unknown.
void GatherInputFacts(RunFacts& facts, platform::Platform& platform);

class DryRun {
 public:
  explicit DryRun(const CommandLine& line);

  // The host as the run sees it.
  OverlayPlatform& overlay() { return overlay_; }
  platform::HostPlatform& host() { return *host_; }
  const CommandNames& command() const { return facts_.command; }
  const NameOnHost& name(int file_number) { return names_.Of(file_number); }

  // Runs the program once over the overlay, then gathers the facts.
  // `sink` gets the input's lines, each with its fate, for --show; nullptr
  // for none.
  void Run(LineSink* sink = nullptr);

  const RunFacts& facts() const { return facts_; }
  const RunRecord& record() const { return record_; }
  const std::vector<std::string>& warnings() const { return warnings_; }
  int ExitStatus() const;

 private:
  std::unique_ptr<platform::HostPlatform> host_;
  OverlayPlatform overlay_;
  RunFacts facts_;
  Names names_;
  Trace trace_;
  RunRecord record_;
  std::vector<std::string> warnings_;
};

}  // namespace check

#endif  // DROVALIN_CHECK_DRY_RUN_H_
