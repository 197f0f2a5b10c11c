/*
 * Decides what became of each input line by matching two readers of the same file. The shadow
 * reader takes the lines from the overlay on its own, while the program's run reports console
 * output and trapped failures; the number of input calls made so far is the clock that ties them
 * together. Lines wait in held_ until a later event settles their fate, then go to the sink in
 * input order. Finish must be called after the run, while the watched host is still there, to send
 * out the rest.
 */
#include "check/show_fates.h"

#include <limits>

#include "core/runtime_error.h"
#include "driver/program.h"
#include "filter/report_filter.h"

namespace check {

namespace {

// The statements the fates hang on.
constexpr int kFirstPass = 9;    // of the main sequence
constexpr int kLoopHead = 1;     // of both passes: the end-of-file test
constexpr int kHeaderRead = 2;   // of HeaderPass
constexpr int kTrim = 2;         // of BodyPass
constexpr int kWriteToFile = 4;  // of BodyPass
constexpr int kBodyRead = 5;     // of BodyPass

// A call count that no run reaches; it stops Advance from pulling beyond the end.
constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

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

FateKeeper::~FateKeeper() {
  // The reader works through the handle, so it goes first and the handle is closed after it.
  shadow_.reset();
  if (shadow_handle_ >= 0) overlay_.Close(shadow_handle_);
}

void FateKeeper::OnInputOpened(const std::string& full_name) {
  // Only the first successful opening gets a shadow. If the shadow's own opening fails, there is
  // none, and Pull has nothing to give.
  if (shadow_ != nullptr) return;
  platform::Handle handle = -1;
  if (overlay_.Open(full_name, platform::Access::kRead, &handle) !=
      platform::Condition::kOk) {
    return;
  }
  shadow_handle_ = handle;
  shadow_ = std::make_unique<ShadowReader>(overlay_, handle);
}

bool FateKeeper::Pull() {
  if (shadow_ == nullptr || shadow_done_) return false;
  Held held;
  if (!shadow_->Next(&held.line.read)) {
    shadow_done_ = true;
    return false;
  }
  const ReadStatement& read = held.line.read;
  // A continued read shares the number of the line before it. With next_number_ at 4, a continued
  // piece gets 3 and the counter stays; a new line gets 4 and the counter moves to 5.
  held.line.number =
      read.continued && next_number_ > 1 ? next_number_ - 1 : next_number_++;
  pulled_calls_ = read.after_end ? kNever : read.calls;
  held_.push_back(std::move(held));
  return true;
}

void FateKeeper::Advance(std::uint64_t calls) {
  // Goes one statement past the count, because several reads can end at the same one. With reads
  // ending at calls 2, 2 and 3, Advance(2) must take both of the first two, and only the third
  // shows that there are no more.
  while (pulled_calls_ <= calls && Pull()) {
  }
}

FateKeeper::Held* FateKeeper::Holding(std::uint64_t calls) {
  // Searched from the newest, so of several lines read by that count the last one is found, which
  // is the one the program holds.
  for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
    const ReadStatement& read = it->line.read;
    if (!read.after_end && read.failure == 0 && read.calls <= calls) {
      return &*it;
    }
  }
  return nullptr;
}

void FateKeeper::Settle(Held* holding) {
  // The held line itself stays, since a later failure can still change its fate.
  while (!held_.empty() && &held_.front() != holding) {
    Emit(held_.front(), true);
    held_.pop_front();
  }
}

void FateKeeper::Emit(Held& held, bool performed) {
  ShownLine& line = held.line;
  if (!performed) {
    line.fate = Fate::kUnread;
    line.failure = 0;
  } else if (line.read.failure != 0) {
    line.fate = Fate::kStop;
    // A failure recorded when it was trapped takes precedence over the one the shadow reader met.
    if (line.failure == 0) line.failure = line.read.failure;
  } else if (line.failure != 0) {
    line.fate = Fate::kStop;
    // If the write to the file failed, the line shows as trimmed but not written; if the trim
    // failed, write_failed is not set.
    line.trimmed = held.body && !held.trim_failed;
    line.written = held.body && !held.write_failed;
  } else if (held.body) {
    line.fate = Fate::kBody;
    line.trimmed = true;
    line.written = true;
  } else {
    // Read without failure but shown by neither pass: the line is the last one.
    line.fate = held.head ? Fate::kHead : Fate::kLast;
  }
  if (line.failure != 0) line.message = core::MessageText(line.failure);
  any_line_emitted_ = true;
  sink_.Line(line);
}

void FateKeeper::OnConsole(std::uint64_t input_calls, std::size_t size_bytes) {
  // Pieces written with no input call between them belong to one console line, so their sizes are
  // added up.
  if (console_open_ && input_calls == console_calls_) {
    console_bytes_ += size_bytes;
    return;
  }
  CloseConsoleLine();
  console_open_ = true;
  console_calls_ = input_calls;
  console_bytes_ = size_bytes;
}

void FateKeeper::CloseConsoleLine() {
  if (!console_open_) return;
  console_open_ = false;
  Advance(console_calls_);
  Held* held = Holding(console_calls_);
  if (held == nullptr) {
    ++stray_console_lines_;
    return;
  }
  const ReadStatement& read = held->line.read;
  // Right after the read, with the end-of-file test still to come: the
  // heading pass; after the test (or after a later read that failed): the
  // body pass. A test that made no read leaves the line's bytes to tell.
  const bool right_after_read = console_calls_ == read.calls;
  // Say the read ended at call 4. Output at call 5 is the body pass. Output at call 4 is the
  // heading pass if the test then moved the count to 5; if the test left it at 4, the line is a
  // heading only when the byte counts agree.
  const bool head = !held->body && right_after_read &&
                    (read.calls_after_test > read.calls ||
                     console_bytes_ == read.console_bytes);
  (head ? held->head : held->body) = true;
  Settle(held);
}

void FateKeeper::Note(const std::string& text, bool before_the_lines) {
  // Once lines are held or listed, a note waits for Finish, so that it does not land among them.
  if (before_the_lines || (held_.empty() && !any_line_emitted_)) {
    sink_.Note(text);
  } else {
    notes_after_.push_back(text);
  }
}

void FateKeeper::OnTrapped(const core::TrappedFailure& failure) {
  // The trace must take the failure first: the note is built from its newest entry. The pending
  // console line is then closed, so that it is credited before the failure is.
  trace_.OnTrapped(failure);
  CloseConsoleLine();
  const std::string note = "failure: " + trace_.failures().back().line;
  const int procedure =
      failure.where.procedure == nullptr ? 0 : failure.where.procedure->number;
  const int statement = failure.where.statement;
  const std::uint64_t calls = host_ == nullptr ? 0 : host_->input_calls();
  // A failure outside the two passes belongs to no line and becomes a note, placed ahead of the
  // lines if it came before the first pass.
  if (procedure != filter::kHeaderPass.number &&
      procedure != filter::kBodyPass.number) {
    Note(note,
         procedure == driver::kMainSequence.number && statement < kFirstPass);
    return;
  }
  Advance(calls);
  const bool body = procedure == filter::kBodyPass.number;
  const bool a_read = statement == (body ? kBodyRead : kHeaderRead);
  Held* held = nullptr;
  if (a_read) {
    // The read that failed is the statement the second reader saw fail
    // after as many reads.
    for (Held& h : held_) {
      if (!h.line.read.after_end && h.line.read.failure != 0 &&
          h.line.read.calls == calls) {
        held = &h;
      }
    }
  } else {
    held = Holding(calls);
  }
  if (held == nullptr) {
    Note(note, false);
    return;
  }
  // The first failure of a line is the one kept.
  if (held->line.failure == 0) held->line.failure = failure.number;
  if (body && statement == kTrim) held->trim_failed = true;
  if (body && statement == kWriteToFile) held->write_failed = true;
  // These statements can fail before the line is shown, so no console output may have marked it as
  // a body line.
  if (body && (statement == kLoopHead || statement == kTrim)) {
    held->body = true;
  }
}

void FateKeeper::Finish() {
  CloseConsoleLine();
  const std::uint64_t calls = host_ == nullptr ? 0 : host_->input_calls();
  for (;;) {
    while (!held_.empty()) {
      Held& held = held_.front();
      // A read that ended within the calls the run made was performed. If the run stopped after 6
      // calls, a line that needed 7 is listed as unread.
      Emit(held, !held.line.read.after_end && held.line.read.calls <= calls);
      held_.pop_front();
    }
    // The rest of the input is pulled and sent out one statement at a time, so it does not pile up
    // in memory.
    if (!Pull()) break;
  }
  for (const std::string& note : notes_after_) sink_.Note(note);
  notes_after_.clear();
}

}  // namespace check
