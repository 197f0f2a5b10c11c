// What an input file holds, as the filter's line rules see it: its size,
// its line ends, where its data end (the first 1Ah), its heading, the first
// body line too short to trim, and the first line too long for a string.
// Read through the seam, one pass, a block at a time.
#ifndef DROVALIN_CHECK_INPUT_FACTS_H_
#define DROVALIN_CHECK_INPUT_FACTS_H_

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace check {

constexpr std::size_t kLongestLine = 32767;
constexpr std::size_t kTrim = 3;

struct InputFacts {
  platform::Condition opened = platform::Condition::kOk;
  bool device = false;  // a character device: its bytes cannot be foreseen
  // Every byte up to the end of the data was seen; otherwise the facts are
  // of the bytes a run read, and the size after an end mark is not known.
  bool complete = true;
  std::uint64_t size_bytes = 0;
  // Line ends before the data end: CR LF, CR alone, and LF not after a CR
  // (which the filter keeps as part of the line).
  std::uint64_t cr_lf = 0;
  std::uint64_t cr_alone = 0;
  std::uint64_t lf_alone = 0;
  bool has_end_mark = false;  // a 1Ah ends the data
  std::uint64_t end_mark_offset = 0;
  std::uint64_t end_mark_line = 0;
  std::uint64_t lines = 0;  // the lines the filter reads
  std::uint64_t heading_lines = 0;
  // The first body line shorter than the trim, but not the last line (which
  // is never trimmed); 0 for none. Lines count from 1.
  std::uint64_t short_line = 0;
  std::size_t short_line_bytes = 0;
  std::uint64_t long_line = 0;  // the first line over kLongestLine; 0: none
};

// Follows the line rules over bytes given a piece at a time, as a run
// reads them: a CR ends a line unless the byte taken just before it in the
// line was a LF; a LF right after a line's CR goes with it; a 00h is
// dropped; the first 1Ah ends the data.
class InputScanner {
 public:
  void Add(const char* data, std::size_t size);
  // The facts of the bytes so far, as if the data ended there.
  InputFacts Facts() const;

 private:
  // False once the data have ended.
  bool Take(char b);
  void EndLine();
  void Finish();

  InputFacts facts_;
  bool in_data_ = true;
  bool heading_ = true;
  bool in_line_ = false;
  bool after_end_ = false;  // a line's CR was the last byte taken
  int previous_ = -1;       // the byte taken last in this line
  char first_ = 0;
  std::size_t length_ = 0;
};

InputFacts ReadInputFacts(platform::Platform& platform,
                          const std::string& full_name);

}  // namespace check

#endif  // DROVALIN_CHECK_INPUT_FACTS_H_
