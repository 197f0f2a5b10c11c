#include "textio/console/console_stream.h"

#include "core/byte_scan.h"

namespace textio {

namespace {

constexpr int kTabStop = 8;

// The bytes that need a look: those the stream drops or changes (00h, CR,
// LF, and FFh in a graphics mode) and those that move the column other than
// by one (tab, 0Bh, 0Ch) are all among them. The rest are passed on as they
// are and move the column by one.
constexpr core::ByteRange kNeedsALook{0x0D, 0x00};
constexpr core::ByteRange kNeedsALookInGraphics{0x0D, 0xFF};

}  // namespace

// Each byte's result is dropped: writing to the console never fails. Runs of
// plain bytes go to the host in one call; the host sees the same bytes as
// with one call per byte.
void ConsoleStream::Emit(const char* data, std::size_t size) {
  std::size_t written = 0;
  platform_.Write(handle_, data, size, &written);
}

// At column 1 a line fits; a line of bytes that the byte step passes on as
// they are, each moving the column by one, is the line's bytes and CR LF,
// with the column back at 1: the host takes them in one piece when it can.
// A line the caller knows to be plain needs no look (PutLine), but in a
// graphics mode, which drops FFh.
void ConsoleStream::PutLineLooking(std::string_view text) {
  const core::ByteRange& look = drop_ff_ ? kNeedsALookInGraphics : kNeedsALook;
  if (column_ == 1 &&
      core::FindFirstOf(text.data(), text.size(), look) == text.size() &&
      platform_.WriteWithLineEnd(handle_, text.data(), text.size())) {
    column_ = 1;
    return;
  }
  ConsoleSink::PutLine(text);
}

void ConsoleStream::Put(std::string_view bytes) {
  if (bytes == "\r") {  // the end of every console line
    Emit("\r\n", 2);
    column_ = 1;
    return;
  }
  const core::ByteRange& look = drop_ff_ ? kNeedsALookInGraphics : kNeedsALook;
  const char* run = bytes.data();  // bytes passed on, not yet emitted
  const char* p = run;
  const char* end = p + bytes.size();
  while (p < end) {
    const std::size_t plain =
        core::FindFirstOf(p, static_cast<std::size_t>(end - p), look);
    column_ += static_cast<int>(plain);
    p += plain;
    if (p == end) break;
    switch (static_cast<unsigned char>(*p)) {
      case 0x09:
        column_ += kTabStop - (column_ - 1) % kTabStop;
        break;
      case 0x0B:
      case 0x0C:
        column_ = 1;
        break;
      case 0x00:
      case 0x0A:
      case 0x0D:
      case 0xFF:
        // 00h (and FFh in a graphics mode) is dropped; CR and LF become
        // CR LF.
        if (p > run) Emit(run, static_cast<std::size_t>(p - run));
        if (*p == '\r' || *p == '\n') {
          Emit("\r\n", 2);
          column_ = 1;
        }
        run = p + 1;
        break;
      default:  // another control byte, passed on
        ++column_;
        break;
    }
    ++p;
  }
  if (end > run) Emit(run, static_cast<std::size_t>(end - run));
}

}  // namespace textio
