// The input read a second time beside the program, with the program's own
// line reader and the same reads of the input (check/show_input.h): an
// end-of-file test, a read statement, an end-of-file test, and so on, as
// both passes go. For each read statement it tells where in the file the
// statement began and ended and how many reads of the input had been made
// by then, so that what the program did between two of its reads can be
// placed on a line. Past the end of the data, and past a read the host
// refused, the reader lists what is there as it would read it.
#ifndef DROVALIN_CHECK_SHOW_READER_H_
#define DROVALIN_CHECK_SHOW_READER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace check {

// How many of a statement's first and last bytes are kept for the listing.
constexpr std::size_t kHeadBytes = 512;
constexpr std::size_t kTailBytes = 16;

struct ReadStatement {
  std::uint64_t offset = 0;  // of its first byte in the file
  std::uint64_t length = 0;  // bytes it took, its line end included
  // Reads of the input made when it ended, and when the end-of-file test
  // after it ended.
  std::uint64_t calls = 0;
  std::uint64_t calls_after_test = 0;
  int failure = 0;             // 0 for a line read; 14, or a refusal's number
  bool continued = false;      // it began where a failed read stopped
  bool after_end = false;      // beyond the end of the data: never read
  std::size_t line_bytes = 0;  // the line as read (gathered, when it failed)
  std::size_t end_bytes = 0;   // its line end: 2 for CR LF, 1 for CR, or 0
  // The whole line as a console line on the stream, in bytes.
  std::uint64_t console_bytes = 0;
  std::string head;  // its first kHeadBytes bytes, or all of them
  std::string tail;  // its last kTailBytes bytes, when head has not all
};

class ShadowReader {
 public:
  // Reads `handle`, a disk file open for reading on `host`, from its start.
  ShadowReader(platform::Platform& host, platform::Handle handle);
  ~ShadowReader();
  ShadowReader(const ShadowReader&) = delete;
  ShadowReader& operator=(const ShadowReader&) = delete;

  // The next read statement; false when the file has no more bytes.
  bool Next(ReadStatement* statement);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace check

#endif  // DROVALIN_CHECK_SHOW_READER_H_
