#include "check/show_input.h"

#include <algorithm>
#include <cstring>

#include "core/byte_scan.h"

namespace check {

namespace {

constexpr std::size_t kAheadBytes = 64 * 1024;

constexpr core::ByteSet kShapesALine{'\r', '\n', '\0', 0x1A};

}  // namespace

ChunkedInput::ChunkedInput(platform::Platform& host, platform::Handle handle)
    : host_(host), handle_(handle), ahead_(kAheadBytes) {}

bool ChunkedInput::Ahead(std::size_t wanted) {
  while (end_ - begin_ < wanted && !host_done_) {
    if (end_ == ahead_.size()) {
      std::memmove(ahead_.data(), ahead_.data() + begin_, end_ - begin_);
      end_ -= begin_;
      begin_ = 0;
    }
    std::size_t got = 0;
    refused_ =
        host_.Read(handle_, ahead_.data() + end_, ahead_.size() - end_, &got);
    if (refused_ != platform::Condition::kOk) return false;
    if (got == 0) host_done_ = true;
    end_ += got;
  }
  return true;
}

platform::Condition ChunkedInput::Read(char* data, std::size_t size_bytes,
                                       std::size_t* got) {
  ++calls_;
  *got = 0;
  if (size_bytes == 0) return platform::Condition::kOk;
  // The bytes up to the next one that shapes a line must all be in sight,
  // so that where a read ends depends on the file alone.
  if (!Ahead(std::min(size_bytes, ahead_.size() / 2))) return refused_;
  const char* from = ahead_.data() + begin_;
  const std::size_t held = std::min(end_ - begin_, size_bytes);
  std::size_t n = 0;
  if (held > 0) {
    n = core::FindFirstOf(from, held, kShapesALine);
    if (n == 0) n = 1;
  }
  std::memcpy(data, from, n);
  begin_ += n;
  delivered_ += n;
  *got = n;
  return platform::Condition::kOk;
}

}  // namespace check
