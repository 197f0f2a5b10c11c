// The text-file services: files opened under numbers 1 to 255 for reading or
// writing, the end-of-file test, reading and writing lines through the
// current file, and closing. Every failure is raised as a core::RuntimeError.
#ifndef DROVALIN_TEXTIO_TEXT_FILES_H_
#define DROVALIN_TEXTIO_TEXT_FILES_H_

#include <list>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "textio/console.h"
#include "textio/device_files.h"
#include "textio/file_record.h"

namespace textio {

class TextFiles {
 public:
  TextFiles(platform::Platform& platform, Console& console)
      : platform_(platform), console_(console), devices_(platform, console) {}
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
  FileRecord* Find(int file_number) const;
  void Remove(FileRecord* record);
  FileRecord& Select(int file_number);

  void OpenRecord(const std::string& name, int file_number, FileMode mode);
  void Enlist(FileRecord& record);
  void OpenForReading(FileRecord& record);
  void OpenForWriting(FileRecord& record);
  void SetUpCharacterDevice(FileRecord& record, platform::DeviceInfo info);
  void Identify(FileRecord& record);
  bool SameHostFileOpen(const std::string& full_name);

  // Taking characters; -1 is "no character".
  int Take(FileRecord& record) {
    if (record.end_of_data) return -1;
    if (record.next == record.count && !Refill(record)) return -1;
    const char b = record.buffer[record.next];
    // The first 1Ah of a disk file ends its data; it stays the next byte.
    if (b == kEndOfData && !record.character_device) {
      record.end_of_data = true;
      return -1;
    }
    ++record.next;
    return static_cast<unsigned char>(b);
  }
  void PutBack(FileRecord& record) { --record.next; }
  bool Refill(FileRecord& record);
  void GatherLine(FileRecord& record, std::string& line);

  // The byte step, for one byte and for a whole text.
  void PutByte(FileRecord& record, char b) {
    if (b == kEndOfData && record.character_device) return;  // dropped
    if (record.count == record.buffer_size()) WriteOut(record);
    record.buffer[record.count++] = b;
  }
  void PutBytes(FileRecord& record, std::string_view bytes);
  void WriteOut(FileRecord& record);
  void Discard(FileRecord& record);

  platform::Platform& platform_;
  Console& console_;
  DeviceFiles devices_;
  std::list<FileRecord> records_;
  FileRecord* current_ = nullptr;
  std::string line_;  // the line being gathered
};

}  // namespace textio

#endif  // DROVALIN_TEXTIO_TEXT_FILES_H_
