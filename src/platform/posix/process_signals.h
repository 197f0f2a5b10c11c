// The one owner of the process-wide state of the POSIX host: every signal
// handler, which holders are registered, and the table of what the handlers
// — and the program before it waits, stops or ends — must deliver and put
// back.
//
// Process-wide state, all of it (nothing else in the program sets a signal's
// disposition or mask, or reads what a handler wrote):
// - Dispositions: SIGPIPE and SIGXFSZ ignored from the start (writing to the
//   console never kills the program; the file-size limit is a full disk).
//   Once a holder registers or the program may wait for someone — before,
//   nothing is held that a signal could lose — every standard signal that
//   ends the program from outside is caught by the fatal handler and SIGTSTP
//   by the stop handler, and the real-time signals, which end the program
//   too, are held back (blocked); they are caught by the fatal handler once
//   they can matter: once a holder other than the console registers (the
//   disk files hold blocks, a terminal was changed), and before the program
//   may wait. Until then the console lines are the only thing held, and the
//   end delivers them before it lets a real-time signal that came meanwhile
//   take effect. A signal ignored at start stays ignored.
// - Flags the handlers set (process_signals.cpp): a stop asked for, and that
//   the program is ending.
// - Which holders are registered (registered_ here), and their hooks
//   (process_signals.cpp), registered by each holder at its first use.
// - What the hooks reach, owned by each holder and documented there: the
//   console buffer (output_buffer.cpp), the table of disk writers and their
//   held blocks (disk_writer.cpp), the saved terminal modes and the screen's
//   reset sequence (terminal_guard.cpp).
// Every value of these that a handler reads is a std::atomic that is always
// lock-free (asserted where it is declared), or plain bytes published by a
// release store to one.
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

#include <atomic>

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
  // Sets the dispositions of the start; called once at start.
  static void Install();

  // Puts a holder's hooks in its slot; registering again replaces them.
  static void Register(Holder holder, const HolderHooks& hooks);
  static bool Registered(Holder holder) {
    return (registered_.load(std::memory_order_relaxed) & Bit(holder)) != 0;
  }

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

  // The program may wait for someone from here on (a write that waits for
  // its reader): every signal that ends the program is caught.
  static void BeforeWaiting();
  // Every holder delivers: before the program may wait for someone.
  static void DeliverAll();
  // Every holder delivers, then puts back: the end of the program.
  static void EndOfProgram();

 private:
  static constexpr unsigned Bit(Holder holder) {
    return 1u << static_cast<unsigned>(holder);
  }
  static void StopNow();

  static_assert(std::atomic<unsigned>::is_always_lock_free);
  static std::atomic<unsigned> registered_;  // a bit per holder
};

}  // namespace platform::posix

#endif  // DROVALIN_PLATFORM_POSIX_PROCESS_SIGNALS_H_
