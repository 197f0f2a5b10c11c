// What a user must see although nothing failed: an output left empty or
// shorter than the input suggests, words that never reach the program, a
// name fitted to another file, and in a dry run what cannot be foreseen.
// The dry run lists them in its account, --run on standard error, in the
// same words.
#ifndef DROVALIN_CHECK_WARNINGS_H_
#define DROVALIN_CHECK_WARNINGS_H_

#include <string>
#include <vector>

#include "check/run_facts.h"

namespace check {

std::vector<std::string> Warnings(const RunFacts& facts);

}  // namespace check

#endif  // DROVALIN_CHECK_WARNINGS_H_
