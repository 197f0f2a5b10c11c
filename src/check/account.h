// The dry run's account: plain lines, each beginning with what it is about
// ("command tail:", "name 1:", "input:", "outcome:", "failure:",
// "result:"), so that a person reads it at a glance and a script greps it.
#ifndef DROVALIN_CHECK_ACCOUNT_H_
#define DROVALIN_CHECK_ACCOUNT_H_

#include <optional>
#include <string>

#include "check/command_names.h"
#include "check/input_facts.h"
#include "check/name_on_host.h"
#include "check/overlay_platform.h"
#include "check/trace.h"

namespace check {

struct DryRun {
  CommandNames command;
  NameOnHost name[3];               // name[1] and name[2]
  std::optional<InputFacts> input;  // when the input is there to read
  const OverlayPlatform* overlay = nullptr;
  const Trace* trace = nullptr;
};

std::string Account(const DryRun& run);

}  // namespace check

#endif  // DROVALIN_CHECK_ACCOUNT_H_
