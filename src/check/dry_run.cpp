#include "check/dry_run.h"

#include "check/command_line.h"
#include "check/input_facts.h"
#include "check/warnings.h"
#include "driver/program.h"
#include "platform/help_option.h"

namespace check {

const NameOnHost& Names::Of(int file_number) {
  auto it = names_.find(file_number);
  if (it == names_.end()) {
    it = names_
             .emplace(file_number,
                      LookUpName(platform_, command_.name[file_number]))
             .first;
  }
  return it->second;
}

std::vector<const char*> DrovalinArgv(const std::vector<std::string>& words) {
  std::vector<const char*> argv{"drovalin"};
  for (const std::string& w : words) argv.push_back(w.c_str());
  argv.push_back(nullptr);
  return argv;
}

void AddInputFacts(RunFacts& facts, platform::Platform& platform,
                   const std::optional<InputFacts>& read) {
  const NameOnHost& in = facts.name[1];
  if (!facts.Opened(1)) return;
  if (!facts.dry_run) {
    facts.input = read;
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

std::unique_ptr<platform::Platform> HostOf(const CommandLine& line) {
  const std::vector<const char*> argv = DrovalinArgv(line.words);
  return platform::MakeRunPlatform(Argc(argv), argv.data(), line.own_words);
}

DryRun::DryRun(const CommandLine& line)
    : host_(HostOf(line)),
      overlay_(*host_),
      names_(overlay_, facts_.command),
      trace_(names_.Namer(), nullptr) {
  facts_.command = ReadCommandNames(overlay_, line.words);
  facts_.trace = &trace_;
}

void DryRun::Run(platform::Platform& platform,
                 core::FailureObserver& observer) {
  {
    driver::Program program(platform);
    program.SetObserver(&observer);
    program.Run();
  }
  if (facts_.command.count >= 1) {
    facts_.name[1] = names_.Of(1);
    facts_.name[2] = names_.Of(2);
    AddInputFacts(facts_, overlay_, std::nullopt);
    const NameOnHost& out = facts_.name[2];
    const OverlayFile* written = overlay_.Written(
        out.device_code != 0 ? out.entry.host_name : out.full_name);
    if (written != nullptr) facts_.output = written->written;
  }
  warnings_ = Warnings(facts_);
}

int DryRun::ExitStatus() const {
  return check::ExitStatus(trace_.failures().size(), warnings_.size());
}

}  // namespace check
