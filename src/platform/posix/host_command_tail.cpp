/*
 * Builds the tail argument by argument and stops at the first one refused; CommandTailLossOf runs
 * the same build, so its report starts exactly where the tail ends.
 */
#include "platform/posix/host_command_tail.h"

#include <string_view>

namespace platform::posix {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Why an argument cannot stand in the tail whatever its length.
LeftOut Refusal(std::string_view argument) {
  if (argument.find('\r') != std::string_view::npos) {
    return LeftOut::kCarriageReturn;
  }
  bool blank = false;
  bool other = false;
  for (const char c : argument) (IsBlank(c) ? blank : other) = true;
  return blank && other ? LeftOut::kBlankBesideOthers : LeftOut::kNone;
}

}  // namespace

HostCommandTail MakeCommandTail(int argc, const char* const* argv) {
  HostCommandTail made{"", 0, LeftOut::kNone};
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    made.why = Refusal(argument);
    if (made.why != LeftOut::kNone) break;
    // Goes by position, not by an empty tail: "" and "x" give " x".
    const std::size_t separator = i > 1 ? 1 : 0;
    // The closing carriage return is not counted: 60 + 1 + 65 is 126 and fits, 127 does not.
    if (made.tail.size() + separator + argument.size() > kMaxCommandTail) {
      made.why = LeftOut::kDoesNotFit;
      break;
    }
    if (separator != 0) made.tail += ' ';
    made.tail += argument;
    ++made.kept;
  }
  made.tail += '\r';
  return made;
}

TailLoss CommandTailLossOf(int argc, const char* const* argv) {
  const HostCommandTail made = MakeCommandTail(argc, argv);
  TailLoss loss;
  loss.why = made.why;
  if (made.why == TailCut::kNone) return loss;
  // kept leaves out argv[0], hence the one added: with kept 1 the first argument lost is argv[2].
  const int first = static_cast<int>(made.kept) + 1;
  loss.first = argv[first];
  for (int i = first; i < argc; ++i) {
    if (i > first) loss.all += ' ';
    loss.all += argv[i];
  }
  return loss;
}

}  // namespace platform::posix
