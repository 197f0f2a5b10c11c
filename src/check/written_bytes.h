// Bytes as the program writes them, counted: a line is a CR LF pair.
#ifndef DROVALIN_CHECK_WRITTEN_BYTES_H_
#define DROVALIN_CHECK_WRITTEN_BYTES_H_

#include <cstddef>
#include <cstdint>

namespace check {

struct WrittenBytes {
  std::uint64_t bytes = 0;
  std::uint64_t lines = 0;
  bool after_cr = false;

  void Add(const char* data, std::size_t size) {
    bytes += size;
    for (std::size_t i = 0; i < size; ++i) {
      if (after_cr && data[i] == '\n') ++lines;
      after_cr = data[i] == '\r';
    }
  }
};

}  // namespace check

#endif  // DROVALIN_CHECK_WRITTEN_BYTES_H_
