// One open file: what the text-file services keep for a file number.
#ifndef DROVALIN_TEXTIO_FILES_FILE_RECORD_H_
#define DROVALIN_TEXTIO_FILES_FILE_RECORD_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/string_variable.h"
#include "platform/platform.h"
#include "textio/files/failures.h"

namespace textio {

struct Device;

constexpr std::size_t kBlockSize = 512;      // buffer of a disk file
constexpr std::size_t kDeviceBlockSize = 1;  // buffer of a character device
constexpr int kUnlimitedWidth = 255;
constexpr char kEndOfData = 0x1A;  // ends the data of a disk file

enum class FileMode : std::uint8_t { kInput = 1, kOutput = 2 };

// What a record holds, which decides how its bytes are taken and written.
enum class FileKind : std::uint8_t {
  // A file name the host opened as a file (pipes too): 512-byte blocks, the
  // first 1Ah ends the data, the old contents are cut at the first write-out.
  kDiskFile,
  // A file name the host resolved to a character device (its console, its
  // null device): raw mode, one byte at a time, 1Ah an ordinary byte.
  kHostDevice,
  // A device name of the device table (KYBD:, SCRN:, COM1: ...), served by
  // NamedDevices.
  kNamedDevice,
};

struct FileRecord {
  int number = 0;
  FileMode mode = FileMode::kInput;
  FileKind kind = FileKind::kDiskFile;
  const Device* device = nullptr;  // kNamedDevice: its row of the table
  platform::Handle handle = -1;
  int width = kUnlimitedWidth;

  bool end_of_data = false;         // reading: the data are exhausted
  bool truncation_pending = false;  // writing: old contents still to be cut
  bool console_output = false;      // kHostDevice: the console's output
  // kHostDevice for writing, and CONS:: the terminal the console's screen
  // draws on, whose lines go through the screen.
  bool on_screen = false;

  std::vector<char> buffer;
  std::size_t count = 0;  // bytes in the buffer
  std::size_t next = 0;   // reading: position of the next byte to take
  // Where the buffer's first byte is among all the file's bytes: reading,
  // those the host gave; writing, those the write statements gave.
  std::uint64_t in_base = 0;
  std::uint64_t out_base = 0;
  // Where the bytes are: the buffer, or the host's own memory for a disk
  // file the host reads ahead or gathers writes for, so that no block is
  // copied on its way. Reading in place takes whatever the host holds at
  // once, more than a block; the bytes, the failures and the end of the data
  // are those of block reads. Where a block to write lies is decided anew
  // for each block.
  const char* in = nullptr;
  char* out = nullptr;
  // The bytes that may be placed at `out`: the block's, or more where the
  // host's window has room past it.
  std::size_t out_room = 0;
  bool reads_in_place = false;
  // The variable the last line read in place is lent to, if it still
  // shows it: it is given its own copy before the bytes held change.
  core::StringVariable* lent_to = nullptr;

  std::uint8_t column = 0;  // bytes of 20h and above since the last CR
  std::string full_name;    // every kind but kNamedDevice
  // The host file, when the host could tell; never a character device.
  std::optional<platform::FileIdentity> identity;

  std::size_t buffer_size() const { return buffer.size(); }
  // Which row of the failure table a refusal of the host is read from.
  Target target() const {
    return kind == FileKind::kDiskFile ? Target::kDiskFile
                                       : Target::kCharacterDevice;
  }
};

// The open files, in the order they were opened.
using OpenFiles = std::vector<std::unique_ptr<FileRecord>>;

}  // namespace textio

#endif  // DROVALIN_TEXTIO_FILES_FILE_RECORD_H_
