// The one owner of the process-wide state of the POSIX host: every signal
// handler, and the table of what the handlers — and the program before it
// waits, stops or ends — must deliver and put back.
//
// Process-wide state, all of it (nothing else in the program sets a signal's
// disposition or reads what a handler wrote):
// - Dispositions: SIGPIPE and SIGXFSZ ignored (writing to the console never
//   kills the program; the file-size limit is a full disk); every signal that
//   ends the program from outside caught by the fatal handler; SIGTSTP caught
//   by the stop handler. A signal ignored at start stays ignored.
// - Flags the handlers set (process_signals.cpp): a stop asked for, and that
//   the program is ending. volatile sig_atomic_t.
// - The holders' table (process_signals.cpp): for each holder a set of hooks,
//   registered by the holder at its first use. Lock-free atomics.
// - What the hooks reach, owned by each holder and documented there: the
//   console buffer (output_buffer.cpp), the table of disk writers and their
//   held blocks (disk_writer.cpp), the saved terminal modes and the screen's
//   reset sequence (terminal_guard.cpp). Every value of theirs that a handler
//   reads is a volatile sig_atomic_t or a lock-free std::atomic.
//
// The stop signal only sets a flag: the program stops at its next safe point
// — every host read and write checks (but the console stream's and the
// display's, whose lines come in pieces), and so does a write to a pipe or a
// device that waits for its reader — where it can do in normal context what
// a handler cannot do safely while the program goes on: deliver every byte
// it holds, put the terminals back, and stop. When the job continues, the
// terminals' raw modes come back and the display learns from resumes() that
// the screen must start again from the terminal's cursor.
#ifndef DROVALIN_PLATFORM_POSIX_PROCESS_SIGNALS_H_
#define DROVALIN_PLATFORM_POSIX_PROCESS_SIGNALS_H_

namespace platform::posix {

// Who holds something that others must find in place, in the order they are
// served: the disk files first, then the console, then the terminals.
enum class Holder { kDiskFiles, kConsole, kTerminals };

// A holder's hooks; any of them may be null.
struct HolderHooks {
  // Normal context: hands everything held to the host. Before the program
  // may wait for someone, before a stop, at the end.
  void (*deliver)() = nullptr;
  // The same from a fatal signal's handler: async-signal-safe calls only.
  void (*deliver_from_signal)() = nullptr;
  // Puts back what the holder changed, at the end and from a fatal signal's
  // handler: async-signal-safe calls only.
  void (*restore)() = nullptr;
  // Around a stop: the host as before the program, then the program's again.
  void (*suspend)() = nullptr;
  void (*resume)() = nullptr;
};

class ProcessSignals {
 public:
  // Sets every disposition above; called once at start.
  static void Install();

  // Puts a holder's hooks in its slot; registering again replaces them.
  static void Register(Holder holder, const HolderHooks& hooks);

  // Whether a stop was asked for and is still to come.
  static bool StopPending();
  // Stops here when a stop was asked for.
  static void SafePoint() {
    if (StopPending()) StopNow();
  }
  // Waits until fd has something to read, or a stop is asked for.
  static void AwaitInputOrStop(int fd);
  // How many times the program has continued after a stop.
  static int resumes();

  // Every holder delivers: before the program may wait for someone.
  static void DeliverAll();
  // Every holder delivers, then puts back: the end of the program.
  static void EndOfProgram();

 private:
  static void StopNow();
};

}  // namespace platform::posix

#endif  // DROVALIN_PLATFORM_POSIX_PROCESS_SIGNALS_H_
