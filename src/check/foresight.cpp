/*
 * Sorts a name by what it reaches on the host, and from that decides whether a dry run can know
 * the data read from it or the fate of output sent to it. Both answers rest on ReachOf; only the
 * reading side makes an exception for descriptors.
 */
#include "check/foresight.h"

#include "textio/names/device_table.h"

namespace check {

using platform::EntryKind;

Reach ReachOf(const NameOnHost& name) {
  // A descriptor is classed by what it holds: one open on a FIFO counts as a pipe.
  const EntryKind kind = name.entry.kind == EntryKind::kDescriptor
                             ? name.entry.held
                             : name.entry.kind;
  if (name.device_code != textio::kFileName) {
    return kind == EntryKind::kTerminal ? Reach::kTerminal : Reach::kDevice;
  }
  switch (kind) {
    case EntryKind::kNullDevice:
      return Reach::kNullDevice;
    case EntryKind::kDevice:
      return Reach::kDevice;
    case EntryKind::kTerminal:
      return Reach::kTerminal;
    case EntryKind::kPipe:
      return Reach::kPipe;
    // A missing name counts as a disk file.
    case EntryKind::kMissing:
    case EntryKind::kFile:
    case EntryKind::kFolder:
    case EntryKind::kDescriptor:
      break;
  }
  return Reach::kDiskFile;
}

const char* ReachWords(Reach reach) {
  switch (reach) {
    case Reach::kDiskFile:
      return "a disk file";
    case Reach::kNullDevice:
      return "the null device";
    case Reach::kDevice:
      return "a device";
    case Reach::kTerminal:
      return "the terminal";
    case Reach::kPipe:
      return "a FIFO or socket";
  }
  return "";
}

// Narrower than Reach::kDiskFile: missing names, folders and descriptors open on a file are all
// excluded.
bool IsDiskFile(const NameOnHost& name) {
  return name.device_code == textio::kFileName &&
         name.entry.kind == EntryKind::kFile;
}

bool DataForeseeable(const NameOnHost& name) {
  // A descriptor is read where it stands, which a dry run must not move.
  if (name.entry.kind == EntryKind::kDescriptor) return false;
  const Reach reach = ReachOf(name);
  return reach == Reach::kDiskFile || reach == Reach::kNullDevice;
}

bool OutputForeseeable(const NameOnHost& name) {
  const Reach reach = ReachOf(name);
  return reach == Reach::kDiskFile || reach == Reach::kNullDevice;
}

}  // namespace check
