/*
 * Sums up an input in one pass over its reads. Add and EndOfData keep running totals, and Facts
 * settles on a copy what depends on where the input stops. Reads must come in order, since one
 * that failed part-way makes the next the rest of its line.
 */
#include "check/input_facts.h"

#include <algorithm>

#include "check/input_line.h"
#include "core/runtime_error.h"
#include "filter/report_filter.h"

namespace check {

void InputFactsBuilder::Add(const core::LineTaken& line, int failure) {
  if (line.end == line.begin) return;
  Seen(line.end);
  const bool continued = continues_;
  continues_ = LineNumbering::FailedPartWay(line);
  if (!continued) ++facts_.lines;
  if (line.line_end != core::LineEnd::kNone) ++lines_ended_;
  if (line.line_end == core::LineEnd::kCrLf) ++facts_.cr_lf;
  if (line.line_end == core::LineEnd::kCr) ++facts_.cr_alone;
  if (!line.complete) {
    if (failure == core::kOutOfStringSpace && facts_.long_line == 0) {
      facts_.long_line = facts_.lines;
    }
    heading_ = false;
    return;
  }
  facts_.lf_alone += static_cast<std::uint64_t>(
      std::count(line.text.begin(), line.text.end(), '\n'));
  // The rest of a failed line has had its line end counted, but does not start a line, so it is
  // neither heading nor short.
  if (continued) return;
  if (heading_ && !line.text.empty() && line.text[0] == ' ') {
    ++facts_.heading_lines;
    return;
  }
  heading_ = false;
  if (line.text.size() < static_cast<std::size_t>(filter::kTrimCount) &&
      facts_.short_line == 0) {
    facts_.short_line = facts_.lines;
    facts_.short_line_bytes = line.text.size();
  }
}

void InputFactsBuilder::EndOfData(std::uint64_t offset, bool end_mark) {
  ended_ = true;
  Seen(offset);
  if (end_mark && !facts_.has_end_mark) {
    facts_.has_end_mark = true;
    facts_.end_mark_offset = offset;
  }
}

void InputFactsBuilder::Seen(std::uint64_t offset) {
  seen_ = std::max(seen_, offset);
}

InputFacts InputFactsBuilder::Facts() const {
  InputFacts facts = facts_;
  facts.complete = ended_;
  // The mark itself counts: AB and a 1Ah give offset 2, size 3.
  facts.size_bytes = seen_ + (facts.has_end_mark ? 1 : 0);
  // The mark is in the line after the last one a CR ended.
  if (facts.has_end_mark) facts.end_mark_line = lines_ended_ + 1;
  // The last line is read but never trimmed.
  if (facts.short_line == facts.lines) {
    facts.short_line = 0;
    facts.short_line_bytes = 0;
  }
  return facts;
}

}  // namespace check
