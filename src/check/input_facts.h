// What an input holds, as the program's own reader takes it: its size, its
// line ends, where its data end (the first 1Ah), its heading, the first
// body line too short to trim, and the first line too long for a string.
// The lines are those the text-file services give, one a read statement,
// from a run's record or from a reading of the whole file
// (check/input_walk.h); nothing here splits bytes into lines.
#ifndef DROVALIN_CHECK_INPUT_FACTS_H_
#define DROVALIN_CHECK_INPUT_FACTS_H_

#include <cstddef>
#include <cstdint>

#include "core/run_observer.h"

namespace check {

struct InputFacts {
  // Every line up to the end of the data was taken; otherwise the facts are
  // of the lines a run read, and the size after an end mark is not known.
  bool complete = true;
  std::uint64_t size_bytes = 0;
  // Line ends: CR LF, CR alone, and LF inside a line (the program keeps a LF
  // not after a CR as part of the line).
  std::uint64_t cr_lf = 0;
  std::uint64_t cr_alone = 0;
  std::uint64_t lf_alone = 0;
  bool has_end_mark = false;  // a 1Ah ends the data
  std::uint64_t end_mark_offset = 0;
  std::uint64_t end_mark_line = 0;
  std::uint64_t lines = 0;  // a line whose read failed part-way counts once
  std::uint64_t heading_lines = 0;
  // The first body line shorter than the trim, but not the last line (which
  // is never trimmed); 0 for none. Lines count from 1.
  std::uint64_t short_line = 0;
  std::size_t short_line_bytes = 0;
  // The first line too long for a string, whose read fails; 0 for none.
  std::uint64_t long_line = 0;
};

// Gathers the facts from the lines as the reads take them.
class InputFactsBuilder {
 public:
  // A read took `line`; `failure` is what it failed with, 0 for none. A
  // read that failed before it took a byte is no line.
  void Add(const core::LineTaken& line, int failure);
  // The data ended at `offset`, at a 1Ah or not.
  void EndOfData(std::uint64_t offset, bool end_mark);
  // The host gave bytes up to `offset`.
  void Seen(std::uint64_t offset);

  // The facts of the lines so far; `complete` when they reached the end of
  // the data.
  InputFacts Facts() const;

 private:
  InputFacts facts_;
  bool heading_ = true;
  bool continues_ = false;  // the next line is the rest of a failed read
  bool ended_ = false;
  std::uint64_t seen_ = 0;
  std::uint64_t lines_ended_ = 0;  // by a CR, before the end mark
};

}  // namespace check

#endif  // DROVALIN_CHECK_INPUT_FACTS_H_
