#include "textio/files/line_reader.h"

#include <algorithm>
#include <cstring>

#include "core/byte_scan.h"
#include "core/runtime_error.h"
#include "core/strings.h"
#include "textio/files/failures.h"

namespace textio {

namespace {

// A string holds at most 32,767 bytes. A line is gathered in pieces of 255
// bytes, each joined onto the line as it fills: the join that passes the
// limit fails, so gathering fails on the byte that completes the 129th piece,
// and the last, partial piece is checked when the line is assigned.
constexpr std::size_t kPiece = 255;
constexpr std::size_t kGatherLimit =
    (static_cast<std::size_t>(core::kMaxStringLength) / kPiece + 1) * kPiece;

constexpr core::ByteSet kLineBytesOfDevice{'\r', '\0'};

}  // namespace

bool LineReader::Refill(FileRecord& record) {
  // A line lent from the bytes held is kept before they change.
  core::KeepLent(record.lent_to);
  std::size_t got = 0;
  platform::Condition c;
  if (record.reads_in_place) {
    c = platform_.ReadInPlace(record.handle, &record.in, &got);
  } else {
    c = platform_.Read(record.handle, record.buffer.data(),
                       record.buffer_size(), &got);
  }
  RaiseIfRefused(Operation::kReadBlock, record.target(), c);
  record.in_base += record.count;
  record.next = 0;
  record.count = got;
  if (got == 0) record.end_of_data = true;
  if (observer_ != nullptr) [[unlikely]] {
    if (got == 0) {
      observer_->OnEndOfData(record.number, record.in_base, false);
    } else {
      observer_->OnBytesRead(record.number, record.in_base,
                             std::string_view(record.in, got));
    }
  }
  return got != 0;
}

void LineReader::EndAtMark(FileRecord& record) {
  record.end_of_data = true;
  if (observer_ != nullptr) {
    observer_->OnEndOfData(record.number, Offset(record), true);
  }
}

void LineReader::CopyPlainLine(FileRecord& record, const PlainLine& line,
                               std::string& variable) {
  const char* from = record.in + record.next;
  const std::size_t end = line.size;
  // The variable's storage is reused: most lines fit in it.
  const std::size_t kept = std::min(end, variable.size());
  std::memcpy(variable.data(), from, kept);
  if (end <= kept) {
    variable.resize(end);
  } else {
    variable.append(from + kept, end - kept);
  }
  TakePlainLine(record, line);
}

core::LineEnd LineReader::GatherLine(FileRecord& record, std::string& line) {
  const bool stops_at_1a = record.kind != FileKind::kHostDevice;
  const core::ByteSet& stops =
      stops_at_1a ? kLineBytesOfDiskFile : kLineBytesOfDevice;
  int previous = -1;  // the character taken last in this line
  for (;;) {
    if (record.end_of_data) return core::LineEnd::kNone;
    if (record.next == record.count && !Refill(record)) {
      return core::LineEnd::kNone;
    }
    const char* data = record.in;
    const std::size_t from = record.next;
    const std::size_t stop =
        from + core::FindFirstOf(data + from, record.count - from, stops);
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
    if (data[stop] == kEndOfData &&
        stops_at_1a) {  // not taken: it ends the data
      EndAtMark(record);
      return core::LineEnd::kNone;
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
    if (record.kind == FileKind::kNamedDevice) return core::LineEnd::kCr;
    const int after = Take(record);
    if (after == '\n') return core::LineEnd::kCrLf;
    if (after >= 0) PutBack(record);
    return core::LineEnd::kCr;
  }
}

}  // namespace textio
