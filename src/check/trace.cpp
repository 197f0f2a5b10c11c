#include "check/trace.h"

#include "core/runtime_error.h"
#include "core/where.h"
#include "driver/program.h"
#include "filter/report_filter.h"

namespace check {

namespace {

int ProcedureNumber(const core::Where& where) {
  return where.procedure == nullptr ? 0 : where.procedure->number;
}

const char* ProcedureName(const core::Where& where) {
  return where.procedure == nullptr ? "statement" : where.procedure->name;
}

// The main sequence opens files 1 and 2.
bool IsOpening(const TracedFailure& f) {
  return f.procedure == driver::kMainSequence.number &&
         (f.statement == driver::main_sequence::kOpenInput ||
          f.statement == driver::main_sequence::kOpenOutput);
}

}  // namespace

// An opening fails of its own. A file that is not open fails with 52; a
// trimming (5) or a read past the end (62) after a failure meets the line
// the passes hand on once the flag is set, or the empty one of an input that
// is not open.
int Trace::FollowsFrom(const TracedFailure& f) const {
  if (IsOpening(f) || failures_.empty()) return -1;
  if (f.number == core::kBadFileNameOrNumber && f.file_number != 0) {
    return not_open_since_[f.file_number];
  }
  if (f.number == core::kIllegalFunctionCall ||
      f.number == core::kInputPastEndOfFile) {
    return not_open_since_[filter::kInputFile] >= 0
               ? not_open_since_[filter::kInputFile]
               : 0;
  }
  return -1;
}

// A file is not open after its opening failed, and after a failed write-out
// or a device's refused write, which close it.
void Trace::NoteClosed(const TracedFailure& f, int place) {
  if (f.file_number == 0 || not_open_since_[f.file_number] >= 0) return;
  if (IsOpening(f) || f.number == core::kDiskFull ||
      f.number == core::kDeviceIoError) {
    not_open_since_[f.file_number] = place;
  }
}

void Trace::OnTrapped(const core::TrappedFailure& failure) {
  TracedFailure traced;
  traced.number = failure.number;
  traced.message = std::string(failure.message);
  traced.procedure = ProcedureNumber(failure.where);
  traced.statement = failure.where.statement;
  traced.file_number = failure.where.file_number;
  if (traced.file_number < 0 || traced.file_number > 2) traced.file_number = 0;
  const std::string subject =
      traced.file_number == 0 ? std::string() : namer_(traced.file_number);
  if (!subject.empty()) traced.line = subject + ": ";
  traced.address = core::AddressOf(failure.where);
  traced.line += std::to_string(traced.number) + " " + traced.message + " at " +
                 ProcedureName(failure.where) + " " + traced.address;
  traced.follows = FollowsFrom(traced);
  if (traced.follows >= 0) {
    const TracedFailure& cause =
        failures_[static_cast<std::size_t>(traced.follows)];
    traced.line += " (follows from the " + std::to_string(cause.number) +
                   " at " + cause.address + ")";
  } else {
    traced.line += failures_.empty() ? " (the cause)" : " (another cause)";
  }
  NoteClosed(traced, static_cast<int>(failures_.size()));
  if (echo_ != nullptr) {
    std::fprintf(echo_, "%s%s\n", kTracePrefix, traced.line.c_str());
    std::fflush(echo_);
  }
  failures_.push_back(std::move(traced));
}

const TracedFailure* Trace::At(int procedure, int statement) const {
  for (const TracedFailure& f : failures_) {
    if (f.procedure == procedure && f.statement == statement) return &f;
  }
  return nullptr;
}

}  // namespace check
