#include "driver/error_trap.h"

namespace driver {

void ErrorTrap::Install(std::function<void()> handler) {
  handler_ = std::move(handler);
  mode_ = Mode::kArmed;
}

void ErrorTrap::BeginEnding() {
  pending_ = 0;
  mode_ = Mode::kEnding;
}

void ErrorTrap::Deliver(Where where, int number) {
  // 1. The statement has stopped. 2. The failure is recorded.
  pending_ = number;
  failure_point_ = where;
  // 3. Its transient state is dropped.
  files_.DropCurrentFile();
  // 4. A failure the trap does not take.
  if (mode_ != Mode::kArmed) Unhandled(where, textio::MessageText(number));
  // 5, 6. The handler; it cannot fail, and a failure inside it is unhandled.
  mode_ = Mode::kHandling;
  try {
    handler_();
  } catch (const textio::RuntimeError& e) {
    Unhandled(where, textio::MessageText(e.number));
  }
  // 7. Resumption at the failure successor.
  pending_ = 0;
  mode_ = Mode::kArmed;
}

void ErrorTrap::Unhandled(Where where, const std::string& message) {
  files_.DropCurrentFile();
  throw UnhandledFailure{message, where};
}

}  // namespace driver
