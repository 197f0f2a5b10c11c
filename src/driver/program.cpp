/*
 * Runs the program once from start to terminate: the command tail is split into names, input and
 * output are opened, the heading pass and then the body pass run over them, and both files are
 * closed. A failure the trap takes only sets a flag, and the main sequence goes on with its next
 * statement. A failure it does not take unwinds to Run, which prints the report; both ways meet at
 * the same ending, with exit status 0.
 */
#include "driver/program.h"

#include "filter/report_filter.h"

namespace driver {

const core::Procedure kMainSequence{1, "main sequence"};

namespace {

constexpr int kExitStatus = 0;
constexpr int kKeyPauseMilliseconds = 250;

using namespace main_sequence;

core::Where At(int statement, int file_number = 0) {
  return core::Where{&kMainSequence, statement, file_number};
}

}  // namespace

Program::Program(platform::Platform& platform)
    : platform_(platform),
      console_(platform),
      files_(platform, console_),
      trap_([this] { files_.DropCurrentFile(); }) {}

void Program::SetRunObserver(core::RunObserver* observer) {
  trap_.SetRunObserver(observer,
                       [this] { return files_.Offset(filter::kInputFile); });
  files_.SetObserver(observer);
}

int Program::Run() {
  // Program start.
  platform_.Start();
  console_.StartUp();
  try {
    MainSequence();
  } catch (const core::UnhandledFailure& failure) {
    Report(failure);
  }
  // The end: what start changed is put back.
  console_.End();
  platform_.Terminate(kExitStatus);
  return kExitStatus;
}

void Program::MainSequence() {
  filter::PassState passes{files_, trap_, v_.CurrentLine, v_.ErrorFlag};
  // 1. From here on every failure goes to ErrorHandler.
  trap_.Mark(At(kInstallTrap));
  trap_.Install([this] { ErrorHandler(); });
  // 2.
  trap_.Mark(At(kSplit));
  v_.MaxNames = 2;
  SplitCommandTail(v_.NameCount, v_.FileNames, v_.MaxNames, trap_, platform_);
  // 3. No name: the usage text.
  if (v_.NameCount < 1) {
    // 4.
    trap_.Mark(At(kUsageFirstLine));
    files_.WriteLine("You forgot to specify the files to use");
    // 5.
    trap_.Mark(At(kUsageSecondLine));
    files_.WriteLine("The format is DROVALIN infile outfile");
    // 6.
    EndOfProgram(kEndAfterUsage);
    return;
  }
  // 7.
  trap_.Do(At(kOpenInput, filter::kInputFile), [&] {
    // A failed open does not stop the sequence: with a missing input, failure 53 is handled here,
    // the next statement still opens the output, and both passes still run.
    files_.Open(v_.FileNames[1], filter::kInputFile, textio::FileMode::kInput);
  });
  // 8.
  trap_.Do(At(kOpenOutput, filter::kOutputFile), [&] {
    files_.Open(v_.FileNames[2], filter::kOutputFile,
                textio::FileMode::kOutput);
  });
  // 9.
  trap_.Mark(At(kHeaderPass));
  filter::HeaderPass(passes);
  // 10.
  trap_.Mark(At(kBodyPass));
  filter::BodyPass(passes);
  // 11.
  trap_.Do(At(kCloseInput, filter::kInputFile),
           [&] { files_.Close(filter::kInputFile); });
  // 12.
  trap_.Do(At(kCloseOutput, filter::kOutputFile),
           [&] { files_.Close(filter::kOutputFile); });
  // 13.
  EndOfProgram(kEnd);
}

void Program::ErrorHandler() { v_.ErrorFlag = 1; }

// Trapping off, every file closed; Run puts the rest back.
void Program::EndOfProgram(int statement) {
  // Must come before CloseAll: with trapping off, a failed close leaves as an unhandled failure
  // for Run to report, instead of being handled and passed over.
  trap_.BeginEnding();
  trap_.Do(At(statement), [&] { files_.CloseAll(); });
}

void Program::Report(const core::UnhandledFailure& failure) {
  // 1, 2. The message and where the failure happened.
  console_.EndOfLine();
  console_.WriteText(failure.message);
  console_.WriteText(" in ");
  console_.WriteText("line ");
  // The line number is always 0, so the address is what locates the failure: 0003:0001 is
  // statement 1 of HeaderPass.
  console_.WriteText("0");
  console_.WriteText(" of ");
  console_.WriteText("module ");
  console_.WriteText("DROVALIN");
  console_.WriteText(" at address ");
  console_.WriteText(core::AddressOf(failure.where));
  console_.EndOfLine();
  // 3. The end of the program; every open file is closed.
  trap_.BeginEnding();
  // Closes directly and not through the trap: Report runs inside Run's catch block, so an
  // UnhandledFailure thrown here would escape Run and skip the ending.
  try {
    files_.CloseAll();
  } catch (const core::RuntimeError&) {
    // Closing has released every file already; nothing more can be done.
  }
  if (console_.AtConsole()) {
    console_.EndOfLine();
    console_.WriteText("Hit any key to return to system");
    platform_.AwaitKey(kKeyPauseMilliseconds);
    console_.EndOfLine();
  }
}

}  // namespace driver
