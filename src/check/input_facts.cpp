#include "check/input_facts.h"

#include <vector>

namespace check {

namespace {

constexpr std::size_t kChunk = 64 * 1024;
constexpr char kEndMark = '\x1A';

// Follows the line rules byte by byte: a CR ends a line unless the byte
// taken just before it in the line was a LF; a LF right after a line's CR
// goes with it; a 00h is dropped.
class LineScanner {
 public:
  explicit LineScanner(InputFacts& facts) : facts_(facts) {}

  // False once the data have ended.
  bool Take(char b) {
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

  void Finish() {
    if (after_end_) ++facts_.cr_alone;
    if (in_line_) EndLine();
    // The last line is read but never trimmed.
    if (facts_.short_line == facts_.lines) {
      facts_.short_line = 0;
      facts_.short_line_bytes = 0;
    }
  }

 private:
  void EndLine() {
    ++facts_.lines;
    if (heading_ && first_ == ' ' && length_ > 0) {
      ++facts_.heading_lines;
    } else {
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

  InputFacts& facts_;
  bool heading_ = true;
  bool in_line_ = false;
  bool after_end_ = false;  // a line's CR was the last byte taken
  int previous_ = -1;       // the byte taken last in this line
  char first_ = 0;
  std::size_t length_ = 0;
};

}  // namespace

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
  LineScanner scanner(facts);
  bool in_data = true;
  std::vector<char> block(kChunk);
  for (;;) {
    std::size_t got = 0;
    if (platform.Read(handle, block.data(), block.size(), &got) !=
            platform::Condition::kOk ||
        got == 0) {
      break;
    }
    for (std::size_t i = 0; i < got && in_data; ++i) {
      in_data = scanner.Take(block[i]);
      if (!in_data) facts.end_mark_offset = facts.size_bytes + i;
    }
    facts.size_bytes += got;
  }
  scanner.Finish();
  platform.Close(handle);
  return facts;
}

}  // namespace check
