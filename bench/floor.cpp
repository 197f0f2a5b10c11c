// The floor: the least a single-threaded program must do for the filter's
// bytes on a CR LF report, with none of the DOS rules (no 512-byte blocks,
// no 00h or 1Ah, no lone CR, no string limit, no console byte step). It
// reads 1 MiB at a time, marks the line feeds of 64 bytes at each step,
// gathers each line's kept bytes and CR LF into one buffer, and writes that
// buffer once to the output file and once to standard output for every
// read. Heading lines go to standard output only; the last line is dropped.
// The benchmark measures the program against this.
//
//   drovalin_floor infile outfile
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__AVX2__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::size_t kReadBytes = 1024 * 1024;
constexpr std::size_t kTrim = 3;
constexpr std::size_t kStep = 64;  // bytes marked at a time
// Past the bytes of both buffers: room for a whole step of marks and for
// copies that store a whole lane beyond a line.
constexpr std::size_t kSlack = 2 * kStep;
// A read's lines take at most twice its bytes (a line of one LF becomes
// CR LF), and the last line of the read before waits in front of them.
constexpr std::size_t kGatherFactor = 3;

void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) std::exit(1);
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

// Bit i set when byte i of the 64 at p is a line feed.
inline std::uint64_t LineFeeds(const char* p) {
#if defined(__AVX2__)
  const __m256i lf = _mm256_set1_epi8('\n');
  auto half = [&](const char* q) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
    return static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(v, lf)));
  };
  return half(p) | std::uint64_t{half(p + 32)} << 32;
#elif defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  std::uint64_t marks = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i v =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    marks |= std::uint64_t{static_cast<std::uint16_t>(
                 _mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))}
             << (16 * i);
  }
  return marks;
#else
  std::uint64_t marks = 0;
  for (int i = 0; i < 64; ++i) {
    if (p[i] == '\n') marks |= std::uint64_t{1} << i;
  }
  return marks;
#endif
}

// Copies size bytes a lane at a time: up to a lane more is read from `from`
// and stored at `to`, which both buffers' slack allows.
inline void CopyByLanes(char* to, const char* from, std::size_t size) {
#if defined(__AVX2__)
  for (std::size_t i = 0; i < size; i += 32) {
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(to + i),
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i)));
  }
#elif defined(__SSE2__)
  for (std::size_t i = 0; i < size; i += 16) {
    _mm_storeu_si128(
        reinterpret_cast<__m128i*>(to + i),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
  }
#else
  std::memcpy(to, from, size);
#endif
}

char* Allocate(std::size_t size) {
  char* p = static_cast<char*>(std::malloc(size + kSlack));
  if (p == nullptr) std::exit(1);
  return p;
}

class Floor {
 public:
  explicit Floor(int out_fd)
      : out_fd_(out_fd),
        capacity_(kReadBytes),
        in_(Allocate(capacity_)),
        gathered_(Allocate(kGatherFactor * capacity_)) {}

  void Run(int in_fd) {
    std::size_t held = 0;  // a line begun in the last read, at in_'s start
    for (;;) {
      const ssize_t got = ::read(in_fd, in_ + held, capacity_ - held);
      if (got <= 0) break;
      const std::size_t size = held + static_cast<std::size_t>(got);
      // Whole steps are marked: the bytes after the data hold no line feed.
      std::memset(in_ + size, 0, kStep);
      const std::size_t rest = Lines(held, size);
      Flush();
      held = size - rest;
      std::memmove(in_, in_ + rest, held);
      if (2 * held > capacity_) Grow(held);
    }
    // A last line without its line end is dropped, and the last line gathered
    // is written after all; otherwise the last line gathered is the last.
    if (held > 0) last_ = 0;
    WriteAll(out_fd_, gathered_ + shown_only_, used_ - shown_only_ - last_);
    WriteAll(1, gathered_, used_ - last_);
  }

 private:
  // The lines of in_[0, size) whose line feed lies at or after `from`; the
  // start of the line left open at the end.
  std::size_t Lines(std::size_t from, std::size_t size) {
    std::size_t start = 0;
    for (std::size_t step = from; step < size; step += kStep) {
      std::uint64_t marks = LineFeeds(in_ + step);
      while (marks != 0) {
        const std::size_t lf =
            step + static_cast<std::size_t>(__builtin_ctzll(marks));
        marks &= marks - 1;
        Line(in_ + start, lf + 1 - start);
        start = lf + 1;
      }
    }
    return start;
  }

  // One line with its line end. The last body line gathered is not written
  // until another line follows it.
  void Line(const char* p, std::size_t n) {
    std::size_t text = n - 1;
    if (text > 0 && p[text - 1] == '\r') --text;
    if (heading_ && text > 0 && p[0] == ' ') {
      CopyByLanes(gathered_ + used_, p, text);
      std::memcpy(gathered_ + used_ + text, "\r\n", 2);
      used_ += text + 2;
      shown_only_ = used_;
      return;
    }
    heading_ = false;
    const std::size_t keep = text >= kTrim ? text - kTrim : text;
    char* to = gathered_ + used_;
    CopyByLanes(to, p, keep);
    std::memcpy(to + keep, "\r\n", 2);
    used_ += keep + 2;
    last_ = keep + 2;
  }

  // Everything gathered but the last body line, to both outputs (heading
  // lines to standard output only); that line moves to the start.
  void Flush() {
    const std::size_t ready = used_ - last_;
    WriteAll(out_fd_, gathered_ + shown_only_, ready - shown_only_);
    WriteAll(1, gathered_, ready);
    std::memmove(gathered_, gathered_ + ready, last_);
    used_ = last_;
    shown_only_ = 0;
  }

  // A line longer than half the buffer: room for twice as much.
  void Grow(std::size_t held) {
    capacity_ *= 2;
    char* in = Allocate(capacity_);
    std::memcpy(in, in_, held);
    std::free(in_);
    in_ = in;
    char* gathered = Allocate(kGatherFactor * capacity_);
    std::memcpy(gathered, gathered_, used_);
    std::free(gathered_);
    gathered_ = gathered;
  }

  int out_fd_;
  std::size_t capacity_;
  char* in_;
  char* gathered_;
  std::size_t used_ = 0;        // bytes gathered
  std::size_t shown_only_ = 0;  // of them, heading lines at the start
  std::size_t last_ = 0;        // of them, the last body line, at the end
  bool heading_ = true;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: drovalin_floor infile outfile\n");
    return 2;
  }
  const int in_fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
  const int out_fd =
      ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (in_fd < 0 || out_fd < 0) return 1;
  Floor floor(out_fd);
  floor.Run(in_fd);
  return 0;
}
