#include "textio/console_stream.h"

namespace textio {

namespace {

constexpr int kTabStop = 8;

bool IsSpecial(unsigned char b, bool drop_ff) {
  return b == 0x00 || b == 0x0D || b == 0x0A || (drop_ff && b == 0xFF);
}

}  // namespace

// Each byte's result is dropped: writing to the console never fails. Runs of
// plain bytes go to the host in one call; the host sees the same bytes as
// with one call per byte.
void ConsoleStream::Emit(const char* data, std::size_t size) {
  std::size_t written = 0;
  platform_.Write(handle_, data, size, &written);
}

void ConsoleStream::Put(std::string_view bytes) {
  const char* p = bytes.data();
  const char* end = p + bytes.size();
  while (p < end) {
    const char* run = p;
    while (p < end && !IsSpecial(static_cast<unsigned char>(*p), drop_ff_)) {
      const unsigned char b = static_cast<unsigned char>(*p);
      if (b == 0x0B || b == 0x0C) {
        column_ = 1;
      } else if (b == '\t') {
        column_ += kTabStop - (column_ - 1) % kTabStop;
      } else {
        ++column_;
      }
      ++p;
    }
    if (p > run) Emit(run, static_cast<std::size_t>(p - run));
    if (p == end) break;
    // 00h (and FFh in a graphics mode) is dropped; CR and LF become CR LF.
    if (*p == '\r' || *p == '\n') {
      Emit("\r\n", 2);
      column_ = 1;
    }
    ++p;
  }
}

}  // namespace textio
