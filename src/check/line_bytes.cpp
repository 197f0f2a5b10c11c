/*
 * Buffers the bytes a file's reads deliver and cuts the head and tail of a taken line out of them.
 * Add appends at the back; Take copies from the front and then moves the front past the line, so
 * lines must be taken in ascending order. LineOf joins that to the numbering and the size of the
 * line end.
 */
#include "check/line_bytes.h"

#include <algorithm>

namespace check {

void LineBytes::Add(std::uint64_t offset, std::string_view bytes) {
  if (kept_.size() == dropped_) {
    kept_.clear();
    dropped_ = 0;
    kept_from_ = offset;
  }
  kept_.append(bytes);
}

void LineBytes::Take(std::uint64_t begin, std::uint64_t end, InputLine* line) {
  const std::uint64_t kept_end = kept_from_ + (kept_.size() - dropped_);
  auto piece = [&](std::uint64_t from, std::uint64_t to) {
    from = std::max(from, kept_from_);
    to = std::min(to, kept_end);
    if (from >= to) return std::string();
    return kept_.substr(dropped_ + (from - kept_from_), to - from);
  };
  line->head = piece(begin, std::min(end, begin + kHeadBytes));
  line->tail = end - begin > kHeadBytes
                   ? piece(std::max(begin, end - kTailBytes), end)
                   : std::string();
  // What lies before `end` is no line's any more.
  if (end > kept_from_) {
    const std::uint64_t done = std::min(end, kept_end) - kept_from_;
    dropped_ += static_cast<std::size_t>(done);
    kept_from_ += done;
    // Erasing moves the rest down, so it waits until over half is dead: of 100 bytes, 50 dropped
    // stay and 51 go.
    if (dropped_ > kept_.size() / 2) {
      kept_.erase(0, dropped_);
      dropped_ = 0;
    }
  }
}

InputLine LineOf(const core::LineTaken& taken, LineNumbering& numbering,
                 LineBytes* bytes) {
  InputLine line;
  numbering.Next(taken, &line);
  line.offset = taken.begin;
  line.length = taken.end - taken.begin;
  line.end_bytes = taken.line_end == core::LineEnd::kCrLf ? 2
                   : taken.line_end == core::LineEnd::kCr ? 1
                                                          : 0;
  if (bytes != nullptr) bytes->Take(taken.begin, taken.end, &line);
  return line;
}

}  // namespace check
