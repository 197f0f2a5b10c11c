// Ctrl-Z and fg. The stop signal only sets a flag: the program stops at its
// next safe point — every host read, write (but the console stream's,
// whose lines come in pieces) and display call checks, and so does a write
// to a pipe or a device that waits for its reader — where
// it can do in normal context what a signal handler cannot do safely while
// the program goes on: deliver every byte it holds, put the terminal back
// (the screen's reset sequence, the modes of raw terminals), and stop. When
// the job continues, the raw modes come back and the display learns that it
// must set the terminal up again before its next output.
#ifndef DROVALIN_PLATFORM_POSIX_JOB_CONTROL_H_
#define DROVALIN_PLATFORM_POSIX_JOB_CONTROL_H_

#include <csignal>

namespace platform::posix {

class JobControl {
 public:
  // Installs the handler of SIGTSTP, unless it was ignored at start.
  // Blocking calls are not restarted after it, so that a program waiting for
  // input stops too.
  static void Install();

  // Whether a stop was asked for and is still to come.
  static bool StopPending() { return stop_requested_ && !ending_; }
  // Stops here when a stop was asked for.
  static void SafePoint() {
    if (StopPending()) StopNow();
  }

  // For a fatal signal's handler, which ends the program: the writes it
  // makes are no safe points. True for the first handler only, the one that
  // delivers what is held.
  static bool BeginEnding() {
    const bool first = !ending_;
    ending_ = 1;
    return first;
  }

  // How many times the program has continued after a stop.
  static int resumes() { return resumes_; }

 private:
  static void OnStopSignal(int);
  static void StopNow();

  static volatile sig_atomic_t stop_requested_;
  static volatile sig_atomic_t ending_;
  static int resumes_;
};

}  // namespace platform::posix

#endif  // DROVALIN_PLATFORM_POSIX_JOB_CONTROL_H_
