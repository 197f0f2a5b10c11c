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

// The bytes that end the plain run of a line: a CR, a 00h and, in a disk
// file or a device name's record, the 1Ah that ends the data.
constexpr core::ByteSet kLineBytesOfDiskFile{'\r', '\0', kEndOfData};
constexpr core::ByteSet kLineBytesOfDevice{'\r', '\0'};

}  // namespace

bool LineReader::Refill(FileRecord& record) {
  std::size_t got = 0;
  platform::Condition c;
  if (record.reads_in_place) {
    c = platform_.ReadInPlace(record.handle, &record.in, &got);
  } else {
    c = platform_.Read(record.handle, record.buffer.data(),
                       record.buffer_size(), &got);
  }
  RaiseIfRefused(Operation::kReadBlock, record.target(), c);
  record.next = 0;
  record.count = got;
  if (got == 0) record.end_of_data = true;
  return got != 0;
}

// The line's bytes and its CR LF all in sight, no 00h or 1Ah among them, no
// LF right before the CR, short enough for a string. Anything else, and a
// line that runs past what the host holds, goes the character-by-character
// way, which stays the reference for every line.
bool LineReader::ReadPlainLine(FileRecord& record, std::string& variable) {
  if (record.end_of_data) return false;
  const char* from = record.in + record.next;
  const std::size_t held = record.count - record.next;
  // The line ends are the first bytes below 1Bh in most lines; the bytes
  // that need a look are all among those.
  std::size_t end = core::FindFirstAtOrBelow(from, held, kEndOfData);
  if (end < held && from[end] != '\r') {
    end += core::FindFirstOf(from + end, held - end, kLineBytesOfDiskFile);
    if (end > 0 && end < held && from[end - 1] == '\n') return false;
  }
  if (end + 1 >= held || from[end] != '\r' || from[end + 1] != '\n' ||
      end > static_cast<std::size_t>(core::kMaxStringLength)) {
    return false;
  }
  // The variable's storage is reused: most lines fit in it.
  const std::size_t kept = std::min(end, variable.size());
  std::memcpy(variable.data(), from, kept);
  if (end <= kept) {
    variable.resize(end);
  } else {
    variable.append(from + kept, end - kept);
  }
  record.next += end + 2;
  return true;
}

void LineReader::GatherLine(FileRecord& record, std::string& line) {
  const bool stops_at_1a = record.kind != FileKind::kHostDevice;
  const core::ByteSet& stops =
      stops_at_1a ? kLineBytesOfDiskFile : kLineBytesOfDevice;
  int previous = -1;  // the character taken last in this line
  for (;;) {
    if (record.end_of_data) return;
    if (record.next == record.count && !Refill(record)) return;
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
    if (record.kind != FileKind::kNamedDevice) {
      const int after = Take(record);
      if (after >= 0 && after != '\n') PutBack(record);
    }
    return;
  }
}

}  // namespace textio
