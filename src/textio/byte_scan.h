// Finding the next byte that needs attention in a run of text: the bytes
// that end or change a line when reading, and those the console stream does
// not pass on as they are. Plain bytes are by far the most common, so the
// scan looks at 16 bytes at a time where the processor allows it.
#ifndef DROVALIN_TEXTIO_BYTE_SCAN_H_
#define DROVALIN_TEXTIO_BYTE_SCAN_H_

#include <array>
#include <cstddef>
#include <initializer_list>

namespace textio {

// A set of one to four byte values.
class ByteSet {
 public:
  static constexpr std::size_t kMaxBytes = 4;

  // Unused places repeat the first byte, so every place can be compared.
  constexpr ByteSet(std::initializer_list<unsigned char> bytes) {
    std::size_t i = 0;
    for (const unsigned char b : bytes) {
      if (i < kMaxBytes) bytes_[i++] = b;
    }
    for (std::size_t j = i; j < kMaxBytes; ++j) bytes_[j] = bytes_[0];
  }

  constexpr bool Holds(unsigned char b) const {
    return b == bytes_[0] || b == bytes_[1] || b == bytes_[2] || b == bytes_[3];
  }
  constexpr unsigned char operator[](std::size_t i) const { return bytes_[i]; }

 private:
  std::array<unsigned char, kMaxBytes> bytes_{};
};

// The bytes from 00h up to `highest`, and one more byte value besides.
struct ByteRange {
  unsigned char highest = 0;
  unsigned char also = 0;

  constexpr bool Holds(unsigned char b) const { return b <= highest || b == also; }
};

// The position of the first byte of data[0, size) that the set or range
// holds, or size when there is none.
std::size_t FindFirstOf(const char* data, std::size_t size, const ByteSet& set);
std::size_t FindFirstOf(const char* data, std::size_t size, const ByteRange& range);

}  // namespace textio

#endif  // DROVALIN_TEXTIO_BYTE_SCAN_H_
