// Runs the built drovalin in a scratch folder, for end-to-end tests: the
// project's one child-process runner (test_support/child_process.h) with
// the program's path filled in.
#ifndef DROVALIN_TESTS_DROVALIN_RUNNER_H_
#define DROVALIN_TESTS_DROVALIN_RUNNER_H_

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "test_support/child_process.h"
#include "test_support/end_to_end_table.h"
#include "test_support/scratch_folder.h"

namespace e2e {

// The report most end-to-end tables run: one heading line and three body
// lines, and what a run of it gives.
inline const std::string kReport = " H\r\nABCDEF\r\nGHIJKL\r\nMNOPQR\r\n";
inline const std::string kShown = " H\r\nABC\r\nGHI\r\n";  // the console
inline const std::string kBody = "ABC\r\nGHI\r\n";         // the output file
// What a run shows when opening the output failed: the heading pass reads
// " H" and leaves; too short to trim, it is shown whole by the body pass.
inline const std::string kOutputRefused = " H\r\n";
// What a run shows, and writes, when opening the input failed.
inline const std::string kInputRefused = "\r\n";

// A fresh folder, removed with everything in it when the object goes.
class TempDir : public test_support::ScratchFolder {
 public:
  TempDir() : ScratchFolder("drovalin-e2e") {}

  void Write(const std::string& name, const std::string& bytes) const {
    Add(name, bytes);
  }
};

using RunResult = test_support::Ended;
using StartedRun = test_support::Started;

struct RunOptions {
  // The program; "" is the built drovalin, the one that is installed.
  std::string binary;
  std::string stdin_bytes;
  bool close_stdout = false;        // started with standard output closed
  bool stdout_pipe_closed = false;  // the reader of standard output is gone
  long file_size_limit = -1;        // bytes, as ulimit -f would set it
  // Runs in the child just before the program starts.
  std::function<void()> in_child;
  // Runs in the test while the program runs, before its output is read.
  std::function<void()> while_running;
};

// drovalin with `args`, as the runner starts it.
test_support::Child DrovalinChild(const std::string& dir,
                                  const std::vector<std::string>& args,
                                  const RunOptions& options = {});

// Starts the built drovalin for a table of end-to-end cases.
test_support::Child LaunchDrovalin(const std::string& dir,
                                   const std::vector<std::string>& args);

// In a child process: becomes drovalin with `args`.
[[noreturn]] void ExecDrovalin(const std::vector<std::string>& args);

// Runs drovalin with `args` in `dir`, standard output to a pipe.
RunResult RunDrovalin(const std::string& dir,
                      const std::vector<std::string>& args,
                      const RunOptions& options = {});

// A run started and left going, for a test that watches it while it runs:
// its standard input is empty, its standard output a pipe the test reads.
StartedRun StartDrovalin(const std::string& dir,
                         const std::vector<std::string>& args,
                         const RunOptions& options = {});
// Reads the rest of standard output and waits for the end of the run.
RunResult FinishDrovalin(StartedRun& run, std::string out_so_far = "");

}  // namespace e2e

#endif  // DROVALIN_TESTS_DROVALIN_RUNNER_H_
