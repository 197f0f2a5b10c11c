// The dry run of drovalin with the user's words: the program over an
// overlay of the host that changes nothing, and what it came to. The
// account (the default) and the --show listing are two ways of telling
// it; both end with the status it gives.
#ifndef DROVALIN_CHECK_DRY_RUN_H_
#define DROVALIN_CHECK_DRY_RUN_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "check/command_line.h"
#include "check/command_names.h"
#include "check/name_on_host.h"
#include "check/overlay_platform.h"
#include "check/run_facts.h"
#include "check/trace.h"
#include "core/error_trap.h"
#include "platform/host_inquiry.h"
#include "platform/platform.h"

namespace check {

// The names of files 1 and 2, looked up when first asked for: after the
// program's start, which reads the working directory.
class Names {
 public:
  Names(platform::HostPlatform& platform, const CommandNames& command)
      : platform_(platform), command_(command) {}

  const NameOnHost& Of(int file_number);
  Trace::Namer Namer() {
    return [this](int n) { return Subject(Of(n), n); };
  }

 private:
  platform::HostPlatform& platform_;
  const CommandNames& command_;
  std::map<int, NameOnHost> names_;
};

// The words as the host would hand them to drovalin, under its name, ended
// by a null pointer.
std::vector<const char*> DrovalinArgv(const std::vector<std::string>& words);
inline int Argc(const std::vector<const char*>& argv) {
  return static_cast<int>(argv.size() - 1);
}

// The host platform of a run of drovalin with the words of drovalin-check's
// command line.
std::unique_ptr<platform::HostPlatform> HostOf(const CommandLine& line);

// The input's facts where they can be known: a disk file is read (again,
// after a run that did not read it to its end), the null device gives
// nothing; another input's are what the run read of it (`read`, for a real
// run), or, in a dry run, unknown.
void AddInputFacts(RunFacts& facts, platform::Platform& platform,
                   const std::optional<InputFacts>& read);

class DryRun {
 public:
  explicit DryRun(const CommandLine& line);

  // The host as the run sees it, and what it would write; the platform to
  // run the program on is this one, or a decorator over it.
  OverlayPlatform& overlay() { return overlay_; }
  platform::HostPlatform& host() { return *host_; }
  const CommandNames& command() const { return facts_.command; }
  Names& names() { return names_; }
  Trace& trace() { return trace_; }

  // Runs the program once over `platform`, `observer` told of every
  // failure (the trace, or an observer that passes them on to it); then
  // gathers the facts.
  void Run(platform::Platform& platform, core::FailureObserver& observer);

  const RunFacts& facts() const { return facts_; }
  const std::vector<std::string>& warnings() const { return warnings_; }
  int ExitStatus() const;

 private:
  std::unique_ptr<platform::HostPlatform> host_;
  OverlayPlatform overlay_;
  RunFacts facts_;
  Names names_;
  Trace trace_;
  std::vector<std::string> warnings_;
};

}  // namespace check

#endif  // DROVALIN_CHECK_DRY_RUN_H_
