/*
 * Counts a file's lines and line ends in one pass, a block at a time. Add hands bytes to Take
 * until an end mark, Take closes lines through EndLine, and Facts settles whatever is still open.
 * The line's state lives in the scanner, so a CR LF split between two blocks is still one line
 * end.
 */
#include "check/input_facts.h"

#include <vector>

namespace check {

namespace {

constexpr std::size_t kChunk = 64 * 1024;
constexpr char kEndMark = '\x1A';

}  // namespace

void InputScanner::Add(const char* data, std::size_t size) {
  for (std::size_t i = 0; i < size && in_data_; ++i) {
    in_data_ = Take(data[i]);
    if (!in_data_) facts_.end_mark_offset = facts_.size_bytes + i;
  }
  facts_.size_bytes += size;
}

// Finish closes the open line, so it works on a copy and the scanner can take more bytes
// afterwards.
InputFacts InputScanner::Facts() const {
  InputScanner done = *this;
  done.Finish();
  return done.facts_;
}

bool InputScanner::Take(char b) {
  // A CR still pending here stays pending, and Finish counts it as alone.
  if (b == kEndMark) {
    facts_.has_end_mark = true;
    facts_.end_mark_line = facts_.lines + 1;
    return false;
  }
  if (after_end_) {
    after_end_ = false;
    if (b == '\n') {
      ++facts_.cr_lf;
      return true;
    }
    ++facts_.cr_alone;
  }
  // It adds no length but opens a line, and it parts a LF from a following CR, which then ends the
  // line.
  if (b == '\0') {
    previous_ = 0;
    in_line_ = true;
    return true;
  }
  if (b == '\r' && previous_ != '\n') {
    EndLine();
    after_end_ = true;
    return true;
  }
  if (b == '\n') ++facts_.lf_alone;
  if (length_ == 0) first_ = b;
  in_line_ = true;
  ++length_;
  previous_ = b;
  return true;
}

void InputScanner::Finish() {
  if (after_end_) ++facts_.cr_alone;
  if (in_line_) EndLine();
  // The last line is read but never trimmed.
  if (facts_.short_line == facts_.lines) {
    facts_.short_line = 0;
    facts_.short_line_bytes = 0;
  }
}

void InputScanner::EndLine() {
  ++facts_.lines;
  if (heading_ && first_ == ' ' && length_ > 0) {
    ++facts_.heading_lines;
  } else {
    // The heading ends for good here, and this same line already counts as body.
    heading_ = false;
    if (length_ < kTrim && facts_.short_line == 0) {
      facts_.short_line = facts_.lines;
      facts_.short_line_bytes = length_;
    }
  }
  if (length_ > kLongestLine && facts_.long_line == 0) {
    facts_.long_line = facts_.lines;
  }
  in_line_ = false;
  length_ = 0;
  previous_ = -1;
  first_ = 0;
}

InputFacts ReadInputFacts(platform::Platform& platform,
                          const std::string& full_name) {
  InputFacts facts;
  platform::Handle handle = -1;
  facts.opened = platform.Open(full_name, platform::Access::kRead, &handle);
  if (facts.opened != platform::Condition::kOk) return facts;
  if (platform.GetDeviceInfo(handle).character_device) {
    facts.device = true;
    platform.Close(handle);
    return facts;
  }
  InputScanner scanner;
  std::vector<char> block(kChunk);
  // Goes on past an end mark, so that size_bytes covers the whole file.
  for (;;) {
    std::size_t got = 0;
    if (platform.Read(handle, block.data(), block.size(), &got) !=
            platform::Condition::kOk ||
        got == 0) {
      break;
    }
    scanner.Add(block.data(), got);
  }
  platform.Close(handle);
  return scanner.Facts();
}

}  // namespace check
