/*
 * Hands each read to the facts and, with a sink, to the listing. A failed read waits in failed_
 * until OnTrapped brings its number. ListRest comes last, as it needs the mark's place.
 */
#include "check/input_lines.h"

namespace check {

void InputLines::OnTrapped(const core::TrappedFailure& failure) {
  if (failed_) facts_.Add(*failed_, failure.number);
  failed_.reset();
}

void InputLines::OnBytesRead(int, std::uint64_t offset,
                             std::string_view bytes) {
  if (sink_ != nullptr) bytes_.Add(offset, bytes);
}

void InputLines::OnEndOfData(int, std::uint64_t offset, bool end_mark) {
  facts_.EndOfData(offset, end_mark);
  if (end_mark) {
    ended_at_mark_ = true;
    end_mark_ = offset;
  }
}

void InputLines::ListRest(std::uint64_t size_bytes) {
  if (sink_ == nullptr || !ended_at_mark_ || end_mark_ >= size_bytes) return;
  core::LineTaken rest;
  // The mark is part of the rest: at 4, with size 7, three bytes are listed.
  rest.begin = end_mark_;
  rest.end = size_bytes;
  rest.complete = true;
  InputLine line = LineOf(rest, numbering_, &bytes_);
  line.after_end = true;
  sink_->Line(line);
}

void InputLines::OnLineTaken(const core::LineTaken& taken) {
  if (taken.complete) {
    facts_.Add(taken, 0);
  } else {
    failed_ = taken;
    // Add looks at no text of an incomplete line.
    failed_->text = {};
  }
  if (taken.end == taken.begin) return;
  // Lines before unread_from_ take numbers too, so the first one listed has its place in the file.
  const InputLine line =
      LineOf(taken, numbering_, sink_ != nullptr ? &bytes_ : nullptr);
  if (sink_ != nullptr && taken.begin >= unread_from_) sink_->Line(line);
}

}  // namespace check
