// The floor: the least a single-threaded program must do for the filter's
// bytes on a CR LF report, with none of the DOS rules (no 512-byte blocks,
// no 00h or 1Ah, no lone CR, no string limit, no console byte step). It
// reads 1 MiB at a time, finds the line ends in one vector pass, gathers the
// kept bytes of each line into one buffer and writes that buffer to the
// output file and to standard output. Heading lines go to standard output
// only, gathered in a buffer of their own; the last line is dropped. The
// benchmark compares the program with this, not with a plain copy.
//
//   drovalin_floor infile outfile
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr std::size_t kIoBytes = 1024 * 1024;
constexpr std::size_t kTrim = 3;

void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

class Floor {
 public:
  explicit Floor(int out_fd)
      : out_fd_(out_fd),
        in_(new char[kIoBytes]),
        kept_(new char[2 * kIoBytes]),
        line_(new char[kIoBytes]),
        shown_(new char[2 * kIoBytes]) {}

  void Run(int in_fd) {
    for (;;) {
      const ssize_t got = ::read(in_fd, in_.get(), kIoBytes);
      if (got <= 0) break;
      Scan(in_.get(), static_cast<std::size_t>(got));
    }
    // The last line, complete or not, is read and dropped.
    kept_size_ -= last_size_;
    last_size_ = 0;
    ShowHeading();
    Flush();
  }

 private:
  void Scan(const char* data, std::size_t size) {
    const char* p = data;
    const char* end = data + size;
    while (p < end) {
      const char* lf = static_cast<const char*>(std::memchr(p, '\n', end - p));
      if (lf == nullptr) {
        Hold(p, static_cast<std::size_t>(end - p));
        return;
      }
      if (held_ > 0) {
        Hold(p, static_cast<std::size_t>(lf + 1 - p));
        Line(line_.get(), held_);
        held_ = 0;
      } else {
        Line(p, static_cast<std::size_t>(lf + 1 - p));
      }
      p = lf + 1;
    }
  }

  // A line cut by the end of a read, kept until its end comes.
  void Hold(const char* p, std::size_t n) {
    if (held_ + n > kIoBytes) n = kIoBytes - held_;  // no DOS limit, a cap
    std::memcpy(line_.get() + held_, p, n);
    held_ += n;
  }

  // One line with its CR LF. Heading lines go to their buffer for standard
  // output, which is written before the first body line; body lines,
  // trimmed, into the one buffer for both outputs. The last body line
  // gathered is not written until another follows it.
  void Line(const char* p, std::size_t n) {
    const std::size_t text = n >= 2 ? n - 2 : 0;
    if (heading_ && text > 0 && p[0] == ' ') {
      if (shown_size_ >= kIoBytes) ShowHeading();
      std::memcpy(shown_.get() + shown_size_, p, n);
      shown_size_ += n;
      return;
    }
    if (heading_) ShowHeading();
    heading_ = false;
    const std::size_t keep = text >= kTrim ? text - kTrim : 0;
    if (kept_size_ >= kIoBytes) Flush();  // writes of about 1 MiB
    char* to = kept_.get() + kept_size_;
    std::memcpy(to, p, keep);
    to[keep] = '\r';
    to[keep + 1] = '\n';
    kept_size_ += keep + 2;
    last_size_ = keep + 2;
  }

  void ShowHeading() {
    WriteAll(1, shown_.get(), shown_size_);
    shown_size_ = 0;
  }

  // Everything but the last body line goes to both outputs.
  void Flush() {
    const std::size_t ready = kept_size_ - last_size_;
    WriteAll(out_fd_, kept_.get(), ready);
    WriteAll(1, kept_.get(), ready);
    std::memmove(kept_.get(), kept_.get() + ready, last_size_);
    kept_size_ = last_size_;
  }

  int out_fd_;
  std::unique_ptr<char[]> in_, kept_, line_, shown_;
  std::size_t kept_size_ = 0, last_size_ = 0, held_ = 0, shown_size_ = 0;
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
  ::close(out_fd);
  return 0;
}
