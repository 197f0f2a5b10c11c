/*
 * Follows a run through its callbacks and settles what became of each input line and whether its
 * bytes reached the output. OnLineTaken queues a line in open_ and points held_ or failed_read_ at
 * it; later statements, failures and output mark that entry, while write-outs move settled_
 * forward. SettleInput finalizes lines from the front of the queue, so they leave in input order.
 * Finish must come last, to release the lines still waiting and the notes kept for the end.
 */
#include "check/run_record.h"

#include <algorithm>

#include "core/runtime_error.h"
#include "driver/program.h"
#include "filter/report_filter.h"

namespace check {

namespace {

int ProcedureOf(const core::Where& where) {
  return where.procedure == nullptr ? 0 : where.procedure->number;
}

bool Is(const core::Where& where, const core::Procedure& procedure,
        int statement) {
  return ProcedureOf(where) == procedure.number && where.statement == statement;
}

}  // namespace

const char* FateName(Fate fate) {
  switch (fate) {
    case Fate::kHead:
      return "head";
    case Fate::kBody:
      return "body";
    case Fate::kLast:
      return "last";
    case Fate::kStop:
      return "stop";
    case Fate::kUnread:
      return "unread";
  }
  return "";
}

void RunRecord::OnStatement(core::Where where, std::uint64_t input_offset) {
  using namespace driver::main_sequence;
  // OnLineGiven reads this to tell a body line's write from anything else given to the output.
  statement_ = where;
  // The reader only goes forward, and stands at 0 once the input is closed.
  input_end_ = std::max(input_end_, input_offset);
  if (Is(where, driver::kMainSequence, kHeaderPass)) {
    if (unforeseeable_ && unforeseeable_()) counting_ = false;
  } else if (Is(where, driver::kMainSequence, kCloseInput)) {
    // The passes are over: no line is held any more.
    held_ = nullptr;
    // held_ has to be cleared first: SettleInput stops at the line it points to.
    SettleInput(false);
  } else if (Is(where, filter::kHeaderPass, filter::header_pass::kShow)) {
    ++heading_lines_shown_;
    if (held_ != nullptr) held_->shown_as_heading = true;
  } else if (Is(where, filter::kBodyPass, filter::body_pass::kTrim)) {
    if (held_ != nullptr) held_->handled = true;
  } else if (Is(where, filter::kBodyPass, filter::body_pass::kShow)) {
    if (held_ == nullptr) ++stray_console_lines_;
  }
}

void RunRecord::OnTrapped(const core::TrappedFailure& failure) {
  if (!counting_) return;
  trace_.OnTrapped(failure);
  const core::Where& where = failure.where;
  const int procedure = ProcedureOf(where);
  if (procedure != filter::kHeaderPass.number &&
      procedure != filter::kBodyPass.number) {
    // A failure of the main sequence, or of the command tail's splitting.
    Note("failure: " + trace_.failures().back().line,
         !(procedure == driver::kMainSequence.number &&
           where.statement >= driver::main_sequence::kHeaderPass));
    return;
  }
  const bool body = procedure == filter::kBodyPass.number;
  const int read = body ? filter::body_pass::kRead : filter::header_pass::kRead;
  if (where.statement == read) {
    // The failure is the line's the read began, when it took a byte.
    OpenLine* line = failed_read_;
    // Cleared before SettleInput runs, which would otherwise stop at this line. The pointer is
    // null when the read failed before taking a byte, and the failure then becomes a note.
    failed_read_ = nullptr;
    // OnLineTaken counts complete lines alone, so the line of a failed read is counted here, with
    // its failure number.
    if (line != nullptr) input_.Add(line->taken, failure.number);
    OnLine(line, failure);
    SettleInput(false);
    return;
  }
  if (body && where.statement == filter::body_pass::kTrim && held_ != nullptr) {
    held_->trim_failed = true;
  }
  OnLine(held_, failure);
}

void RunRecord::OnLine(OpenLine* line, const core::TrappedFailure& failure) {
  if (line == nullptr) {
    Note("failure: " + trace_.failures().back().line, false);
    return;
  }
  // The first failure on a line is kept; later ones do not replace it.
  if (line->line.failure == 0) line->line.failure = failure.number;
}

void RunRecord::Note(const std::string& text, bool before_the_lines) {
  if (sink_ == nullptr) return;
  if (before_the_lines) {
    sink_->Note(text);
  } else {
    notes_after_.push_back(text);
  }
}

void RunRecord::OnBytesRead(int file_number, std::uint64_t offset,
                            std::string_view bytes) {
  if (file_number == filter::kInputFile && sink_ != nullptr) {
    bytes_.Add(offset, bytes);
  }
}

void RunRecord::OnEndOfData(int file_number, std::uint64_t offset,
                            bool end_mark) {
  if (file_number == filter::kInputFile) input_.EndOfData(offset, end_mark);
}

void RunRecord::OnLineTaken(const core::LineTaken& taken) {
  if (taken.file_number != filter::kInputFile) return;
  if (taken.complete) input_.Add(taken, 0);
  // A read that took nothing took no line.
  if (taken.end == taken.begin) return;
  OpenLine open;
  open.line = LineOf(taken, numbering_, sink_ != nullptr ? &bytes_ : nullptr);
  open.read_failed = !taken.complete;
  if (open.read_failed) {
    open.taken = taken;
    open.taken.text = {};
  }
  open_.push_back(std::move(open));
  if (taken.complete) {
    // A deque's push_back and pop_front leave references to its other elements valid, so this
    // pointer holds while the lines before it are popped.
    held_ = &open_.back();
  } else {
    failed_read_ = &open_.back();
  }
  SettleInput(false);
}

void RunRecord::OnLineGiven(int file_number, std::uint64_t begin,
                            std::uint64_t end) {
  if (file_number != filter::kOutputFile) return;
  ++output_.lines_given;
  given_.push_back({begin, end});
  if (held_ != nullptr &&
      Is(statement_, filter::kBodyPass, filter::body_pass::kWrite)) {
    held_->line.given = true;
    held_->out_begin = begin;
    held_->out_end = end;
  }
  SettleOutput();
}

void RunRecord::OnWriteOut(const core::WriteOut& w) {
  if (w.file_number != filter::kOutputFile) return;
  output_.bytes_written += w.taken;
  if (w.taken < w.asked) {
    lost_.emplace_back(w.offset + w.taken, w.offset + w.asked);
  }
  // Lost bytes count as settled too, or the lines that hold them would go on waiting. With offset
  // 512, asked 512 and taken 100, lost_ gains 612 to 1024 and settled_ becomes 1024.
  settled_ = std::max(settled_, w.offset + w.asked);
  SettleOutput();
}

bool RunRecord::Reached(std::uint64_t begin, std::uint64_t end) const {
  if (end > settled_) return false;
  // Ranges exclude their end: with 612 to 1024 lost, a line at 500 to 612 reached the file and one
  // at 600 to 620 did not.
  return std::none_of(lost_.begin(), lost_.end(), [&](const auto& range) {
    return range.first < end && begin < range.second;
  });
}

void RunRecord::SettleOutput() {
  while (!given_.empty() && given_.front().end <= settled_) {
    if (Reached(given_.front().begin, given_.front().end)) {
      ++output_.lines_written;
    }
    given_.pop_front();
  }
  SettleInput(false);
}

void RunRecord::SettleInput(bool all) {
  while (!open_.empty()) {
    OpenLine& front = open_.front();
    if (!all) {
      if (&front == held_ || &front == failed_read_) return;
      // A line given to the output waits for its write-out, and the lines behind it wait as well,
      // which keeps the sink in input order.
      if (front.line.given && front.out_end > settled_) return;
    }
    Finalize(front);
    open_.pop_front();
  }
}

void RunRecord::Finalize(OpenLine& open) {
  InputLine& line = open.line;
  // Failure outranks the rest: a line that was trimmed and then failed at its write is kStop, with
  // trimmed still true.
  if (line.failure != 0 || open.read_failed) {
    line.fate = Fate::kStop;
    line.trimmed = open.handled && !open.trim_failed;
  } else if (open.handled) {
    line.fate = Fate::kBody;
    line.trimmed = true;
  } else {
    // A line that was taken but neither shown as a heading nor trimmed ends as kLast.
    line.fate = open.shown_as_heading ? Fate::kHead : Fate::kLast;
  }
  if (line.failure != 0) line.message = core::MessageText(line.failure);
  line.written = line.given && Reached(open.out_begin, open.out_end);
  if (sink_ != nullptr) sink_->Line(line);
}

void RunRecord::Finish() {
  held_ = nullptr;
  failed_read_ = nullptr;
  // What was given and never written out never reached the file.
  given_.clear();
  // Passing true also finalizes lines still waiting for a write-out; Reached says no for those,
  // since their end lies past settled_.
  SettleInput(true);
  if (sink_ != nullptr) {
    for (const std::string& note : notes_after_) sink_->Note(note);
  }
  notes_after_.clear();
}

}  // namespace check
