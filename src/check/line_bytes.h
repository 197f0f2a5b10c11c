// The bytes of the lines a file's reads take, kept as the host gives them
// (core::RunObserver::OnBytesRead) for as long as a line still needs them:
// a line's first kHeadBytes and last kTailBytes, for the listing; and the
// line a read took, as the listing has it.
#ifndef DROVALIN_CHECK_LINE_BYTES_H_
#define DROVALIN_CHECK_LINE_BYTES_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "check/input_line.h"
#include "core/run_observer.h"

namespace check {

class LineBytes {
 public:
  // The host gave `bytes`, the first at `offset`.
  void Add(std::uint64_t offset, std::string_view bytes);
  // The head and tail of the bytes from `begin` to `end`, which are then no
  // longer kept, nor any before them.
  void Take(std::uint64_t begin, std::uint64_t end, InputLine* line);

 private:
  std::string kept_;  // from kept_from_ on
  std::uint64_t kept_from_ = 0;
  std::size_t dropped_ = 0;  // bytes at the front of kept_ no longer needed
};

// The line a read took, numbered; its bytes from `bytes`, when given.
InputLine LineOf(const core::LineTaken& taken, LineNumbering& numbering,
                 LineBytes* bytes);

}  // namespace check

#endif  // DROVALIN_CHECK_LINE_BYTES_H_
