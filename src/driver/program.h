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

// The statements of the main sequence by their numbers in its list, which
// are their addresses and the order the trap resumes in. Whoever reads a
// run's statements (drovalin-check) takes them from here.
namespace main_sequence {
constexpr int kInstallTrap = 1;
constexpr int kSplit = 2;
constexpr int kNoNameTest = 3;
constexpr int kUsageFirstLine = 4;
constexpr int kUsageSecondLine = 5;
constexpr int kEndAfterUsage = 6;
constexpr int kOpenInput = 7;   // file number 1, for reading
constexpr int kOpenOutput = 8;  // file number 2, for writing
constexpr int kHeaderPass = 9;
constexpr int kBodyPass = 10;
constexpr int kCloseInput = 11;
constexpr int kCloseOutput = 12;
constexpr int kEnd = 13;
}  // namespace main_sequence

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

  // Told of every failure the trap takes, or of everything the run does
  // as it does it (core/run_observer.h); set before Run. nullptr: none.
  void SetObserver(core::FailureObserver* observer) {
    trap_.SetObserver(observer);
    files_.SetObserver(nullptr);
  }
  void SetRunObserver(core::RunObserver* observer);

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
