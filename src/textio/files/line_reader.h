// Reading through a file record's buffer: taking characters, putting the
// last one back, and gathering one line. The buffer is refilled by one read
// of its size whenever it is empty. The data end when a read delivers
// nothing, and also at the first 1Ah, except on a host character device,
// for which 1Ah is an ordinary byte.
#ifndef DROVALIN_TEXTIO_FILES_LINE_READER_H_
#define DROVALIN_TEXTIO_FILES_LINE_READER_H_

#include <string>

#include "platform/platform.h"
#include "textio/files/file_record.h"

namespace textio {

class LineReader {
 public:
  explicit LineReader(platform::Platform& platform) : platform_(platform) {}

  // Takes a character; -1 is "no character".
  int Take(FileRecord& record) {
    if (record.end_of_data) return -1;
    if (record.next == record.count && !Refill(record)) return -1;
    const char b = record.in[record.next];
    // The first 1Ah of a disk file ends its data; it stays the next byte.
    if (b == kEndOfData && record.kind != FileKind::kHostDevice) {
      record.end_of_data = true;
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
  // the line too long to be joined to a string.
  void GatherLine(FileRecord& record, std::string& line);

  // Reads the common line of a disk file read in place into `variable` at
  // once, as the character-by-character reading would: false, with nothing
  // taken, for any other line.
  bool ReadPlainLine(FileRecord& record, std::string& variable);

 private:
  bool Refill(FileRecord& record);

  platform::Platform& platform_;
};

}  // namespace textio

#endif  // DROVALIN_TEXTIO_FILES_LINE_READER_H_
