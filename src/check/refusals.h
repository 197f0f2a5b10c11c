// Why an opening was refused, in a user's words: which rule of the name
// broke, which folder is missing, whether a file is read-only or a folder,
// which device is not there. The failure number says what the program met;
// the name rules' report and the host's look-up say why.
#ifndef DROVALIN_CHECK_REFUSALS_H_
#define DROVALIN_CHECK_REFUSALS_H_

#include <string>

#include "check/run_facts.h"

namespace check {

// Why opening file `file_number` failed with `number`; "" when there is
// nothing to add to the failure's own message.
std::string WhyRefused(const RunFacts& facts, int file_number, int number);

// How a descriptor is called: "descriptor 1, standard output".
std::string DescriptorWords(int fd);

}  // namespace check

#endif  // DROVALIN_CHECK_REFUSALS_H_
