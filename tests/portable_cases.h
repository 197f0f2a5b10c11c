// The end-to-end cases whose host rules agree on Linux and on Windows: the
// same words, the same console bytes and the same folder after the run.
// One thing differs, and the rows say where: a file the program creates
// gets the host's spelling of a new name, lower case on Linux and the DOS
// upper case on Windows. The Linux tests run them through the built
// drovalin (end_to_end_test.cpp), the Windows build's through drovalin.exe
// under wine (tests/windows/).
#ifndef DROVALIN_TESTS_PORTABLE_CASES_H_
#define DROVALIN_TESTS_PORTABLE_CASES_H_

#include <string>
#include <vector>

#include "test_support/end_to_end_table.h"

namespace e2e {

enum class NewNames { kLowerCase, kUpperCase };

// The cases, with each created file spelled as `spelling` says.
std::vector<test_support::EndToEndCase> PortableCases(NewNames spelling);

}  // namespace e2e

#endif  // DROVALIN_TESTS_PORTABLE_CASES_H_
