// End-to-end cases as rows of a table: the folder before the run, the
// program's words, and what the run must give — standard output, the exit
// status and every entry of the folder after it. The runner starts each
// case in a fresh scratch folder and names the case in every failure.
#ifndef DROVALIN_TEST_SUPPORT_END_TO_END_TABLE_H_
#define DROVALIN_TEST_SUPPORT_END_TO_END_TABLE_H_

#include <functional>
#include <string>
#include <vector>

#include "test_support/child_process.h"
#include "test_support/scratch_folder.h"

namespace test_support {

struct EndToEndCase {
  std::string name;
  Listing before;
  std::vector<std::string> args;
  std::string out;  // standard output, byte for byte
  Listing after;    // the whole folder
  int status = 0;
};

// How the program under test is started for a case: its child, in `dir`,
// with `args` (the built binary, or the binary under an emulator).
using Launcher = std::function<Child(const std::string& dir,
                                     const std::vector<std::string>& args)>;

// Runs every case; `pipes` gives standard input and the rest.
void ExpectEndToEnd(const std::vector<EndToEndCase>& cases,
                    const Launcher& launcher, const Pipes& pipes = {});

}  // namespace test_support

#endif  // DROVALIN_TEST_SUPPORT_END_TO_END_TABLE_H_
