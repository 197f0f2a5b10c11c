#include "check/trace.h"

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

}  // namespace

int FileNumberOf(int procedure, int statement) {
  struct Row {
    int procedure;
    int statement;
    int file_number;
  };
  const int main_sequence = driver::kMainSequence.number;
  const int header_pass = filter::kHeaderPass.number;
  const int body_pass = filter::kBodyPass.number;
  const Row rows[] = {
      {main_sequence, 7, 1},  {main_sequence, 8, 2}, {main_sequence, 11, 1},
      {main_sequence, 12, 2}, {header_pass, 1, 1},   {header_pass, 2, 1},
      {body_pass, 1, 1},      {body_pass, 4, 2},     {body_pass, 5, 1},
  };
  for (const Row& row : rows) {
    if (row.procedure == procedure && row.statement == statement) {
      return row.file_number;
    }
  }
  return 0;
}

void Trace::OnTrapped(const core::TrappedFailure& failure) {
  TracedFailure traced;
  traced.number = failure.number;
  traced.message = std::string(failure.message);
  traced.procedure = ProcedureNumber(failure.where);
  traced.statement = failure.where.statement;
  traced.file_number = FileNumberOf(traced.procedure, traced.statement);
  const std::string subject =
      traced.file_number == 0 ? std::string() : namer_(traced.file_number);
  if (!subject.empty()) traced.line = subject + ": ";
  traced.line += std::to_string(traced.number) + " " + traced.message + " at " +
                 ProcedureName(failure.where) + " " +
                 core::AddressOf(failure.where);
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
