// Reading through a file record's buffer: taking characters, putting the
// last one back, and gathering one line. The buffer is refilled by one read
// of its size whenever it is empty. The data end when a read delivers
// nothing, and also at the first 1Ah, except on a host character device,
// for which 1Ah is an ordinary byte.
#ifndef DROVALIN_TEXTIO_FILES_LINE_READER_H_
#define DROVALIN_TEXTIO_FILES_LINE_READER_H_

#include <cstddef>
#include <string>

#include "core/byte_scan.h"
#include "core/run_observer.h"
#include "core/strings.h"
#include "platform/platform.h"
#include "textio/files/file_record.h"

namespace textio {

// A line that can be taken at once: its size without the CR LF, and whether
// none of its bytes is below 1Bh.
struct PlainLine {
  std::size_t size = 0;
  bool found = false;
  bool plain = false;
  explicit operator bool() const { return found; }
};

class LineReader {
 public:
  explicit LineReader(platform::Platform& platform) : platform_(platform) {}

  // Told of the bytes the host gives and of the end of the data; nullptr:
  // none.
  void SetObserver(core::RunObserver* observer) { observer_ = observer; }

  // Where the next byte to take is among all the bytes of the file.
  static std::uint64_t Offset(const FileRecord& record) {
    return record.in_base + record.next;
  }

  // Takes a character; -1 is "no character".
  int Take(FileRecord& record) {
    if (record.end_of_data) return -1;
    if (record.next == record.count && !Refill(record)) return -1;
    const char b = record.in[record.next];
    // The first 1Ah of a disk file ends its data; it stays the next byte.
    if (b == kEndOfData && record.kind != FileKind::kHostDevice) {
      EndAtMark(record);
      return -1;
    }
    ++record.next;
    return static_cast<unsigned char>(b);
  }
  // Only right after a character was taken.
  static void PutBack(FileRecord& record) { --record.next; }

  // Appends the characters of one line to `line`: a CR ends it unless the
  // character taken just before it in this line was a LF; 00h is dropped;
  // the end of the data ends the line too. Raises 14 on the byte that makes
  // the line too long to be joined to a string. Says how the line ended.
  core::LineEnd GatherLine(FileRecord& record, std::string& line);

  // The common line of a disk file read in place, which can be taken at
  // once, as the character-by-character reading would take it: its bytes
  // and CR LF all in sight, no 00h or 1Ah among them, no LF right before
  // the CR, short enough for a string. Anything else, and a line that runs
  // past what the host holds, goes the character-by-character way, which
  // stays the reference for every line. Nothing is taken; a line not found
  // is false.
  static PlainLine FindPlainLine(const FileRecord& record) {
    if (record.end_of_data) return {};
    const char* from = record.in + record.next;
    const std::size_t held = record.count - record.next;
    // The line ends are the first bytes below 1Bh in most lines; the bytes
    // that need a look are all among those.
    std::size_t end = core::FindFirstAtOrBelow(from, held, kEndOfData);
    const bool plain = end < held && from[end] == '\r';
    if (end < held && !plain) {
      end += core::FindFirstOf(from + end, held - end, kLineBytesOfDiskFile);
      if (end > 0 && end < held && from[end - 1] == '\n') return {};
    }
    if (end + 1 >= held || from[end] != '\r' || from[end + 1] != '\n' ||
        end > static_cast<std::size_t>(core::kMaxStringLength)) {
      return {};
    }
    return {.size = end, .found = true, .plain = plain};
  }
  // Takes the line found, with its CR LF.
  static void TakePlainLine(FileRecord& record, const PlainLine& line) {
    record.next += line.size + 2;
  }
  // The line found, into `variable`.
  static void CopyPlainLine(FileRecord& record, const PlainLine& line,
                            std::string& variable);

 private:
  // The bytes that end the plain run of a line: a CR, a 00h and, in a disk
  // file or a device name's record, the 1Ah that ends the data.
  static constexpr core::ByteSet kLineBytesOfDiskFile{'\r', '\0', kEndOfData};

  bool Refill(FileRecord& record);
  // The 1Ah that ends a disk file's data is the next byte.
  [[gnu::noinline]] void EndAtMark(FileRecord& record);

  platform::Platform& platform_;
  core::RunObserver* observer_ = nullptr;
};

}  // namespace textio

#endif  // DROVALIN_TEXTIO_FILES_LINE_READER_H_
