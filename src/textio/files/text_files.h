// The text-file services: files opened under numbers 1 to 255 for reading or
// writing, the end-of-file test, reading and writing lines through the
// current file, and closing. Every failure is raised as a RuntimeError.
//
// textio/ stands on core/ for RuntimeError and the string limit, and is the
// one layer above the platform seam that reaches files and the console.
#ifndef DROVALIN_TEXTIO_FILES_TEXT_FILES_H_
#define DROVALIN_TEXTIO_FILES_TEXT_FILES_H_

#include <array>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "textio/console/console.h"
#include "textio/files/block_writer.h"
#include "textio/files/file_record.h"
#include "textio/files/line_reader.h"
#include "textio/files/named_devices.h"

namespace textio {

class TextFiles {
 public:
  TextFiles(platform::Platform& platform, Console& console)
      : platform_(platform),
        console_(console),
        devices_(platform, console),
        reader_(platform),
        writer_(platform, [this](FileRecord& record) { Discard(record); }) {}
  TextFiles(const TextFiles&) = delete;
  TextFiles& operator=(const TextFiles&) = delete;

  void Open(const std::string& name, int file_number, FileMode mode);

  // -1 when no data is left to read in the file, 0 otherwise.
  int EndOfFile(int file_number);

  // A read statement is SelectForReading then ReadLine; a write statement
  // SelectForWriting then WriteLine. WriteLine with no file selected writes
  // a console line.
  void SelectForReading(int file_number);
  void ReadLine(std::string& variable);
  void SelectForWriting(int file_number);
  void WriteLine(std::string_view text);

  // Closes one file; a number under which nothing is open is skipped.
  void Close(int file_number);
  // Closes every open file (a close with count 0).
  void CloseAll();

  // A failed statement leaves no file selected.
  void DropCurrentFile() { current_ = nullptr; }

  bool IsOpen(int file_number) const { return Find(file_number) != nullptr; }

 private:
  static constexpr int kMaxFileNumber = 255;

  // The record open under a number; nullptr for none and for a number
  // outside 1 to 255.
  FileRecord* Find(int file_number) const {
    return file_number >= 1 && file_number <= kMaxFileNumber
               ? by_number_[static_cast<std::size_t>(file_number)]
               : nullptr;
  }
  void Remove(FileRecord* record);
  FileRecord& Select(int file_number);

  void OpenRecord(const std::string& name, int file_number, FileMode mode);
  void Enlist(FileRecord& record);
  void OpenForReading(FileRecord& record);
  void OpenForWriting(FileRecord& record);
  void SetUpHostDevice(FileRecord& record, platform::DeviceInfo info);
  void Identify(FileRecord& record);
  bool SameHostFileOpen(const std::string& full_name);

  void WriteOnScreen(std::string_view text);
  void Discard(FileRecord& record);

  // The services as the rules state them, under the fast paths for the
  // common lines of disk files; kept apart, so that the fast paths stay
  // small.
  [[gnu::noinline]] int EndOfFileByTaking(int file_number);
  [[gnu::noinline]] void ReadLineByCharacters(std::string& variable);
  [[gnu::noinline]] void WriteLineByBytes(std::string_view text);

  platform::Platform& platform_;
  Console& console_;
  NamedDevices devices_;
  LineReader reader_;
  BlockWriter writer_;
  OpenFiles records_;  // in the order they were opened
  std::array<FileRecord*, kMaxFileNumber + 1> by_number_{};
  FileRecord* current_ = nullptr;
  std::string line_;  // the line being gathered
};

}  // namespace textio

#endif  // DROVALIN_TEXTIO_FILES_TEXT_FILES_H_
