#include "textio/text_files.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

#include "core/runtime_error.h"
#include "textio/byte_scan.h"
#include "textio/device_names.h"
#include "textio/failures.h"
#include "textio/full_name.h"

namespace textio {

using platform::Condition;

namespace {

constexpr int kMinFileNumber = 1;
constexpr int kMaxFileNumber = 255;

// A string holds at most 32,767 bytes. A line is gathered in pieces of 255
// bytes, each joined onto the line as it fills: the join that passes the
// limit fails, so gathering fails on the byte that completes the 129th piece,
// and the last, partial piece is checked when the line is assigned.
constexpr std::size_t kMaxString = 32767;
constexpr std::size_t kPiece = 255;
constexpr std::size_t kGatherLimit = (kMaxString / kPiece + 1) * kPiece;

bool ValidNumber(int n) { return n >= kMinFileNumber && n <= kMaxFileNumber; }

Target TargetOf(const FileRecord& record) {
  return record.character_device || record.is_device_name()
             ? Target::kCharacterDevice
             : Target::kDiskFile;
}

// The bytes that end the plain run of a line: a CR, a 00h and, in a disk
// file, the 1Ah that ends the data.
constexpr ByteSet kLineBytesOfDiskFile{'\r', '\0', kEndOfData};
constexpr ByteSet kLineBytesOfDevice{'\r', '\0'};

}  // namespace

FileRecord* TextFiles::Find(int file_number) const {
  for (const FileRecord& record : records_) {
    if (record.number == file_number) return const_cast<FileRecord*>(&record);
  }
  return nullptr;
}

void TextFiles::Remove(FileRecord* record) {
  if (current_ == record) current_ = nullptr;
  records_.remove_if([record](const FileRecord& r) { return &r == record; });
}

// Closes the handle and takes the record off the list, the number free again.
void TextFiles::Discard(FileRecord& record) {
  platform_.Close(record.handle);
  Remove(&record);
}

void TextFiles::Open(const std::string& name, int file_number, FileMode mode) {
  current_ = nullptr;
  // 1. An empty name.
  if (name.empty()) throw core::RuntimeError(core::kBadFileNameOrNumber);
  try {
    OpenRecord(name, file_number, mode);
  } catch (const std::bad_alloc&) {
    throw core::RuntimeError(core::kOutOfMemory);
  }
  // 6.
  current_ = nullptr;
}

void TextFiles::OpenRecord(const std::string& name, int file_number,
                           FileMode mode) {
  // 2. A device name goes to its device; any other name becomes its fully
  // qualified name, with no wildcard in its last component.
  FileRecord record;
  record.device_code = DeviceCodeOf(name);
  if (!record.is_device_name()) {
    record.full_name = FullName(platform_, name);
    if (HasWildcardInLastComponent(record.full_name)) {
      throw core::RuntimeError(core::kBadFileName);
    }
  }
  // 3, 4. The file number.
  if (!ValidNumber(file_number))
    throw core::RuntimeError(core::kBadFileNameOrNumber);
  if (Find(file_number) != nullptr)
    throw core::RuntimeError(core::kFileAlreadyOpen);
  // 5. The opening.
  record.number = file_number;
  record.mode = mode;
  record.buffer.resize(kBlockSize);
  if (record.is_device_name()) {
    devices_.Open(record, name, records_);
    Enlist(record);
  } else if (mode == FileMode::kInput) {
    OpenForReading(record);
  } else {
    OpenForWriting(record);
  }
}

// Puts an opened record on the list; with no memory for it the handle is
// closed again.
void TextFiles::Enlist(FileRecord& record) {
  try {
    records_.push_back(std::move(record));
  } catch (const std::bad_alloc&) {
    platform_.Close(record.handle);
    throw core::RuntimeError(core::kOutOfMemory);
  }
}

void TextFiles::OpenForReading(FileRecord& record) {
  // 1. The existing file, read-only; nothing is created for reading.
  const Condition c =
      platform_.Open(record.full_name, platform::Access::kRead, &record.handle);
  RaiseIfRefused(Operation::kOpenForReading, Target::kDiskFile, c);
  // 3. A name the host resolves to a character device.
  const platform::DeviceInfo info = platform_.GetDeviceInfo(record.handle);
  if (info.character_device) SetUpCharacterDevice(record, info);
  // 2. On the list.
  Identify(record);
  Enlist(record);
}

void TextFiles::OpenForWriting(FileRecord& record) {
  // 2. Same-file check against every open file, whatever its mode: the same
  // name, or another name of the same host file (a link, another spelling).
  for (const FileRecord& open : records_) {
    if (open.device_code == 0 && open.full_name == record.full_name) {
      throw core::RuntimeError(core::kFileAlreadyOpen);
    }
  }
  if (SameHostFileOpen(record.full_name))
    throw core::RuntimeError(core::kFileAlreadyOpen);
  // 3. The existing file, write-only.
  Condition c = platform_.Open(record.full_name, platform::Access::kWrite,
                               &record.handle);
  // 4. Not there: create it, close it, open it again.
  if (c == Condition::kFileNotFound) {
    platform::Handle created = -1;
    RaiseIfRefused(Operation::kCreate, Target::kDiskFile,
                   platform_.Create(record.full_name, &created));
    platform_.Close(created);
    c = platform_.Open(record.full_name, platform::Access::kWrite,
                       &record.handle);
  }
  // 5. Any other refusal.
  RaiseIfRefused(Operation::kOpenForWriting, Target::kDiskFile, c);
  // 6. The record; a character device is set up as one.
  const platform::DeviceInfo info = platform_.GetDeviceInfo(record.handle);
  if (info.character_device) {
    SetUpCharacterDevice(record, info);
  } else {
    // 7. The old contents are cut at the first write-out.
    record.truncation_pending = true;
  }
  // 8. The buffer is empty.
  record.count = 0;
  Identify(record);
  Enlist(record);
}

// Keeps which host file an open disk file is, for the same-file check.
void TextFiles::Identify(FileRecord& record) {
  platform::FileIdentity id;
  if (record.character_device ||
      platform_.IdentifyHandle(record.handle, &id) != Condition::kOk ||
      id.character_device) {
    return;
  }
  record.identity = id;
}

bool TextFiles::SameHostFileOpen(const std::string& full_name) {
  platform::FileIdentity id;
  if (platform_.Identify(full_name, &id) != Condition::kOk ||
      id.character_device) {
    return false;
  }
  for (const FileRecord& open : records_) {
    if (open.identity && open.identity->device == id.device &&
        open.identity->inode == id.inode) {
      return true;
    }
  }
  return false;
}

// A name the host resolves to a character device: raw mode, one byte at a
// time.
void TextFiles::SetUpCharacterDevice(FileRecord& record,
                                     platform::DeviceInfo info) {
  const Condition c = platform_.SetRawMode(record.handle);
  if (c != Condition::kOk) {
    platform_.Close(record.handle);
    throw core::RuntimeError(
        FailureNumber(Operation::kRawMode, Target::kCharacterDevice, c));
  }
  record.character_device = true;
  record.console_output = info.console_output;
  record.buffer.assign(kDeviceBlockSize, 0);
}

bool TextFiles::Refill(FileRecord& record) {
  std::size_t got = 0;
  const Condition c = platform_.Read(record.handle, record.buffer.data(),
                                     record.buffer_size(), &got);
  RaiseIfRefused(Operation::kReadBlock, TargetOf(record), c);
  record.next = 0;
  record.count = got;
  if (got == 0) record.end_of_data = true;
  return got != 0;
}

int TextFiles::EndOfFile(int file_number) {
  FileRecord* record = ValidNumber(file_number) ? Find(file_number) : nullptr;
  if (record == nullptr) throw core::RuntimeError(core::kBadFileNameOrNumber);
  if (record->mode == FileMode::kOutput)
    throw core::RuntimeError(core::kBadFileMode);
  if (record->is_device_name()) devices_.CheckEndOfFile(*record);
  if (record->end_of_data) return -1;
  if (Take(*record) < 0) return -1;
  PutBack(*record);
  return 0;
}

FileRecord& TextFiles::Select(int file_number) {
  FileRecord* record = ValidNumber(file_number) ? Find(file_number) : nullptr;
  if (record == nullptr) throw core::RuntimeError(core::kBadFileNameOrNumber);
  return *record;
}

void TextFiles::SelectForReading(int file_number) {
  FileRecord& record = Select(file_number);
  if (record.mode == FileMode::kOutput)
    throw core::RuntimeError(core::kInputPastEndOfFile);
  current_ = &record;
}

void TextFiles::SelectForWriting(int file_number) {
  FileRecord& record = Select(file_number);
  if (record.mode == FileMode::kInput)
    throw core::RuntimeError(core::kBadFileMode);
  current_ = &record;
}

void TextFiles::ReadLine(std::string& variable) {
  // The program always selects a file before it reads; with none selected
  // there is nothing to read.
  if (current_ == nullptr) throw core::RuntimeError(core::kInputPastEndOfFile);
  FileRecord& record = *current_;
  // 1. A line needs one character at least.
  if (Take(record) < 0) throw core::RuntimeError(core::kInputPastEndOfFile);
  PutBack(record);
  // 2. The characters of the line, gathered apart so that a failure leaves
  // the variable as it was.
  line_.clear();
  GatherLine(record, line_);
  // 3. Assignment: the last piece is joined here. The variable's old storage
  // gathers the next line.
  if (line_.size() > kMaxString)
    throw core::RuntimeError(core::kOutOfStringSpace);
  variable.swap(line_);
  // 4.
  current_ = nullptr;
}

// Takes the characters of one line: a CR ends it unless the character taken
// just before it in this line was a LF; 00h is dropped; the end of the data
// ends the line too. Plain bytes are taken a buffer run at a time.
void TextFiles::GatherLine(FileRecord& record, std::string& line) {
  const bool disk = !record.character_device;
  const ByteSet& stops = disk ? kLineBytesOfDiskFile : kLineBytesOfDevice;
  int previous = -1;  // the character taken last in this line
  for (;;) {
    if (record.end_of_data) return;
    if (record.next == record.count && !Refill(record)) return;
    const char* data = record.buffer.data();
    const std::size_t from = record.next;
    const std::size_t stop =
        from + FindFirstOf(data + from, record.count - from, stops);
    if (stop > from) {
      const std::size_t room = kGatherLimit - line.size();
      if (stop - from >= room) {
        record.next = from + room;
        throw core::RuntimeError(core::kOutOfStringSpace);
      }
      line.append(data + from, stop - from);
      previous = static_cast<unsigned char>(data[stop - 1]);
      record.next = stop;
    }
    if (stop == record.count) continue;
    if (data[stop] == kEndOfData && disk) {  // not taken: it ends the data
      record.end_of_data = true;
      return;
    }
    record.next = stop + 1;
    if (data[stop] == '\0') {
      previous = 0;
      continue;
    }
    // A CR.
    if (previous == '\n') {
      line.push_back('\r');
      if (line.size() == kGatherLimit)
        throw core::RuntimeError(core::kOutOfStringSpace);
      previous = '\r';
      continue;
    }
    // It ends the line; a following LF belongs to it.
    if (!record.is_device_name()) {
      const int after = Take(record);
      if (after >= 0 && after != '\n') PutBack(record);
    }
    return;
  }
}

void TextFiles::WriteLine(std::string_view text) {
  if (current_ == nullptr) {
    console_.WriteLine(text);
    return;
  }
  FileRecord& record = *current_;
  if (record.is_device_name()) {
    devices_.WriteLine(record, text);
    current_ = nullptr;
    return;
  }
  // 1. Width check: files through the file services have no width limit.
  // 2. The text, byte by byte; 3. the end of line.
  PutBytes(record, text);
  PutByte(record, '\r');
  PutByte(record, '\n');
  // 4. A character device has the statement's bytes delivered by its end.
  if (record.character_device) WriteOut(record);
  current_ = nullptr;
}

// The byte step over a whole text: the buffer is written out whenever a
// further byte arrives while it is full.
void TextFiles::PutBytes(FileRecord& record, std::string_view bytes) {
  if (record.character_device) {
    for (const char b : bytes) PutByte(record, b);
    return;
  }
  while (!bytes.empty()) {
    if (record.count == record.buffer_size()) WriteOut(record);
    const std::size_t n =
        std::min(record.buffer_size() - record.count, bytes.size());
    std::memcpy(record.buffer.data() + record.count, bytes.data(), n);
    record.count += n;
    bytes.remove_prefix(n);
  }
}

void TextFiles::WriteOut(FileRecord& record) {
  const Target target = TargetOf(record);
  // 1. The pending cut, by a write of zero bytes.
  if (record.truncation_pending) {
    record.truncation_pending = false;
    std::size_t none = 0;
    RaiseIfRefused(
        Operation::kWriteBlock, target,
        platform_.Write(record.handle, record.buffer.data(), 0, &none));
  }
  // 2. The bytes waiting.
  const std::size_t size = record.count;
  record.count = 0;
  if (size == 0) return;
  // 3, 4. One call; a refused block is lost.
  std::size_t written = 0;
  RaiseIfRefused(
      Operation::kWriteBlock, target,
      platform_.Write(record.handle, record.buffer.data(), size, &written));
  // 5. A short write closes the file.
  if (written < size) {
    if (record.character_device && record.console_output &&
        written + 1 == size) {
      return;
    }
    const int number =
        record.character_device ? core::kDeviceIoError : core::kDiskFull;
    Discard(record);
    throw core::RuntimeError(number);
  }
}

void TextFiles::Close(int file_number) {
  current_ = nullptr;
  FileRecord* record = ValidNumber(file_number) ? Find(file_number) : nullptr;
  if (record == nullptr) return;
  // A failure still closes the file before it is raised.
  std::optional<core::RuntimeError> failure;
  const Target target = TargetOf(*record);
  if (record->mode == FileMode::kOutput && !record->character_device &&
      !record->is_device_name()) {
    try {
      WriteOut(*record);
    } catch (const core::RuntimeError& e) {
      failure = e;
    }
  }
  if (FileRecord* still_open = Find(file_number)) {
    const Condition c = platform_.Close(still_open->handle);
    Remove(still_open);
    if (!failure && c != Condition::kOk) {
      failure = core::RuntimeError(FailureNumber(Operation::kClose, target, c));
    }
  }
  current_ = nullptr;
  if (failure) throw *failure;
}

void TextFiles::CloseAll() {
  std::optional<core::RuntimeError> failure;
  while (!records_.empty()) {
    try {
      Close(records_.front().number);
    } catch (const core::RuntimeError& e) {
      if (!failure) failure = e;
    }
  }
  if (failure) throw *failure;
}

}  // namespace textio
