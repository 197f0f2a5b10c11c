// The dry run's account: plain lines, each beginning with what it is about
// ("command tail:", "name 1:", "input:", "outcome:", "failure:",
// "warning:", "result:"), so that a person reads it at a glance and a
// script greps it.
#ifndef DROVALIN_CHECK_ACCOUNT_H_
#define DROVALIN_CHECK_ACCOUNT_H_

#include <string>
#include <vector>

#include "check/overlay_platform.h"
#include "check/run_facts.h"

namespace check {

// `warnings` are Warnings(facts).
// The closing words of a dry run, which the account and the --show listing
// both end with: what would be trapped, or what decides it, and how many
// warnings there are.
std::string ResultText(const RunFacts& facts, std::size_t warnings);

std::string Account(const RunFacts& facts, const OverlayPlatform& overlay,
                    const std::vector<std::string>& warnings);

}  // namespace check

#endif  // DROVALIN_CHECK_ACCOUNT_H_
