// One open file: what the text-file services keep for a file number.
#ifndef DROVALIN_TEXTIO_FILE_RECORD_H_
#define DROVALIN_TEXTIO_FILE_RECORD_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace textio {

constexpr std::size_t kBlockSize = 512;      // buffer of a disk file
constexpr std::size_t kDeviceBlockSize = 1;  // buffer of a character device
constexpr int kUnlimitedWidth = 255;
constexpr char kEndOfData = 0x1A;  // ends the data of a disk file

enum class FileMode : std::uint8_t { kInput = 1, kOutput = 2 };

struct FileRecord {
  int number = 0;
  FileMode mode = FileMode::kInput;
  platform::Handle handle = -1;
  int device_code = 0;  // 0: through the file services; -1 to -9: a device name
  int width = kUnlimitedWidth;

  bool end_of_data = false;         // reading: the data are exhausted
  bool truncation_pending = false;  // writing: old contents still to be cut
  bool character_device = false;    // the host resolved the name to a device
  bool console_output = false;

  std::vector<char> buffer;
  std::size_t count = 0;  // bytes in the buffer
  std::size_t next = 0;   // reading: position of the next byte to take

  std::uint8_t column = 0;  // bytes of 20h and above since the last CR
  std::string full_name;
  // The host file, when the host could tell; never a character device.
  std::optional<platform::FileIdentity> identity;

  std::size_t buffer_size() const { return buffer.size(); }
  bool is_device_name() const { return device_code != 0; }
};

}  // namespace textio

#endif  // DROVALIN_TEXTIO_FILE_RECORD_H_
