#include "textio/files/block_writer.h"

#include <algorithm>
#include <cstring>

#include "core/byte_scan.h"
#include "core/runtime_error.h"
#include "textio/files/failures.h"

namespace textio {

void BlockWriter::PutBytes(FileRecord& record, std::string_view bytes) {
  while (!bytes.empty()) {
    if (record.count == record.buffer_size()) WriteOut(record);
    const std::size_t n =
        std::min(record.buffer_size() - record.count, bytes.size());
    std::memcpy(record.out + record.count, bytes.data(), n);
    record.count += n;
    bytes.remove_prefix(n);
  }
}

void BlockWriter::PlaceNextBlock(FileRecord& record) {
  if (record.kind != FileKind::kDiskFile) return;
  Place(record, platform_.WriteWindow(record.handle, kWindowBytes));
}

void BlockWriter::WriteOutWhole(FileRecord& record) {
  const Target target = Target::kDiskFile;
  // 1. The pending cut, by a write of zero bytes.
  if (record.truncation_pending) {
    record.truncation_pending = false;
    std::size_t none = 0;
    RaiseIfRefused(
        Operation::kWriteBlock, target,
        platform_.Write(record.handle, record.buffer.data(), 0, &none));
  }
  // 2. The bytes waiting.
  const std::size_t size = record.count;
  record.count = 0;
  if (size == 0) return;
  // 3, 4. One call, which also tells where the next block goes; a refused
  // block is lost.
  std::size_t written = 0;
  char* next = nullptr;
  const platform::Condition c = platform_.WriteAndPlace(
      record.handle, record.out, size, &written, kWindowBytes, &next);
  Place(record, next);
  const std::uint64_t offset = record.out_base;
  record.out_base += size;
  if (observer_ != nullptr) [[unlikely]] {
    const bool refused = c != platform::Condition::kOk;
    observer_->OnWriteOut(
        {record.number, offset, size, refused ? 0 : written, refused});
  }
  // 5. A short write closes the file.
  if (c != platform::Condition::kOk || written < size) Fail(record, c);
}

void BlockWriter::Fail(FileRecord& record, platform::Condition c) {
  RaiseIfRefused(Operation::kWriteBlock, Target::kDiskFile, c);
  discard_(record);
  throw core::RuntimeError(core::kDiskFull);
}

// The outcome is the byte step's, which writes out each byte in a call of
// its own: the host's answer to a call of many bytes says which byte met a
// failure. A refusal is raised with the bytes before it delivered, and the
// device stays open. A short write is the byte after those written coming
// up short. The console's output may take one byte fewer than it was
// given, and a byte's write that took nothing is just that: writing to the
// console never stops the program, the console lines never fail, and a
// file name that is the console keeps the same rule. So the console's
// output loses that byte and goes on with the next. Any other device is
// discarded with 57, as a short write loses bytes it was owed.
void BlockWriter::WriteLineToDevice(FileRecord& record, std::string_view text) {
  static constexpr core::ByteSet kDropped{kEndOfData};
  statement_.clear();
  while (!text.empty()) {
    const std::size_t kept =
        core::FindFirstOf(text.data(), text.size(), kDropped);
    statement_.append(text.data(), kept);
    text.remove_prefix(std::min(kept + 1, text.size()));
  }
  statement_ += "\r\n";
  std::string_view left = statement_;
  while (!left.empty()) {
    std::size_t written = 0;
    const platform::Condition c =
        platform_.Write(record.handle, left.data(), left.size(), &written);
    RaiseIfRefused(Operation::kWriteBlock, Target::kCharacterDevice, c);
    if (written >= left.size()) return;
    if (!record.console_output) {
      discard_(record);
      throw core::RuntimeError(core::kDeviceIoError);
    }
    left.remove_prefix(written + 1);
  }
}

}  // namespace textio
