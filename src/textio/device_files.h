// Records of device names: opening a device for a file number, the
// end-of-file test of the keyboard, and writing a line with the device's
// width and end of line. Reading goes through the common take of the
// text-file services, a byte at a time and nothing after a line's CR.
#ifndef DROVALIN_TEXTIO_DEVICE_FILES_H_
#define DROVALIN_TEXTIO_DEVICE_FILES_H_

#include <list>
#include <string_view>

#include "platform/platform.h"
#include "textio/console.h"
#include "textio/file_record.h"

namespace textio {

// Whether the width check puts an end of line before a text: the column is
// not 0 and the text does not fit in the rest of the line.
bool NeedsLineEndFirst(int column, int width, std::size_t text_size);

class DeviceFiles {
 public:
  DeviceFiles(platform::Platform& platform, Console& console)
      : platform_(platform), console_(console) {}

  // Opens the device of record.device_code for record.mode; `name` is the
  // whole device name, `open` the records already on the list.
  void Open(FileRecord& record, std::string_view name,
            const std::list<FileRecord>& open);

  // Raises what the end-of-file test of this device raises, if anything.
  void CheckEndOfFile(const FileRecord& record) const;

  // A write statement to a device: the width check, the text, the device's
  // end of line, all delivered before it ends.
  void WriteLine(FileRecord& record, std::string_view text);

 private:
  void Deliver(FileRecord& record, std::string_view bytes);
  void PutOnScreen(FileRecord& record, std::string_view bytes);

  platform::Platform& platform_;
  Console& console_;
};

}  // namespace textio

#endif  // DROVALIN_TEXTIO_DEVICE_FILES_H_
