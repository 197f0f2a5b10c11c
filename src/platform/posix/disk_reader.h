// Reading a regular disk file ahead: the program asks for 512-byte blocks,
// the host is asked for many at once. Each block read gives what one host
// read of that size would give at that position of a file that nobody
// changes meanwhile: a full block, or what is left before the end. The end
// of the file and a refused read are met at the same block as without the
// read-ahead, since every read that finds nothing ahead asks the host again.
// Only for regular files: a pipe, a terminal or a device is read as asked,
// so that nothing is taken from it before the program takes it.
#ifndef DROVALIN_PLATFORM_POSIX_DISK_READER_H_
#define DROVALIN_PLATFORM_POSIX_DISK_READER_H_

#include <cstddef>
#include <memory>

#include "platform/platform.h"

namespace platform::posix {

class DiskReader {
 public:
  static constexpr std::size_t kAheadBytes = 64 * 1024;

  explicit DiskReader(int fd) : fd_(fd) {}
  DiskReader(const DiskReader&) = delete;
  DiskReader& operator=(const DiskReader&) = delete;

  // Up to size_bytes from the file's position; *got is 0 at its end.
  Condition Read(char* data, std::size_t size_bytes, std::size_t* got);
  // Everything held, or what a fresh read ahead gives, left where it is.
  Condition ReadInPlace(const char** data, std::size_t* got);

 private:
  int fd_;
  std::unique_ptr<char[]> ahead_;  // bytes read from the host, not yet taken
  std::size_t next_ = 0;
  std::size_t end_ = 0;
};

}  // namespace platform::posix

#endif  // DROVALIN_PLATFORM_POSIX_DISK_READER_H_
