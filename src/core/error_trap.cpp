#include "core/error_trap.h"

namespace core {

void ErrorTrap::Install(std::function<void()> handler) {
  handler_ = std::move(handler);
  mode_ = TrapMode::kArmed;
}

void ErrorTrap::BeginEnding() {
  pending_ = 0;
  mode_ = TrapMode::kEnding;
}

void ErrorTrap::Deliver(Where where, int number) {
  // 1. The statement has stopped. 2. The failure is recorded.
  pending_ = number;
  failure_point_ = where;
  // 3. Its transient state is dropped.
  drop_transient_state_();
  // 4. A failure the trap does not take.
  if (mode_ != TrapMode::kArmed) Unhandled(where, MessageText(number));
  if (failures_ != nullptr) {
    const std::string message = MessageText(number);
    failures_->OnTrapped(TrappedFailure{number, message, where});
  }
  // 5, 6. The handler; it cannot fail, and a failure inside it is unhandled.
  mode_ = TrapMode::kHandling;
  try {
    handler_();
  } catch (const RuntimeError& e) {
    Unhandled(where, MessageText(e.number));
  }
  // 7. Resumption at the failure successor.
  pending_ = 0;
  mode_ = TrapMode::kArmed;
}

void ErrorTrap::Unhandled(Where where, const std::string& message) {
  drop_transient_state_();
  throw UnhandledFailure{message, where};
}

}  // namespace core
