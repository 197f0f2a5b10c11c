// Writing through a file record's buffer: the byte step, which writes the
// buffer out whenever a further byte arrives while it is full, and the
// write-out itself, which first cuts the old contents of a file opened over
// an existing one. A disk file is written in 512-byte blocks; a character
// device gets each write statement's bytes by the statement's end.
#ifndef DROVALIN_TEXTIO_FILES_BLOCK_WRITER_H_
#define DROVALIN_TEXTIO_FILES_BLOCK_WRITER_H_

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "core/run_observer.h"
#include "platform/platform.h"
#include "textio/files/file_record.h"

namespace textio {

class BlockWriter {
 public:
  // `discard` closes a record's handle and takes it off the list of open
  // files: what a write that comes up short does before it fails.
  BlockWriter(platform::Platform& platform,
              std::function<void(FileRecord&)> discard)
      : platform_(platform), discard_(std::move(discard)) {}

  // Told of every write-out; nullptr: none.
  void SetObserver(core::RunObserver* observer) { observer_ = observer; }

  // Where the next byte written goes among all the bytes the file's write
  // statements gave it.
  static std::uint64_t Offset(const FileRecord& record) {
    return record.out_base + record.count;
  }

  // The byte step of a disk file, for one byte and for a whole text.
  void PutByte(FileRecord& record, char b) {
    if (record.count == record.buffer_size()) WriteOut(record);
    record.out[record.count++] = b;
  }
  void PutBytes(FileRecord& record, std::string_view bytes);

  // A line and its CR LF into a disk file's block when the block lies in
  // the host's memory (decided for each block by PlaceNextBlock) and they
  // fit in it, as the byte step would put them; false, with nothing
  // written, otherwise. The byte step stays the reference.
  bool PutLineInBlock(FileRecord& record, std::string_view text) {
    if (record.out == record.buffer.data() ||
        record.count + text.size() + 2 > record.buffer_size()) {
      return false;
    }
    char* to = record.out + record.count;
    std::memcpy(to, text.data(), text.size());
    to[text.size()] = '\r';
    to[text.size() + 1] = '\n';
    record.count += text.size() + 2;
    return true;
  }

  // Where a disk file's next block goes: straight into the host's memory
  // when the host offers it for this block, otherwise the record's buffer.
  // Asked for every block: the host's offer comes and goes as the file
  // grows. The window asked for has room past the block, for a line that
  // will cross into the next one (LineRun).
  void PlaceNextBlock(FileRecord& record);
  static constexpr std::size_t kWindowBytes = 4096;

  // A disk file's pending cut, then the bytes waiting, in one call. A short
  // write discards the record and raises 61. A full block with no cut
  // pending and no observer, the write-out of most blocks, is here.
  void WriteOut(FileRecord& record) {
    if (record.truncation_pending || record.count == 0 || observer_ != nullptr)
        [[unlikely]] {
      WriteOutWhole(record);
      return;
    }
    const std::size_t size = record.count;
    record.count = 0;
    std::size_t written = 0;
    char* next = nullptr;
    const platform::Condition c = platform_.WriteAndPlace(
        record.handle, record.out, size, &written, kWindowBytes, &next);
    Place(record, next);
    record.out_base += size;
    if (c != platform::Condition::kOk || written < size) [[unlikely]]
      Fail(record, c);
  }

  // A write statement to a host character device: the text less its 1Ah
  // bytes, and CR LF, which the byte step would hand it one byte a call,
  // in as few calls as the host takes them.
  void WriteLineToDevice(FileRecord& record, std::string_view text);

 private:
  // The host's window for the next block, or the record's buffer.
  static void Place(FileRecord& record, char* window) {
    record.out = window != nullptr ? window : record.buffer.data();
    record.out_room = window != nullptr ? kWindowBytes : record.buffer_size();
  }
  [[gnu::noinline]] void WriteOutWhole(FileRecord& record);
  // A write-out refused or short: raised, a short one with the record
  // discarded.
  [[noreturn, gnu::noinline]] void Fail(FileRecord& record,
                                        platform::Condition c);

  platform::Platform& platform_;
  std::function<void(FileRecord&)> discard_;
  core::RunObserver* observer_ = nullptr;
  std::string statement_;  // the bytes of a statement to a device
};

}  // namespace textio

#endif  // DROVALIN_TEXTIO_FILES_BLOCK_WRITER_H_
