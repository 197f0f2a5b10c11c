// What the program tells of its run while it makes it, for a caller that
// keeps a record of it (drovalin-check): each statement as it begins, each
// failure the trap takes, and what the text-file services do with the bytes
// of a file. Every call comes from the code that does the work, at the
// moment it does it, so that the record is the run's own and nothing has to
// be worked out beside it. With no observer attached, as in drovalin itself,
// nothing is told.
//
// Offsets count the bytes of a file from 0: for reading, the bytes the host
// gave it; for writing, the bytes its write statements gave it, in the order
// they gave them, whatever became of them.
#ifndef DROVALIN_CORE_RUN_OBSERVER_H_
#define DROVALIN_CORE_RUN_OBSERVER_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/where.h"

namespace core {

// A failure the trap took, as it hands it to the handler.
struct TrappedFailure {
  int number;
  std::string_view message;
  Where where;
};

// How a line read from a file ended.
enum class LineEnd : std::uint8_t {
  kNone,  // at the end of the data, or where the read failed
  kCr,    // a CR alone
  kCrLf,  // a CR and the LF after it
};

// What one read statement took from its file.
struct LineTaken {
  int file_number = 0;
  std::uint64_t begin = 0;  // offset of its first byte
  std::uint64_t end = 0;    // offset after its last byte, line end included
  std::string_view text;    // the line as read; empty when it failed
  // How it ended; also of a read that failed once it had taken the whole
  // line, and kNone for one that failed part-way.
  LineEnd line_end = LineEnd::kNone;
  bool complete = false;  // false: the read failed after taking these bytes
};

// Bytes of a file handed to the host in one call: a disk file's block, or a
// device's write statement.
struct WriteOut {
  int file_number = 0;
  std::uint64_t offset = 0;  // of the first byte
  std::size_t asked = 0;
  std::size_t taken = 0;  // fewer than asked: the disk, or the device, is full
  bool refused = false;   // none taken: the bytes are lost
};

// Told of every failure the trap takes, in order, before the handler runs.
// A failure the trap does not take ends the program with the report instead.
// Hearing of failures alone changes nothing the program does.
class FailureObserver {
 public:
  virtual ~FailureObserver() = default;
  virtual void OnTrapped(const TrappedFailure& /*failure*/) {}
};

// Told of everything. While one is attached, the program runs each
// statement by itself, so that each is told.
class RunObserver : public FailureObserver {
 public:
  // A statement of the program's numbered lists begins, with the reader of
  // the program's input at `input_offset` (0 while it is not open).
  virtual void OnStatement(Where /*where*/, std::uint64_t /*input_offset*/) {}

  // A file open for reading got bytes from the host, the first at `offset`.
  virtual void OnBytesRead(int /*file_number*/, std::uint64_t /*offset*/,
                           std::string_view /*bytes*/) {}
  // Its data ended at `offset`: at a 1Ah (`end_mark`), or where the host
  // gave no more.
  virtual void OnEndOfData(int /*file_number*/, std::uint64_t /*offset*/,
                           bool /*end_mark*/) {}
  // A read statement took a line, or failed after it began to.
  virtual void OnLineTaken(const LineTaken& /*line*/) {}

  // A write statement gave its file a line, from `begin` to `end`, its line
  // end included: for a disk file the bytes wait in its block, for a device
  // they have been handed to the host.
  virtual void OnLineGiven(int /*file_number*/, std::uint64_t /*begin*/,
                           std::uint64_t /*end*/) {}
  // Bytes of a file went to the host.
  virtual void OnWriteOut(const WriteOut& /*write_out*/) {}
};

}  // namespace core

#endif  // DROVALIN_CORE_RUN_OBSERVER_H_
