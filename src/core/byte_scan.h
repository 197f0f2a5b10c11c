// Finding the next byte that needs attention in a run of text: the bytes
// that end or change a line when reading, and those the console stream does
// not pass on as they are. Plain bytes are by far the most common, so the
// scan looks at 16 bytes at a time where the processor allows it: SSE2 on
// x86-64 (and 32 at a time where it has AVX2), NEON on arm64, chosen when
// the program is built; elsewhere byte by byte. It stands here whole so
// that it is built into the loops that call it.
#ifndef DROVALIN_CORE_BYTE_SCAN_H_
#define DROVALIN_CORE_BYTE_SCAN_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__aarch64__) && defined(__ARM_NEON) && \
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#include <arm_neon.h>
#define DROVALIN_BYTE_SCAN_NEON 1
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define DROVALIN_BYTE_SCAN_AVX2 1
#endif

namespace core {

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

  constexpr bool Holds(unsigned char b) const {
    return b <= highest || b == also;
  }
};

namespace byte_scan_detail {

template <typename Bytes>
std::size_t OneByOne(const char* data, std::size_t from, std::size_t size,
                     const Bytes& bytes) {
  std::size_t i = from;
  while (i < size && !bytes.Holds(static_cast<unsigned char>(data[i]))) ++i;
  return i;
}

#if defined(__SSE2__)

constexpr std::size_t kLane = 16;

// Scans 16 bytes at a time with `hits`, which marks the wanted bytes of a
// lane. The last lane overlaps the one before rather than going byte by
// byte; only a text shorter than a lane is looked at byte by byte.
template <typename Bytes, typename Hits>
inline std::size_t ByLanes(const char* data, std::size_t size,
                           const Bytes& bytes, Hits hits) {
  if (size < kLane) return OneByOne(data, 0, size, bytes);
  auto mask_at = [&](std::size_t i) {
    const __m128i v =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    return static_cast<unsigned>(_mm_movemask_epi8(hits(v)));
  };
  std::size_t i = 0;
  for (; i + kLane <= size; i += kLane) {
    const unsigned mask = mask_at(i);
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask));
  }
  if (i == size) return size;
  // The bytes before i are known to be plain.
  const std::size_t last = size - kLane;
  const unsigned mask = mask_at(last) >> (i - last);
  return mask != 0 ? i + static_cast<std::size_t>(__builtin_ctz(mask)) : size;
}

#if defined(DROVALIN_BYTE_SCAN_AVX2)

// Where the processor has 32-byte lanes (AVX2), known from start
// (byte_scan.cpp); false until then, which only means 16-byte lanes.
extern const bool kWideLanes;

// The wanted bytes of 32 at `at`, as a bit mask. The 32-byte values stay
// inside these functions, whose callers need not know the lanes.
__attribute__((target("avx2"))) inline unsigned WideMaskAtOrBelow(
    const char* at, char highest) {
  const __m256i top = _mm256_set1_epi8(highest);
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  return static_cast<unsigned>(
      _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(v, top), v)));
}

// At least 32 bytes.
__attribute__((target("avx2"))) inline std::size_t AtOrBelowByWideLanes(
    const char* data, std::size_t size, unsigned char highest) {
  constexpr std::size_t kWide = 32;
  const char top = static_cast<char>(highest);
  std::size_t i = 0;
  for (; i + kWide <= size; i += kWide) {
    const unsigned mask = WideMaskAtOrBelow(data + i, top);
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask));
  }
  if (i == size) return size;
  const std::size_t last = size - kWide;
  const unsigned mask = WideMaskAtOrBelow(data + last, top) >> (i - last);
  return mask != 0 ? i + static_cast<std::size_t>(__builtin_ctz(mask)) : size;
}

#endif

// Two lanes a turn for bytes at or below `highest`, a test of three
// instructions a lane: lines of a report are a few lanes long.
inline std::size_t AtOrBelowByLanes(const char* data, std::size_t size,
                                    unsigned char highest) {
  const ByteRange range{highest, highest};
#if defined(DROVALIN_BYTE_SCAN_AVX2)
  if (size >= 32 && kWideLanes)
    return AtOrBelowByWideLanes(data, size, highest);
#endif
  if (size < kLane) return OneByOne(data, 0, size, range);
  const __m128i top = _mm_set1_epi8(static_cast<char>(highest));
  auto hits = [&](std::size_t i) {
    const __m128i v =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    return _mm_cmpeq_epi8(_mm_min_epu8(v, top), v);
  };
  auto first = [](__m128i h) {
    return static_cast<std::size_t>(
        __builtin_ctz(static_cast<unsigned>(_mm_movemask_epi8(h))));
  };
  std::size_t i = 0;
  for (; i + 2 * kLane <= size; i += 2 * kLane) {
    const __m128i a = hits(i);
    const __m128i b = hits(i + kLane);
    if (_mm_movemask_epi8(_mm_or_si128(a, b)) != 0) {
      return _mm_movemask_epi8(a) != 0 ? i + first(a) : i + kLane + first(b);
    }
  }
  for (; i + kLane <= size; i += kLane) {
    const __m128i a = hits(i);
    if (_mm_movemask_epi8(a) != 0) return i + first(a);
  }
  if (i == size) return size;
  // The bytes before i are known to be plain.
  const std::size_t last = size - kLane;
  const unsigned mask =
      static_cast<unsigned>(_mm_movemask_epi8(hits(last))) >> (i - last);
  return mask != 0 ? i + static_cast<std::size_t>(__builtin_ctz(mask)) : size;
}

// Four lanes of 16, inline: a call to 32-byte lanes costs its caller more
// than the lanes save on 64 bytes. A byte at or below `highest` (below 80h)
// is one whose saturating sum with 7Fh - highest keeps its high bit clear.
inline std::uint64_t MarksAtOrBelowByLanes(const char* data,
                                           unsigned char highest) {
  const __m128i lift = _mm_set1_epi8(static_cast<char>(0x7F - highest));
  auto above = [&](std::size_t at) -> std::uint64_t {
    const __m128i v =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_adds_epu8(v, lift)));
  };
  return ~(above(0) | above(16) << 16 | above(32) << 32 | above(48) << 48);
}

#elif defined(DROVALIN_BYTE_SCAN_NEON)

constexpr std::size_t kLane = 16;

// NEON has no byte mask of a lane: shifting each 16-bit half right by 4 and
// narrowing it keeps four bits of each byte, so a wanted byte (all ones)
// shows as a nibble of a 64-bit mask, in the byte's order.
inline std::uint64_t NibbleMask(uint8x16_t hits) {
  const uint8x8_t nibbles = vshrn_n_u16(vreinterpretq_u16_u8(hits), 4);
  return vget_lane_u64(vreinterpret_u64_u8(nibbles), 0);
}

inline std::size_t FirstNibble(std::uint64_t mask) {
  return static_cast<std::size_t>(__builtin_ctzll(mask)) / 4;
}

// As the SSE2 scan: 16 bytes at a time, the last lane overlapping the one
// before, byte by byte only for a text shorter than a lane.
template <typename Bytes, typename Hits>
inline std::size_t ByLanes(const char* data, std::size_t size,
                           const Bytes& bytes, Hits hits) {
  if (size < kLane) return OneByOne(data, 0, size, bytes);
  auto mask_at = [&](std::size_t i) {
    return NibbleMask(
        hits(vld1q_u8(reinterpret_cast<const std::uint8_t*>(data + i))));
  };
  std::size_t i = 0;
  for (; i + kLane <= size; i += kLane) {
    const std::uint64_t mask = mask_at(i);
    if (mask != 0) return i + FirstNibble(mask);
  }
  if (i == size) return size;
  // The bytes before i are known to be plain.
  const std::size_t last = size - kLane;
  const std::uint64_t mask = mask_at(last) >> (4 * (i - last));
  return mask != 0 ? i + FirstNibble(mask) : size;
}

inline std::size_t AtOrBelowByLanes(const char* data, std::size_t size,
                                    unsigned char highest) {
  const uint8x16_t top = vdupq_n_u8(highest);
  return ByLanes(data, size, ByteRange{highest, highest},
                 [&](uint8x16_t v) { return vcleq_u8(v, top); });
}

#endif

}  // namespace byte_scan_detail

// The position of the first byte of data[0, size) that the set or range
// holds, or size when there is none.
inline std::size_t FindFirstOf(const char* data, std::size_t size,
                               const ByteSet& set) {
#if defined(__SSE2__)
  const __m128i b0 = _mm_set1_epi8(static_cast<char>(set[0]));
  const __m128i b1 = _mm_set1_epi8(static_cast<char>(set[1]));
  const __m128i b2 = _mm_set1_epi8(static_cast<char>(set[2]));
  const __m128i b3 = _mm_set1_epi8(static_cast<char>(set[3]));
  return byte_scan_detail::ByLanes(data, size, set, [&](__m128i v) {
    return _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, b0), _mm_cmpeq_epi8(v, b1)),
        _mm_or_si128(_mm_cmpeq_epi8(v, b2), _mm_cmpeq_epi8(v, b3)));
  });
#elif defined(DROVALIN_BYTE_SCAN_NEON)
  const uint8x16_t b0 = vdupq_n_u8(set[0]);
  const uint8x16_t b1 = vdupq_n_u8(set[1]);
  const uint8x16_t b2 = vdupq_n_u8(set[2]);
  const uint8x16_t b3 = vdupq_n_u8(set[3]);
  return byte_scan_detail::ByLanes(data, size, set, [&](uint8x16_t v) {
    return vorrq_u8(vorrq_u8(vceqq_u8(v, b0), vceqq_u8(v, b1)),
                    vorrq_u8(vceqq_u8(v, b2), vceqq_u8(v, b3)));
  });
#else
  return byte_scan_detail::OneByOne(data, 0, size, set);
#endif
}

// The position of the first byte at or below `highest`, or size.
inline std::size_t FindFirstAtOrBelow(const char* data, std::size_t size,
                                      unsigned char highest) {
#if defined(__SSE2__) || defined(DROVALIN_BYTE_SCAN_NEON)
  return byte_scan_detail::AtOrBelowByLanes(data, size, highest);
#else
  return byte_scan_detail::OneByOne(data, 0, size, ByteRange{highest, highest});
#endif
}

// Bit i is set when byte i of the 64 bytes at `data` is at or below
// `highest`, which is below 80h: one step of a walk over many short lines,
// whose ends are taken from the marks one after another.
inline std::uint64_t MarksAtOrBelow(const char* data, unsigned char highest) {
#if defined(__SSE2__)
  return byte_scan_detail::MarksAtOrBelowByLanes(data, highest);
#else
  std::uint64_t marks = 0;
  for (std::size_t i = 0; i < 64; ++i) {
    if (static_cast<unsigned char>(data[i]) <= highest)
      marks |= std::uint64_t{1} << i;
  }
  return marks;
#endif
}

inline std::size_t FindFirstOf(const char* data, std::size_t size,
                               const ByteRange& range) {
#if defined(__SSE2__)
  if (range.also <= range.highest) {
    return byte_scan_detail::AtOrBelowByLanes(data, size, range.highest);
  }
  const __m128i highest = _mm_set1_epi8(static_cast<char>(range.highest));
  const __m128i also = _mm_set1_epi8(static_cast<char>(range.also));
  return byte_scan_detail::ByLanes(data, size, range, [&](__m128i v) {
    // v <= highest, unsigned: the smaller of the two is v itself.
    return _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(v, highest), v),
                        _mm_cmpeq_epi8(v, also));
  });
#elif defined(DROVALIN_BYTE_SCAN_NEON)
  if (range.also <= range.highest) {
    return byte_scan_detail::AtOrBelowByLanes(data, size, range.highest);
  }
  const uint8x16_t highest = vdupq_n_u8(range.highest);
  const uint8x16_t also = vdupq_n_u8(range.also);
  return byte_scan_detail::ByLanes(data, size, range, [&](uint8x16_t v) {
    return vorrq_u8(vcleq_u8(v, highest), vceqq_u8(v, also));
  });
#else
  return byte_scan_detail::OneByOne(data, 0, size, range);
#endif
}

}  // namespace core

#endif  // DROVALIN_CORE_BYTE_SCAN_H_
