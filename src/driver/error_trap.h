// The program's one error trap. Every statement that can fail runs through
// Do or If with its place in its procedure's numbered list. A failure stops
// the statement, leaves no file selected, runs the installed handler and
// resumes at the statement's failure successor, which is simply the code that
// follows the call: the next statement after Do, and the block a failed
// condition enters after If.
//
// The trap takes the numbered failures of the run-time services while it is
// armed. A failure while handling or ending, and an internal failure of the
// program's own machinery, are unhandled: they end the program with the
// unhandled-failure report.
#ifndef DROVALIN_DRIVER_ERROR_TRAP_H_
#define DROVALIN_DRIVER_ERROR_TRAP_H_

#include <functional>
#include <string>

#include "textio/runtime_error.h"
#include "textio/text_files.h"

namespace driver {

enum class Procedure {
  kMainSequence = 1,
  kSplitCommandTail = 2,
  kHeaderPass = 3,
  kBodyPass = 4,
};

// A statement: its procedure and its number in the procedure's list.
struct Where {
  Procedure procedure = Procedure::kMainSequence;
  int statement = 0;
};

// A failure of the program's own machinery; the trap never takes it.
struct InternalFailure {
  std::string message;  // "String space corrupt", "Out of stack space"
};

// What ends the program with the unhandled-failure report.
struct UnhandledFailure {
  std::string message;
  Where where;
};

class ErrorTrap {
 public:
  enum class Mode { kUnarmed, kArmed, kHandling, kEnding };

  explicit ErrorTrap(textio::TextFiles& files) : files_(files) {}

  void Install(std::function<void()> handler);
  // The end of the program has begun: trapping is off for the rest of the run.
  void BeginEnding();

  // Runs a statement; false when it failed and the failure was handled.
  template <typename Statement>
  bool Do(Where where, Statement&& statement) {
    try {
      statement();
      return true;
    } catch (const textio::RuntimeError& e) {
      Deliver(where, e.number);
    } catch (const InternalFailure& e) {
      Unhandled(where, e.message);
    }
    return false;
  }

  // Evaluates the condition of an IF or a loop head: true when it holds, and
  // also when its evaluation fails, since a failed condition enters its block.
  template <typename Condition>
  bool If(Where where, Condition&& condition) {
    bool holds = true;
    Do(where, [&] { holds = condition(); });
    return holds;
  }

  Mode mode() const { return mode_; }
  int pending_error() const { return pending_; }

 private:
  void Deliver(Where where, int number);
  [[noreturn]] void Unhandled(Where where, const std::string& message);

  textio::TextFiles& files_;
  std::function<void()> handler_;
  Mode mode_ = Mode::kUnarmed;
  int pending_ = 0;
  Where failure_point_;
};

}  // namespace driver

#endif  // DROVALIN_DRIVER_ERROR_TRAP_H_
