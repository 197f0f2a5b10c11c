// One line of the input as a read statement took it, and what became of
// it: the record of the run fills it in (check/run_record.h), the --show
// listing shows it (check/show_listing.h).
#ifndef DROVALIN_CHECK_INPUT_LINE_H_
#define DROVALIN_CHECK_INPUT_LINE_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/run_observer.h"

namespace check {

enum class Fate {
  kHead,    // shown on the console
  kBody,    // shown, and given to the output less its last three bytes
  kLast,    // read, never shown or given
  kStop,    // a failure on it ends the pass
  kUnread,  // never read: after the end of the data, or after the stop
};

const char* FateName(Fate fate);

// How many of a line's first and last bytes are kept for the listing: as
// many as its widest row can show, and the end of a line longer than that.
constexpr std::size_t kHeadBytes = 1000;
constexpr std::size_t kTailBytes = 16;

struct InputLine {
  std::uint64_t number = 0;  // from 1
  // The rest of a line whose read failed part-way, under the line's number.
  bool continued = false;
  std::uint64_t offset = 0;   // of its first byte in the file
  std::uint64_t length = 0;   // the bytes its read took, its line end included
  std::size_t end_bytes = 0;  // its line end: 2 for CR LF, 1 for CR, 0
  std::string head;           // its first kHeadBytes bytes, or all of them
  std::string tail;           // its last kTailBytes bytes, when head is not all
  Fate fate = Fate::kUnread;
  int failure = 0;  // of kStop: the first failure on the line
  std::string message;
  // The bytes after the end of the data, which no read takes, as one line.
  bool after_end = false;
  bool trimmed = false;  // shown and given less its last three bytes
  bool given = false;    // a write statement gave it to the output
  bool written = false;  // and all its bytes reached the output
};

// Numbers lines in the order they are read: the rest of a line whose read
// failed part-way keeps the line's number.
class LineNumbering {
 public:
  void Next(const core::LineTaken& taken, InputLine* line) {
    line->continued = continues_;
    line->number = continues_ ? next_ - 1 : next_++;
    continues_ = FailedPartWay(taken);
  }
  static bool FailedPartWay(const core::LineTaken& taken) {
    return !taken.complete && taken.line_end == core::LineEnd::kNone;
  }

 private:
  std::uint64_t next_ = 1;
  bool continues_ = false;
};

// Where the lines go, in the order of the input, each once it is final,
// and the lines of the account that belong to no input line.
class LineSink {
 public:
  virtual ~LineSink() = default;
  virtual void Line(const InputLine& line) = 0;
  virtual void Note(const std::string& text) = 0;
};

}  // namespace check

#endif  // DROVALIN_CHECK_INPUT_LINE_H_
