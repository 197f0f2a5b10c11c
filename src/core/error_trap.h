// The program's one error trap. Every statement that can fail runs through
// Do or If with its place in its procedure's numbered list. A failure stops
// the statement, drops its transient state, runs the installed handler and
// resumes at the statement's failure successor, which is simply the code that
// follows the call: the next statement after Do, and the block a failed
// condition enters after If.
//
// The trap takes the numbered failures of the run-time services while it is
// armed. A failure while handling or ending, and an internal failure of the
// program's own machinery, are unhandled: they end the program with the
// unhandled-failure report.
//
// The trap lives in core/ rather than in driver/ because the passes of
// filter/ run their statements through it, and RuntimeError lives here
// because both the string rules and the text-file services raise it (the
// layers: ARCHITECTURE.md). The trap reaches the text-file services only
// through the callback its owner gives it.
#ifndef DROVALIN_CORE_ERROR_TRAP_H_
#define DROVALIN_CORE_ERROR_TRAP_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/run_observer.h"
#include "core/runtime_error.h"
#include "core/where.h"

namespace core {

// A failure of the program's own machinery; the trap never takes it.
struct InternalFailure {
  std::string message;  // "String space corrupt", "Out of stack space"
};

// What ends the program with the unhandled-failure report.
struct UnhandledFailure {
  std::string message;
  Where where;
};

enum class TrapMode { kUnarmed, kArmed, kHandling, kEnding };

class ErrorTrap {
 public:
  // `drop_transient_state` runs at every failure, taken or not: for this
  // program it leaves no file selected.
  explicit ErrorTrap(std::function<void()> drop_transient_state)
      : drop_transient_state_(std::move(drop_transient_state)) {}

  void Install(std::function<void()> handler);
  // The end of the program has begun: trapping is off for the rest of the run.
  void BeginEnding();
  // Told of every failure it takes; nullptr: none.
  void SetObserver(FailureObserver* observer) {
    failures_ = observer;
    run_ = nullptr;
  }
  // Told also of every statement that runs through the trap or is marked,
  // and of where `input_offset` says the input's reader stands then.
  void SetRunObserver(RunObserver* observer,
                      std::function<std::uint64_t()> input_offset) {
    failures_ = observer;
    run_ = observer;
    input_offset_ = std::move(input_offset);
  }

  // A statement that cannot fail begins: only an observer hears of it.
  void Mark(Where where) {
    if (run_ != nullptr) [[unlikely]]
      run_->OnStatement(where, input_offset_());
  }

  // Runs a statement; false when it failed and the failure was handled.
  template <typename Statement>
  bool Do(Where where, Statement&& statement) {
    Mark(where);
    try {
      statement();
      return true;
    } catch (const RuntimeError& e) {
      Deliver(where, e.number);
    } catch (const InternalFailure& e) {
      Unhandled(where, e.message);
    }
    return false;
  }

  // Evaluates the condition of an IF or a loop head: true when it holds, and
  // also when its evaluation fails, since a failed condition enters its block.
  template <typename Test>
  bool If(Where where, Test&& test) {
    bool holds = true;
    Do(where, [&] { holds = test(); });
    return holds;
  }

  TrapMode mode() const { return mode_; }
  int pending_error() const { return pending_; }

 private:
  void Deliver(Where where, int number);
  [[noreturn]] void Unhandled(Where where, const std::string& message);

  std::function<void()> drop_transient_state_;
  std::function<void()> handler_;
  FailureObserver* failures_ = nullptr;
  RunObserver* run_ = nullptr;
  std::function<std::uint64_t()> input_offset_;
  TrapMode mode_ = TrapMode::kUnarmed;
  int pending_ = 0;
  Where failure_point_;
};

}  // namespace core

#endif  // DROVALIN_CORE_ERROR_TRAP_H_
