#include "textio/byte_scan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace textio {

namespace {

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
std::size_t ByLanes(const char* data, std::size_t size, const Bytes& bytes,
                    Hits hits) {
  if (size < kLane) return OneByOne(data, 0, size, bytes);
  auto mask_at = [&](std::size_t i) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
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

#endif

}  // namespace

#if defined(__SSE2__)

std::size_t FindFirstOf(const char* data, std::size_t size, const ByteSet& set) {
  const __m128i b0 = _mm_set1_epi8(static_cast<char>(set[0]));
  const __m128i b1 = _mm_set1_epi8(static_cast<char>(set[1]));
  const __m128i b2 = _mm_set1_epi8(static_cast<char>(set[2]));
  const __m128i b3 = _mm_set1_epi8(static_cast<char>(set[3]));
  return ByLanes(data, size, set, [&](__m128i v) {
    return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, b0), _mm_cmpeq_epi8(v, b1)),
                        _mm_or_si128(_mm_cmpeq_epi8(v, b2), _mm_cmpeq_epi8(v, b3)));
  });
}

std::size_t FindFirstOf(const char* data, std::size_t size, const ByteRange& range) {
  const __m128i highest = _mm_set1_epi8(static_cast<char>(range.highest));
  const __m128i also = _mm_set1_epi8(static_cast<char>(range.also));
  return ByLanes(data, size, range, [&](__m128i v) {
    // v <= highest, unsigned: the smaller of the two is v itself.
    return _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(v, highest), v),
                        _mm_cmpeq_epi8(v, also));
  });
}

#else

std::size_t FindFirstOf(const char* data, std::size_t size, const ByteSet& set) {
  return OneByOne(data, 0, size, set);
}

std::size_t FindFirstOf(const char* data, std::size_t size, const ByteRange& range) {
  return OneByOne(data, 0, size, range);
}

#endif

}  // namespace textio
