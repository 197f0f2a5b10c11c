// The one way the tests run a program as a child process: the built
// drovalin or drovalin-check, a program under an emulator, or a function of
// the test itself in a forked copy. The child's standard input, output and
// error are pipes, closed ends, the null device or a pseudo-terminal; what
// it writes is read until it ends; a child that does not end in time is
// killed.
#ifndef DROVALIN_TEST_SUPPORT_CHILD_PROCESS_H_
#define DROVALIN_TEST_SUPPORT_CHILD_PROCESS_H_

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

struct Child {
  // The program and its arguments: argv[0] is the program's path. Empty
  // when `body` runs instead.
  std::vector<std::string> argv;
  // Runs in the forked copy of the test instead of a program; its result
  // is the exit status.
  std::function<int()> body;
  std::string dir;  // the working directory; "" keeps the test's
  // Set (a value) or unset (nullopt) in the child's environment.
  std::map<std::string, std::optional<std::string>> env;
  // A session of its own, with no controlling terminal: CON and the like
  // are then units that are not there, whatever terminal ran the tests.
  bool own_session = false;
  long file_size_limit = -1;  // bytes, as ulimit -f would set it
  // Runs in the child just before the program starts.
  std::function<void()> in_child;
  // Whether a run that ended with this status and showed this (its output
  // and standard error, or its terminal) never reached the program: an
  // emulator that failed to start it, leaving nothing behind. Run starts
  // such a child again, up to kMostStarts starts in all; it looks at its
  // standard error too, holding it when the test does not capture it.
  std::function<bool(int status, const std::string& shown)> never_started;
};
inline constexpr int kMostStarts = 3;

// Standard input and output of a child started with pipes.
struct Pipes {
  std::string stdin_bytes;          // written to standard input, then closed
  bool stdin_null = false;          // standard input is the null device
  bool close_stdout = false;        // started with standard output closed
  bool stdout_reader_gone = false;  // nobody reads standard output
  bool capture_stderr = false;      // standard error to a pipe of its own
  // Killed, and timed_out set, when it has not ended by then.
  std::chrono::milliseconds time_limit = std::chrono::seconds(60);
};

struct Ended {
  std::string out;  // standard output (or the terminal's output)
  std::string err;  // standard error, when captured
  int status = -1;  // exit status; -1 when it died of a signal
  int signal = 0;   // the signal it died of
  bool timed_out = false;
};

// A child left running, for a test that watches it while it runs: the
// read ends of its standard output and (when captured) standard error. The
// test owns them: Finish, or its own waitpid and close.
struct Started {
  pid_t pid = -1;
  int out_fd = -1;
  int err_fd = -1;
  // Standard input still being written: what the pipe did not take yet,
  // written as the child reads while Finish reads its output.
  int in_fd = -1;
  std::string in_left;
};
Started Start(const Child& child, const Pipes& pipes = {});
// Reads the rest of what it writes, within the time limit, and waits for
// its end.
Ended Finish(Started& started, std::string out_so_far = "",
             std::chrono::milliseconds time_limit = std::chrono::seconds(60));

// Runs the child to its end; `while_running` runs in the test meanwhile,
// before its output is read.
Ended Run(const Child& child, const Pipes& pipes = {},
          const std::function<void()>& while_running = {});

// Runs the child with a new pseudo-terminal as its controlling terminal and
// its standard input, output and error; `out` is what the terminal
// received.
struct EndedOnTerminal {
  Ended ended;
  bool modes_changed = false;  // the terminal's modes differ after the run
};
EndedOnTerminal RunOnTerminal(
    const Child& child,
    std::chrono::milliseconds time_limit = std::chrono::seconds(60));

// In a forked child: becomes the program, or runs the body and exits.
[[noreturn]] void BecomeChild(const Child& child);

// Waits for a child's end: its exit status, or -1 and the signal.
Ended WaitForEnd(pid_t pid);

}  // namespace test_support

#endif  // DROVALIN_TEST_SUPPORT_CHILD_PROCESS_H_
