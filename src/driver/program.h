// The program: its start, its main sequence over the shared variables, and
// its end, including the end by the unhandled-failure report.
#ifndef DROVALIN_DRIVER_PROGRAM_H_
#define DROVALIN_DRIVER_PROGRAM_H_

#include <string>

#include "driver/error_trap.h"
#include "driver/split_command_tail.h"
#include "platform/platform.h"
#include "textio/console.h"
#include "textio/text_files.h"

namespace driver {

// The main sequence's variables, which live for the whole run.
struct SharedVariables {
  NameArray FileNames;
  float NameCount = 0;
  float MaxNames = 0;
  std::string CurrentLine;
  float ErrorFlag = 0;
};

class Program {
 public:
  explicit Program(platform::Platform& platform);

  // Runs the program once; the exit status, which is always 0.
  int Run();

 private:
  void MainSequence();
  void ErrorHandler();
  // The end of the program, as statement `statement` of the main sequence.
  void EndOfProgram(int statement);
  void Report(const UnhandledFailure& failure);

  platform::Platform& platform_;
  textio::Console console_;
  textio::TextFiles files_;
  ErrorTrap trap_;
  SharedVariables v_;
};

// The address shown by the unhandled-failure report: "PPPP:SSSS", the
// procedure and the statement in hexadecimal.
std::string AddressOf(Where where);

}  // namespace driver

#endif  // DROVALIN_DRIVER_PROGRAM_H_
