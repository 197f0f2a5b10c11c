#include "core/byte_scan.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace core {
namespace {

using Scan = std::function<std::size_t(const char*, std::size_t)>;

struct Case {
  const char* name;
  Scan scan;
  std::function<bool(unsigned char)> wanted;
  unsigned char hit;  // a byte the scan must stop at
};

// Plain bytes from every part of the range above the control bytes, the
// upper half too, which a signed comparison would take for small ones.
std::string Plain(std::size_t size, const Case& c) {
  std::string text;
  for (unsigned step = 0; text.size() < size; ++step) {
    const auto b = static_cast<unsigned char>(0x20 + (step * 37) % 0xE0);
    if (!c.wanted(b)) text += static_cast<char>(b);
  }
  return text;
}

// Whatever the processor's path (16 or 32 bytes at a time, the last lane
// overlapping the one before, byte by byte for a short text), the scan
// gives the first wanted byte at every place of texts from empty to a few
// lanes long, a later wanted byte notwithstanding, and the size when there
// is none.
TEST(ByteScanTest, FindsTheFirstWantedByteWhereverItStands) {
  const ByteSet line_ends{0x0D, 0x0A, 0x00, 0x1A};
  const ByteSet one{'~'};
  const std::vector<Case> cases = {
      {"a set of four",
       [&](const char* d, std::size_t n) {
         return FindFirstOf(d, n, line_ends);
       },
       [&](unsigned char b) { return line_ends.Holds(b); }, 0x1A},
      {"a set of one",
       [&](const char* d, std::size_t n) { return FindFirstOf(d, n, one); },
       [&](unsigned char b) { return b == '~'; }, '~'},
      {"at or below",
       [](const char* d, std::size_t n) {
         return FindFirstAtOrBelow(d, n, 0x1F);
       },
       [](unsigned char b) { return b <= 0x1F; }, 0x1F},
      {"a range and a byte above it",
       [](const char* d, std::size_t n) {
         return FindFirstOf(d, n, ByteRange{0x1F, 0x7F});
       },
       [](unsigned char b) { return b <= 0x1F || b == 0x7F; }, 0x7F},
      {"a range and a byte inside it",
       [](const char* d, std::size_t n) {
         return FindFirstOf(d, n, ByteRange{0x1A, 0x0D});
       },
       [](unsigned char b) { return b <= 0x1A; }, 0x00},
  };
  constexpr std::size_t kLongest = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::size_t size = 0; size <= kLongest; ++size) {
      // One byte before the text, so that no lane starts aligned.
      const std::string plain = " " + Plain(size, c);
      ASSERT_EQ(c.scan(plain.data() + 1, size), size) << "none in " << size;
      for (std::size_t at = 0; at < size; ++at) {
        std::string text = plain;
        text[1 + at] = static_cast<char>(c.hit);
        if (at + 5 < size) text[1 + at + 5] = static_cast<char>(c.hit);
        ASSERT_EQ(c.scan(text.data() + 1, size), at)
            << "at " << at << " of " << size;
      }
    }
  }
}

}  // namespace
}  // namespace core
