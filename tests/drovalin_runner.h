// Runs the built drovalin in a temporary folder, for end-to-end tests.
#ifndef DROVALIN_TESTS_DROVALIN_RUNNER_H_
#define DROVALIN_TESTS_DROVALIN_RUNNER_H_

#include <functional>
#include <map>
#include <string>
#include <vector>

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

  void Write(const std::string& name, const std::string& bytes) const;
  // Writes every entry of a listing like Files(): a name ending in '/' is a
  // folder.
  void Fill(const std::map<std::string, std::string>& entries) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  // Every entry below the folder, as relative paths, folders ending in '/'.
  std::map<std::string, std::string> Files() const;
};

struct RunResult {
  std::string out;  // everything written to standard output
  int status = -1;  // exit status, or -1 when the program died of a signal
  int signal = 0;
};

struct RunOptions {
  std::string stdin_bytes;
  bool close_stdout = false;        // started with standard output closed
  bool stdout_pipe_closed = false;  // the reader of standard output is gone
  long file_size_limit = -1;        // bytes, as ulimit -f would set it
  // Runs in the child just before the program starts.
  std::function<void()> in_child;
  // Runs in the test while the program runs, before its output is read.
  std::function<void()> while_running;
};

// In a child process: becomes drovalin with `args`.
[[noreturn]] void ExecDrovalin(const std::vector<std::string>& args);

// Runs drovalin with `args` in `dir`, standard output to a pipe.
RunResult RunDrovalin(const std::string& dir,
                      const std::vector<std::string>& args,
                      const RunOptions& options = {});

// A run started and left going, for a test that watches it while it runs:
// its standard input is empty, its standard output a pipe the test reads.
struct StartedRun {
  int pid = -1;
  int out_fd = -1;  // the read end of standard output
};
StartedRun StartDrovalin(const std::string& dir,
                         const std::vector<std::string>& args,
                         const RunOptions& options = {});
// Reads the rest of standard output and waits for the end of the run.
RunResult FinishDrovalin(StartedRun& run, std::string out_so_far = "");

}  // namespace e2e

#endif  // DROVALIN_TESTS_DROVALIN_RUNNER_H_
