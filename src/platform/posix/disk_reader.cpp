#include "platform/posix/disk_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/posix/block_io.h"

namespace platform::posix {

Condition DiskReader::ReadAhead(std::size_t* got) {
  if (!ahead_) {
    ahead_ = std::make_unique_for_overwrite<char[]>(AheadBytes());
    if (waits_) WidenPipe(fd_, kPipeAheadBytes);
  }
  return ReadBlock(fd_, ahead_.get(), AheadBytes(), got, /*may_wait=*/waits_,
                   &input_);
}

Condition DiskReader::Read(char* data, std::size_t size_bytes,
                           std::size_t* got) {
  *got = 0;
  while (*got < size_bytes) {
    if (next_ == end_) {
      // A pipe's read gives what is there.
      if (waits_ && *got > 0) break;
      std::size_t n = 0;
      const Condition c = ReadAhead(&n);
      // A refusal after some bytes comes with the next read, as the host's
      // own read would answer.
      if (c != Condition::kOk) return *got > 0 ? Condition::kOk : c;
      next_ = 0;
      end_ = n;
      if (n == 0) break;  // the end of the file
    }
    const std::size_t take = std::min(size_bytes - *got, end_ - next_);
    std::memcpy(data + *got, ahead_.get() + next_, take);
    next_ += take;
    *got += take;
  }
  return Condition::kOk;
}

Condition DiskReader::ReadInPlace(const char** data, std::size_t* got) {
  *got = 0;
  if (next_ == end_) {
    std::size_t n = 0;
    const Condition c = ReadAhead(&n);
    if (c != Condition::kOk) return c;
    next_ = 0;
    end_ = n;
  }
  *data = ahead_.get() + next_;
  *got = end_ - next_;
  next_ = end_;
  return Condition::kOk;
}

}  // namespace platform::posix
