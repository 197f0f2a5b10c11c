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

#include "core/run_observer.h"
#include "core/string_variable.h"
#include "platform/platform.h"
#include "textio/console/console.h"
#include "textio/files/block_writer.h"
#include "textio/files/file_record.h"
#include "textio/files/line_reader.h"
#include "textio/files/line_run.h"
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

  // Told of the bytes read and written, each line a statement takes or
  // gives, and each write-out; nullptr: none. Every road reports, so an
  // observer changes nothing the program does.
  void SetObserver(core::RunObserver* observer) {
    observer_ = observer;
    reader_.SetObserver(observer);
    writer_.SetObserver(observer);
  }

  void Open(const std::string& name, int file_number, FileMode mode);

  // -1 when no data is left to read in the file, 0 otherwise.
  int EndOfFile(int file_number) {
    // A disk file read in place with its next byte in sight, not 1Ah.
    if (const FileRecord* record = Find(file_number);
        record != nullptr && record->reads_in_place && !record->end_of_data &&
        record->next < record->count &&
        record->in[record->next] != kEndOfData) {
      return 0;
    }
    return EndOfFileByTaking(file_number);
  }

  // A read statement is SelectForReading then ReadLine; a write statement
  // SelectForWriting then WriteLine. WriteLine with no file selected writes
  // a console line. The common statements of a run are all here, so that
  // they are built into the procedures that make them.
  void SelectForReading(int file_number) {
    FileRecord* record = Find(file_number);
    if (record == nullptr || record->mode == FileMode::kOutput)
      RefuseSelection(file_number, FileMode::kInput);
    current_ = record;
  }
  void ReadLine(std::string& variable);
  // A line read in place is lent to the variable where it lies.
  void ReadLine(core::StringVariable& variable) {
    if (observer_ != nullptr) [[unlikely]] {
      ReadLineObserved(variable);
      return;
    }
    ReadLineUnobserved(variable);
  }
  void SelectForWriting(int file_number) {
    FileRecord* record = Find(file_number);
    if (record == nullptr || record->mode == FileMode::kInput)
      RefuseSelection(file_number, FileMode::kOutput);
    current_ = record;
  }
  void WriteLine(std::string_view text) { WriteLine(text, /*plain=*/false); }
  // What the variable knows of its bytes spares the console a look.
  void WriteLine(const core::StringVariable& text) {
    WriteLine(text.view(), text.plain());
  }

  // A run of lines of file `in`, read in place, and put into file `out`'s
  // block (0: none) for a procedure that handles many lines at once
  // (line_run.h); `line` holds the line in hand. None while an observer
  // listens, so that it hears of every statement, and none for a file that
  // is not a disk file, or whose bytes the host does not hold in place.
  LineRun BeginLineRun(int in, int out, const core::StringVariable& line) {
    FileRecord* from = Find(in);
    if (observer_ != nullptr || from == nullptr ||
        from->mode != FileMode::kInput || !from->reads_in_place ||
        from->end_of_data) {
      return {};
    }
    FileRecord* to = nullptr;
    if (out != 0) {
      to = Find(out);
      if (to == nullptr || to->mode != FileMode::kOutput ||
          to->kind != FileKind::kDiskFile) {
        return {};
      }
    }
    return {*from, to, writer_, console_, line};
  }

  // Closes one file; a number under which nothing is open is skipped.
  void Close(int file_number);
  // Closes every open file (a close with count 0).
  void CloseAll();

  // A failed statement leaves no file selected.
  void DropCurrentFile() { current_ = nullptr; }

  bool IsOpen(int file_number) const { return Find(file_number) != nullptr; }
  // Where the reader of a file open for reading stands among its bytes; 0
  // for any other number.
  std::uint64_t Offset(int file_number) const {
    const FileRecord* record = Find(file_number);
    return record != nullptr && record->mode == FileMode::kInput
               ? LineReader::Offset(*record)
               : 0;
  }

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
  // The failure of a selection for `mode`.
  [[noreturn, gnu::noinline]] void RefuseSelection(int file_number,
                                                   FileMode mode) const;

  void ReadLineUnobserved(core::StringVariable& variable) {
    if (FileRecord* record = current_;
        record != nullptr && record->reads_in_place) {
      if (const PlainLine line = LineReader::FindPlainLine(*record)) {
        // One borrower a record: another one keeps its line first.
        if (record->lent_to != &variable) KeepLentLine(*record);
        variable.Lend(record->in + record->next, line.size, line.plain,
                      &record->lent_to);
        LineReader::TakePlainLine(*record, line);
        current_ = nullptr;
        return;
      }
    }
    ReadLineByCharacters(variable);
  }
  void ReadLineUnobserved(std::string& variable);

  // plain: no byte of the text is below 1Bh.
  void WriteLine(std::string_view text, bool plain) {
    if (current_ == nullptr) {
      console_.WriteLine(text, plain);
      return;
    }
    if (observer_ != nullptr) [[unlikely]] {
      WriteLineObserved(text);
      return;
    }
    WriteLineToRecord(text);
  }
  void WriteLineToRecord(std::string_view text) {
    // A line that fits in a disk file's block goes in at once.
    if (writer_.PutLineInBlock(*current_, text)) {
      current_ = nullptr;
      return;
    }
    WriteLineByBytes(text);
  }

  // The same roads, told to the observer.
  template <typename Variable>
  [[gnu::noinline]] void ReadLineObserved(Variable& variable);
  [[gnu::noinline]] void WriteLineObserved(std::string_view text);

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
  template <typename Variable>
  [[gnu::noinline]] void ReadLineByCharacters(Variable& variable);
  [[gnu::noinline]] void WriteLineByBytes(std::string_view text);
  // Before the bytes a record lent to a variable change or go.
  static void KeepLentLine(FileRecord& record) {
    core::KeepLent(record.lent_to);
  }

  platform::Platform& platform_;
  Console& console_;
  NamedDevices devices_;
  LineReader reader_;
  BlockWriter writer_;
  OpenFiles records_;  // in the order they were opened
  std::array<FileRecord*, kMaxFileNumber + 1> by_number_{};
  FileRecord* current_ = nullptr;
  std::string line_;                               // the line being gathered
  core::LineEnd line_end_ = core::LineEnd::kNone;  // of the line gathered
  core::RunObserver* observer_ = nullptr;
};

}  // namespace textio

#endif  // DROVALIN_TEXTIO_FILES_TEXT_FILES_H_
