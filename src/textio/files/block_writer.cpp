#include "textio/files/block_writer.h"

#include <algorithm>
#include <cstring>

#include "core/runtime_error.h"
#include "textio/files/failures.h"

namespace textio {

void BlockWriter::PutBytes(FileRecord& record, std::string_view bytes) {
  if (record.kind == FileKind::kHostDevice) {
    for (const char b : bytes) PutByte(record, b);
    return;
  }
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
  char* window = platform_.WriteWindow(record.handle, record.buffer_size());
  record.out = window != nullptr ? window : record.buffer.data();
}

void BlockWriter::WriteOut(FileRecord& record) {
  const Target target = record.target();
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
  // 3, 4. One call; a refused block is lost.
  std::size_t written = 0;
  const platform::Condition c =
      platform_.Write(record.handle, record.out, size, &written);
  PlaceNextBlock(record);
  RaiseIfRefused(Operation::kWriteBlock, target, c);
  // 5. A short write closes the file.
  if (written < size) {
    const bool device = record.kind == FileKind::kHostDevice;
    // The console's output may take one byte fewer than it was given. A
    // device's buffer holds one byte, so that is a write the console took
    // nothing of, and writing to the console never stops the program: the
    // console lines never fail, and a file name that is the console keeps
    // the same rule. Any other short write loses bytes the file was owed.
    if (device && record.console_output && written + 1 == size) return;
    const int number = device ? core::kDeviceIoError : core::kDiskFull;
    discard_(record);
    throw core::RuntimeError(number);
  }
}

}  // namespace textio
