// The program: its start, its main sequence over the shared variables, and
// its end, including the end by the unhandled-failure report.
//
// The driver is the top layer: it calls filter/, stands on core/ and calls
// textio/. It also calls the platform seam itself, for four things that are
// the DOS process's and not the text-file services': the start, the command
// tail of the program segment prefix, the key wait of the unhandled-failure
// report, and the terminate call with the exit status.
#ifndef DROVALIN_DRIVER_PROGRAM_H_
#define DROVALIN_DRIVER_PROGRAM_H_

#include <string>

#include "core/error_trap.h"
#include "core/string_variable.h"
#include "core/where.h"
#include "driver/split_command_tail.h"
#include "platform/platform.h"
#include "textio/console/console.h"
#include "textio/files/text_files.h"

namespace driver {

extern const core::Procedure kMainSequence;  // 1

// The main sequence's variables, which live for the whole run.
struct SharedVariables {
  NameArray FileNames;
  float NameCount = 0;
  float MaxNames = 0;
  core::StringVariable CurrentLine;
  float ErrorFlag = 0;
};

class Program {
 public:
  explicit Program(platform::Platform& platform);

  // Told of every failure the trap takes; set before Run. nullptr: none.
  void SetObserver(core::FailureObserver* observer) {
    trap_.SetObserver(observer);
  }

  // Runs the program once; the exit status, which is always 0.
  int Run();

 private:
  void MainSequence();
  void ErrorHandler();
  // The end of the program, as statement `statement` of the main sequence.
  void EndOfProgram(int statement);
  void Report(const core::UnhandledFailure& failure);

  platform::Platform& platform_;
  textio::Console console_;
  textio::TextFiles files_;
  core::ErrorTrap trap_;
  SharedVariables v_;
};

}  // namespace driver

#endif  // DROVALIN_DRIVER_PROGRAM_H_
