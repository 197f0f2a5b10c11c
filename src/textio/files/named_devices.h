// The text-file services for records of device names (KYBD:, SCRN:, COM1:
// ...): opening the device for a file number, the end-of-file test of the
// keyboard, and writing a line with the device's width and end of line.
// Reading goes through the common line reader, a byte at a time and nothing
// after a line's CR.
#ifndef DROVALIN_TEXTIO_FILES_NAMED_DEVICES_H_
#define DROVALIN_TEXTIO_FILES_NAMED_DEVICES_H_

#include <string_view>

#include "platform/platform.h"
#include "textio/console/console.h"
#include "textio/files/file_record.h"

namespace textio {

// Whether the width check puts an end of line before a text: the column is
// not 0 and the text does not fit in the rest of the line.
bool NeedsLineEndFirst(int column, int width, std::size_t text_size);

class NamedDevices {
 public:
  NamedDevices(platform::Platform& platform, Console& console)
      : platform_(platform), console_(console) {}

  // Opens the device of record.device for record.mode; `name` is the whole
  // device name, `open` the records already on the list.
  void Open(FileRecord& record, std::string_view name, const OpenFiles& open);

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

#endif  // DROVALIN_TEXTIO_FILES_NAMED_DEVICES_H_
