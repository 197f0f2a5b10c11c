// Writing through a file record's buffer: the byte step, which writes the
// buffer out whenever a further byte arrives while it is full, and the
// write-out itself, which first cuts the old contents of a file opened over
// an existing one. A disk file is written in 512-byte blocks, a character
// device a byte at a time.
#ifndef DROVALIN_TEXTIO_BLOCK_WRITER_H_
#define DROVALIN_TEXTIO_BLOCK_WRITER_H_

#include <functional>
#include <string_view>

#include "platform/platform.h"
#include "textio/file_record.h"

namespace textio {

class BlockWriter {
 public:
  // `discard` closes a record's handle and takes it off the list of open
  // files: what a write that comes up short does before it fails.
  BlockWriter(platform::Platform& platform,
              std::function<void(FileRecord&)> discard)
      : platform_(platform), discard_(std::move(discard)) {}

  // The byte step, for one byte and for a whole text.
  void PutByte(FileRecord& record, char b) {
    // A host character device never gets a 1Ah.
    if (b == kEndOfData && record.kind == FileKind::kHostDevice) return;
    if (record.count == record.buffer_size()) WriteOut(record);
    record.buffer[record.count++] = b;
  }
  void PutBytes(FileRecord& record, std::string_view bytes);

  // The pending cut, then the bytes waiting, in one call. A short write
  // discards the record and raises 61 for a disk file, 57 for a device.
  void WriteOut(FileRecord& record);

 private:
  platform::Platform& platform_;
  std::function<void(FileRecord&)> discard_;
};

}  // namespace textio

#endif  // DROVALIN_TEXTIO_BLOCK_WRITER_H_
