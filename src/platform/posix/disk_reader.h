// Reading a regular disk file ahead: the program asks for 512-byte blocks,
// the host is asked for many at once. Each block read gives what one host
// read of that size would give at that position of a file that nobody
// changes meanwhile: a full block, or what is left before the end. The end
// of the file and a refused read are met at the same block as without the
// read-ahead, since every read that finds nothing ahead asks the host again.
//
// A pipe, a FIFO or a socket is read ahead in the same way: a host read of
// it gives what its writer has written so far, up to the read-ahead's size,
// and waits only when there is nothing (block_io.h), so a block read gives
// the bytes held, up to its size, as one host read of that size would
// have, and the program waits for exactly the bytes it would have waited
// for. What differs is only how much of a pipe the program has taken from
// the host when it stops reading early (at a 1Ah, after a failure): up to
// the read-ahead rather than up to a block, which its writer cannot tell.
// Each read of a pipe that finds it full wakes its writer, at a cost to
// both, so a pipe is read 1 MiB ahead, and one of a smaller capacity is
// widened to that first where the host allows: its writer then runs up to
// 1 MiB ahead of the program instead of waiting at every 64 KiB.
// A terminal or a device is read as asked, a byte at a time.
#ifndef DROVALIN_PLATFORM_POSIX_DISK_READER_H_
#define DROVALIN_PLATFORM_POSIX_DISK_READER_H_

#include <cstddef>
#include <memory>

#include "platform/platform.h"
#include "platform/posix/block_io.h"

namespace platform::posix {

class DiskReader {
 public:
  static constexpr std::size_t kAheadBytes = 64 * 1024;
  static constexpr std::size_t kPipeAheadBytes = 1024 * 1024;

  // `waits`: a pipe, a FIFO or a socket, whose reads may wait.
  explicit DiskReader(int fd, bool waits = false) : fd_(fd), waits_(waits) {}
  DiskReader(const DiskReader&) = delete;
  DiskReader& operator=(const DiskReader&) = delete;

  // Up to size_bytes from the file's position; *got is 0 at its end.
  Condition Read(char* data, std::size_t size_bytes, std::size_t* got);
  // Everything held, or what a fresh read ahead gives, left where it is.
  Condition ReadInPlace(const char** data, std::size_t* got);

 private:
  // A fresh read ahead, of what the host gives.
  Condition ReadAhead(std::size_t* got);
  std::size_t AheadBytes() const {
    return waits_ ? kPipeAheadBytes : kAheadBytes;
  }

  int fd_;
  bool waits_;
  WaitingInput input_;             // a pipe's: what the host is known to hold
  std::unique_ptr<char[]> ahead_;  // bytes read from the host, not yet taken
  std::size_t next_ = 0;
  std::size_t end_ = 0;
};

}  // namespace platform::posix

#endif  // DROVALIN_PLATFORM_POSIX_DISK_READER_H_
