// drovalin.exe and drovalin-check.exe of the Windows build, started from
// Linux under wine as a user starts them at the Command Prompt: cmd runs a
// batch file whose one line is the program's path and the command tail, so
// the tail reaches the program as it was written, blanks, tabs and quotes
// included. The programs and wine are the ones the environment names, as
// the Windows build's tests set it (DROVALIN_EXE, DROVALIN_CHECK_EXE, WINE,
// and wine's own WINEPREFIX and WINEDEBUG).
#ifndef DROVALIN_TESTS_WINDOWS_WINE_LAUNCHER_H_
#define DROVALIN_TESTS_WINDOWS_WINE_LAUNCHER_H_

#include <string>
#include <vector>

#include "test_support/end_to_end_table.h"

namespace wine {

// The Linux path of a program of the Windows build: "DROVALIN_EXE" or
// "DROVALIN_CHECK_EXE"; empty when the environment does not name it.
std::string ProgramOf(const char* variable);

// What a user types after the program's name for `args`: each after a
// blank.
std::string TailOf(const std::vector<std::string>& args);

// Whether a run under cmd that ended so never started the program.
bool NeverStarted(int status, const std::string& shown);

// Starts `exe` (a Linux path) under wine with the tail of the case's words,
// in the case's folder, which holds nothing of the launcher's.
test_support::Launcher Launch(const std::string& exe);

}  // namespace wine

#endif  // DROVALIN_TESTS_WINDOWS_WINE_LAUNCHER_H_
