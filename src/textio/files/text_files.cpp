#include "textio/files/text_files.h"

#include <new>
#include <optional>

#include "core/runtime_error.h"
#include "core/strings.h"
#include "textio/console/screen.h"
#include "textio/files/failures.h"
#include "textio/names/device_table.h"
#include "textio/names/full_name.h"

namespace textio {

using platform::Condition;

void TextFiles::Remove(FileRecord* record) {
  if (current_ == record) current_ = nullptr;
  by_number_[static_cast<std::size_t>(record->number)] = nullptr;
  std::erase_if(records_, [record](const std::unique_ptr<FileRecord>& r) {
    return r.get() == record;
  });
}

// Closes the handle and takes the record off the list, the number free again.
void TextFiles::Discard(FileRecord& record) {
  KeepLentLine(record);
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
  record.device = FindDevice(name);
  if (record.device != nullptr) {
    record.kind = FileKind::kNamedDevice;
  } else {
    record.full_name = FullName(platform_, name);
    if (HasWildcardInLastComponent(record.full_name)) {
      throw core::RuntimeError(core::kBadFileName);
    }
  }
  // 3, 4. The file number.
  if (file_number < 1 || file_number > kMaxFileNumber)
    throw core::RuntimeError(core::kBadFileNameOrNumber);
  if (Find(file_number) != nullptr)
    throw core::RuntimeError(core::kFileAlreadyOpen);
  // 5. The opening.
  record.number = file_number;
  record.mode = mode;
  record.buffer.resize(kBlockSize);
  if (record.kind == FileKind::kNamedDevice) {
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
  FileRecord* open = nullptr;
  try {
    records_.push_back(std::make_unique<FileRecord>(std::move(record)));
    open = records_.back().get();
  } catch (const std::bad_alloc&) {
    platform_.Close(record.handle);
    throw core::RuntimeError(core::kOutOfMemory);
  }
  by_number_[static_cast<std::size_t>(open->number)] = open;
  open->in = open->buffer.data();
  open->out = open->buffer.data();
  open->out_room = open->buffer_size();
  if (open->kind != FileKind::kDiskFile) return;
  // A disk file's blocks stay in the host's memory where it offers that.
  if (open->mode == FileMode::kInput) {
    open->reads_in_place = platform_.ReadsInPlace(open->handle);
  } else {
    writer_.PlaceNextBlock(*open);
  }
}

void TextFiles::OpenForReading(FileRecord& record) {
  // 1. The existing file, read-only; nothing is created for reading.
  const Condition c =
      platform_.Open(record.full_name, platform::Access::kRead, &record.handle);
  RaiseIfRefused(Operation::kOpenForReading, Target::kDiskFile, c);
  // 3. A name the host resolves to a character device.
  const platform::DeviceInfo info = platform_.GetDeviceInfo(record.handle);
  if (info.character_device) SetUpHostDevice(record, info);
  // 2. On the list.
  Identify(record);
  Enlist(record);
}

void TextFiles::OpenForWriting(FileRecord& record) {
  // 2. Same-file check against every open file, whatever its mode: the same
  // name, or another name of the same host file (a link, another spelling).
  for (const auto& open : records_) {
    if (open->kind != FileKind::kNamedDevice &&
        open->full_name == record.full_name) {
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
    SetUpHostDevice(record, info);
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
  if (record.kind == FileKind::kHostDevice ||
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
  for (const auto& open : records_) {
    if (open->identity && open->identity->device == id.device &&
        open->identity->inode == id.inode) {
      return true;
    }
  }
  return false;
}

// A name the host resolves to a character device: raw mode, one byte at a
// time.
void TextFiles::SetUpHostDevice(FileRecord& record, platform::DeviceInfo info) {
  const Condition c = platform_.SetRawMode(record.handle);
  if (c != Condition::kOk) {
    platform_.Close(record.handle);
    throw core::RuntimeError(
        FailureNumber(Operation::kRawMode, Target::kCharacterDevice, c));
  }
  record.kind = FileKind::kHostDevice;
  record.console_output = info.console_output;
  record.on_screen = record.mode == FileMode::kOutput &&
                     info.display_terminal && console_.screen() != nullptr;
  record.buffer.assign(kDeviceBlockSize, 0);
}

int TextFiles::EndOfFileByTaking(int file_number) {
  FileRecord* record = Find(file_number);
  if (record == nullptr) throw core::RuntimeError(core::kBadFileNameOrNumber);
  if (record->mode == FileMode::kOutput)
    throw core::RuntimeError(core::kBadFileMode);
  if (record->kind == FileKind::kNamedDevice) {
    devices_.CheckEndOfFile(*record);
  }
  if (record->end_of_data) return -1;
  if (reader_.Take(*record) < 0) return -1;
  LineReader::PutBack(*record);
  return 0;
}

void TextFiles::RefuseSelection(int file_number, FileMode mode) const {
  const FileRecord* record = Find(file_number);
  if (record == nullptr) throw core::RuntimeError(core::kBadFileNameOrNumber);
  // The file is open for the other mode.
  throw core::RuntimeError(mode == FileMode::kInput ? core::kInputPastEndOfFile
                                                    : core::kBadFileMode);
}

void TextFiles::ReadLine(std::string& variable) {
  if (observer_ != nullptr) {
    ReadLineObserved(variable);
    return;
  }
  ReadLineUnobserved(variable);
}

void TextFiles::ReadLineUnobserved(std::string& variable) {
  if (FileRecord* record = current_;
      record != nullptr && record->reads_in_place) {
    if (const PlainLine line = LineReader::FindPlainLine(*record)) {
      LineReader::CopyPlainLine(*record, line, variable);
      current_ = nullptr;
      return;
    }
  }
  ReadLineByCharacters(variable);
}

namespace {

// The line gathered becomes the variable's; the variable's old storage
// gathers the next line.
void AssignGathered(std::string& variable, std::string& line) {
  variable.swap(line);
}
void AssignGathered(core::StringVariable& variable, std::string& line) {
  variable.Swap(line);
}

}  // namespace

template <typename Variable>
void TextFiles::ReadLineByCharacters(Variable& variable) {
  // The program always selects a file before it reads; with none selected
  // there is nothing to read.
  if (current_ == nullptr) throw core::RuntimeError(core::kInputPastEndOfFile);
  FileRecord& record = *current_;
  // 1. A line needs one character at least.
  if (reader_.Take(record) < 0) {
    throw core::RuntimeError(core::kInputPastEndOfFile);
  }
  LineReader::PutBack(record);
  // 2. The characters of the line, gathered apart so that a failure leaves
  // the variable as it was.
  line_.clear();
  line_end_ = core::LineEnd::kNone;
  line_end_ = reader_.GatherLine(record, line_);
  // 3. Assignment: the last piece is joined here.
  if (line_.size() > static_cast<std::size_t>(core::kMaxStringLength))
    throw core::RuntimeError(core::kOutOfStringSpace);
  AssignGathered(variable, line_);
  // 4.
  current_ = nullptr;
}

template void TextFiles::ReadLineByCharacters(std::string&);
template void TextFiles::ReadLineByCharacters(core::StringVariable&);

namespace {

std::string_view TextOf(const std::string& variable) { return variable; }
std::string_view TextOf(const core::StringVariable& variable) {
  return variable.view();
}

}  // namespace

// What the statement took, from the offsets before and after it; a read that
// fails is told with the bytes it took before the failure.
template <typename Variable>
void TextFiles::ReadLineObserved(Variable& variable) {
  FileRecord* record = current_;
  if (record == nullptr) {
    ReadLineUnobserved(variable);
    return;
  }
  core::LineTaken taken;
  taken.file_number = record->number;
  taken.begin = LineReader::Offset(*record);
  // A line taken at once ends with CR LF; one gathered says how it ended.
  line_end_ = core::LineEnd::kCrLf;
  try {
    ReadLineUnobserved(variable);
  } catch (const core::RuntimeError&) {
    // A line too long for a string may have been taken whole.
    taken.end = LineReader::Offset(*record);
    taken.line_end = line_end_;
    observer_->OnLineTaken(taken);
    throw;
  }
  taken.end = LineReader::Offset(*record);
  taken.text = TextOf(variable);
  taken.line_end = line_end_;
  taken.complete = true;
  observer_->OnLineTaken(taken);
}

template void TextFiles::ReadLineObserved(std::string&);
template void TextFiles::ReadLineObserved(core::StringVariable&);

// A disk file's line waits in its block, whose write-out is told apart; a
// device's has reached the host when the statement ends. For a device the
// offsets count the line and its CR LF as the statement gives them.
void TextFiles::WriteLineObserved(std::string_view text) {
  FileRecord& record = *current_;
  const bool disk_file = record.kind == FileKind::kDiskFile;
  const std::uint64_t begin = BlockWriter::Offset(record);
  WriteLineToRecord(text);
  if (disk_file) {
    observer_->OnLineGiven(record.number, begin, BlockWriter::Offset(record));
    return;
  }
  const std::size_t size = text.size() + 2;
  record.out_base += size;
  observer_->OnLineGiven(record.number, begin, begin + size);
  observer_->OnWriteOut({record.number, begin, size, size, false});
}

void TextFiles::WriteLineByBytes(std::string_view text) {
  FileRecord& record = *current_;
  if (record.on_screen) {
    WriteOnScreen(text);
    current_ = nullptr;
    return;
  }
  if (record.kind == FileKind::kNamedDevice) {
    devices_.WriteLine(record, text);
    current_ = nullptr;
    return;
  }
  // 1. Width check: files through the file services have no width limit.
  // 2. The text, byte by byte; 3. the end of line; 4. a character device
  // has the statement's bytes delivered by its end.
  if (record.kind == FileKind::kHostDevice) {
    writer_.WriteLineToDevice(record, text);
    current_ = nullptr;
    return;
  }
  writer_.PutBytes(record, text);
  writer_.PutByte(record, '\r');
  writer_.PutByte(record, '\n');
  current_ = nullptr;
}

// The screen's own terminal, named as a file or as CONS:, while the console
// lines are on the screen: on DOS both reached the one screen, so the file's
// lines go through the screen's byte step and share its cursor. The device
// drops 1Ah; CR LF, which moved the DOS console to the start of the next
// row, is one line end here.
void TextFiles::WriteOnScreen(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() + 1);
  for (const char b : text) {
    if (b == '\n' && !bytes.empty() && bytes.back() == '\r') continue;
    if (b != kEndOfData) bytes += b;
  }
  bytes += '\r';
  console_.screen()->Put(bytes);
}

void TextFiles::Close(int file_number) {
  current_ = nullptr;
  FileRecord* record = Find(file_number);
  if (record == nullptr) return;
  // A failure still closes the file before it is raised.
  std::optional<core::RuntimeError> failure;
  const Target target = record->target();
  if (record->mode == FileMode::kOutput &&
      record->kind == FileKind::kDiskFile) {
    try {
      writer_.WriteOut(*record);
    } catch (const core::RuntimeError& e) {
      failure = e;
    }
  }
  if (FileRecord* still_open = Find(file_number)) {
    KeepLentLine(*still_open);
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
      Close(records_.front()->number);
    } catch (const core::RuntimeError& e) {
      if (!failure) failure = e;
    }
  }
  if (failure) throw *failure;
}

}  // namespace textio
