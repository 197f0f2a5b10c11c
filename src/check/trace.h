// The trace of a run: every failure the trap takes, in order, with the
// statement that failed, the file it concerns where there is one, and
// whether it is a cause or follows from an earlier failure:
//   C:\DATA\OUT.TXT (/data/out.txt): 61 Disk full at main sequence 0001:000C
//   (the cause)
// One failure sets the error flag, which makes both passes leave after
// their next read, and a file that is not open fails every statement that
// uses it: what follows from a failure is marked as following from it, so
// that one refused name reads as one problem.
#ifndef DROVALIN_CHECK_TRACE_H_
#define DROVALIN_CHECK_TRACE_H_

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/error_trap.h"

namespace check {

struct TracedFailure {
  int number = 0;
  std::string message;
  int procedure = 0;  // the address's two halves
  int statement = 0;
  std::string address;  // "0001:0007"
  int file_number = 0;  // the file the statement works on; 0 for none
  // The failure this one follows from, by its place in the trace; -1 for a
  // cause of its own.
  int follows = -1;
  std::string line;  // as the trace shows it
};

// What begins each line of the trace on standard error.
constexpr char kTracePrefix[] = "drovalin-check: ";

class Trace : public core::FailureObserver {
 public:
  // How a file number is named in a line: "C:\IN.TXT (/in.txt)"; empty
  // for nothing to name.
  using Namer = std::function<std::string(int file_number)>;

  // Each line also goes to `echo`, prefixed, as it happens; nullptr for
  // none.
  Trace(Namer namer, std::FILE* echo) : namer_(std::move(namer)), echo_(echo) {}

  void OnTrapped(const core::TrappedFailure& failure) override;

  const std::vector<TracedFailure>& failures() const { return failures_; }
  // The first failure of a statement, or nullptr.
  const TracedFailure* At(int procedure, int statement) const;

 private:
  // Which earlier failure this one follows from; -1 for none.
  int FollowsFrom(const TracedFailure& failure) const;
  // Keeps which failure left a file not open.
  void NoteClosed(const TracedFailure& failure, int place);

  Namer namer_;
  std::FILE* echo_;
  std::vector<TracedFailure> failures_;
  int not_open_since_[3] = {-1, -1, -1};  // by file number
};

}  // namespace check

#endif  // DROVALIN_CHECK_TRACE_H_
