/*
 * Answers the program's file calls from the host's look-ups, with invented handles where the real
 * run would write or use a device. Open, Create and OpenDevice make a placeholder and, for
 * writing, a record in files_ under the same name; Write finds that record through the handle and
 * counts bytes against its room. Handles that are no placeholder, such as a disk file opened for
 * reading, pass to the inner platform. Close drops the placeholder but keeps the record, so
 * Written can still report it.
 */
#include "check/overlay_platform.h"

#include <algorithm>

namespace check {

using platform::Access;
using platform::Condition;
using platform::EntryKind;
using platform::Handle;

namespace {

bool IsCharacterDevice(EntryKind kind) {
  return kind == EntryKind::kDevice || kind == EntryKind::kTerminal ||
         kind == EntryKind::kNullDevice;
}

}  // namespace

const OverlayFile* OverlayPlatform::Written(const std::string& name) const {
  const auto it = files_.find(name);
  return it == files_.end() ? nullptr : &it->second;
}

// Handles count up and are not reused, so a closed one cannot come to mean another file.
Handle OverlayPlatform::NewPlaceholder(Placeholder placeholder) {
  const Handle handle = next_++;
  placeholders_[handle] = std::move(placeholder);
  return handle;
}

OverlayPlatform::Placeholder* OverlayPlatform::Find(Handle handle) {
  const auto it = placeholders_.find(handle);
  return it == placeholders_.end() ? nullptr : &it->second;
}

void OverlayPlatform::AddDiskFile(const std::string& full_name,
                                  const platform::HostEntry& entry,
                                  bool created, bool cut) {
  OverlayFile file;
  file.created = created;
  std::uint64_t free = entry.free_bytes;
  std::uint64_t limit = entry.size_limit_bytes;
  // A cut file gives its own bytes back: 100 free and a 30-byte file make 130. The min keeps the
  // sum below kNoLimit, which would read as no limit at all.
  if (cut && free != platform::kNoLimit && !created) {
    free += std::min(entry.size_bytes, platform::kNoLimit - 1 - free);
  }
  // Without a cut, what the file already holds counts against the limit, while size_bytes starts
  // at 0: a limit of 1024 with 1000 there leaves 24. A file over the limit leaves 0 instead of
  // wrapping round.
  if (!cut && limit != platform::kNoLimit) {
    limit -= std::min(limit, entry.size_bytes);
  }
  // The smaller bound stops the file first, and a tie is put down to the size limit. With neither
  // bound set, the record keeps kNoLimit and kEnough.
  if (limit <= free && limit != platform::kNoLimit) {
    file.room_bytes = limit;
    file.room = Room::kSizeLimit;
  } else if (free != platform::kNoLimit) {
    file.room_bytes = free;
    file.room = Room::kFreeSpace;
  }
  files_[full_name] = file;
}

Condition OverlayPlatform::Open(const std::string& full_name, Access access,
                                Handle* handle) {
  // The file this run has already created, opened again.
  if (access == Access::kWrite) {
    // The host does not have a file this run only pretended to create, so its look-up could not
    // answer for it. The record is used again with its count as it stands, until a write of zero
    // bytes cuts it.
    const auto made = files_.find(full_name);
    if (made != files_.end() && made->second.created) {
      *handle = NewPlaceholder({full_name, EntryKind::kFile, false, {}});
      return Condition::kOk;
    }
  }
  const platform::HostEntry entry = host_.LookUp(full_name);
  const Condition answer = access == Access::kRead ? entry.read : entry.write;
  if (answer != Condition::kOk) return answer;
  if (entry.kind == EntryKind::kFile && access == Access::kRead) {
    // The one case here that really opens something: the handle is the inner platform's, so later
    // reads and the close go there too.
    return inner().Open(full_name, access, handle);
  }
  // Never opened: a device could wait, answer or change, a FIFO could wait
  // for its other end or lose the bytes another reader expects, and a
  // descriptor the program holds is read where it stands, which a dry run
  // must not move, and written where it writes, never cut.
  if (access == Access::kWrite) {
    if (entry.kind == EntryKind::kFile) {
      AddDiskFile(full_name, entry, false, true);
    } else if (entry.kind == EntryKind::kDescriptor &&
               entry.held == EntryKind::kFile) {
      AddDiskFile(full_name, entry, false, false);
    } else {
      // A device record has no bound on its room, and the flag keeps Write from taking zero bytes
      // as a cut.
      files_[full_name] = OverlayFile{};
      files_[full_name].device = true;
    }
  }
  // A descriptor stands for what it holds, so GetDeviceInfo later answers by the held kind.
  const EntryKind kind =
      entry.kind == EntryKind::kDescriptor ? entry.held : entry.kind;
  *handle = NewPlaceholder({full_name, kind, true, entry.identity});
  return Condition::kOk;
}

Condition OverlayPlatform::Create(const std::string& full_name,
                                  Handle* handle) {
  const platform::HostEntry entry = host_.LookUp(full_name);
  if (entry.create != Condition::kOk) return entry.create;
  // Only a missing name counts as created; an existing file is cut, and its size is added to the
  // free space.
  AddDiskFile(full_name, entry, entry.kind == EntryKind::kMissing, true);
  *handle = NewPlaceholder({full_name, EntryKind::kFile, false, {}});
  return Condition::kOk;
}

Condition OverlayPlatform::Close(Handle handle) {
  if (placeholders_.erase(handle) != 0) return Condition::kOk;
  return inner().Close(handle);
}

Condition OverlayPlatform::Read(Handle handle, char* data,
                                std::size_t size_bytes, std::size_t* got) {
  if (Find(handle) != nullptr) {
    *got = 0;  // what a device would deliver cannot be foreseen
    return Condition::kOk;
  }
  return inner().Read(handle, data, size_bytes, got);
}

Condition OverlayPlatform::Write(Handle handle, const char* data,
                                 std::size_t size_bytes, std::size_t* written) {
  *written = size_bytes;
  if (handle == platform::kStdOut) {
    console_.Add(data, size_bytes);
    return Condition::kOk;
  }
  Placeholder* placeholder = Find(handle);
  if (placeholder == nullptr)
    return inner().Write(handle, data, size_bytes, written);
  OverlayFile& file = files_[placeholder->name];
  // A write of zero bytes cuts the file; nothing is written before it.
  if (size_bytes == 0 && !file.device) {
    file.size_bytes = 0;
    return Condition::kOk;
  }
  // As a full disk answers: the bytes that fit, and no failure.
  const std::uint64_t left =
      file.room_bytes - std::min(file.room_bytes, file.size_bytes);
  // With 1024 bytes of room and 1020 held, a write of 10 reports 4 and marks the file full. The
  // caller learns of it only from the short count.
  if (size_bytes > left) {
    *written = static_cast<std::size_t>(left);
    file.full = true;
  }
  file.size_bytes += *written;
  return Condition::kOk;
}

platform::DeviceInfo OverlayPlatform::GetDeviceInfo(Handle handle) {
  // The console is the counted stream, and standard input no console.
  if (handle == platform::kStdIn || handle == platform::kStdOut) return {};
  if (const Placeholder* placeholder = Find(handle)) {
    const bool terminal = placeholder->kind == EntryKind::kTerminal;
    return {IsCharacterDevice(placeholder->kind), terminal, terminal, false};
  }
  return inner().GetDeviceInfo(handle);
}

Condition OverlayPlatform::SetRawMode(Handle handle) {
  if (Find(handle) != nullptr) return Condition::kOk;
  return inner().SetRawMode(handle);
}

Condition OverlayPlatform::IdentifyHandle(Handle handle,
                                          platform::FileIdentity* identity) {
  const Placeholder* placeholder = Find(handle);
  if (placeholder == nullptr) return inner().IdentifyHandle(handle, identity);
  // Placeholders from Create, or for a created file opened again, carry no identity, so the caller
  // gets an error and not a blank one.
  if (!placeholder->identified) return Condition::kUnknownReason;
  *identity = placeholder->identity;
  return Condition::kOk;
}

Condition OverlayPlatform::OpenDevice(platform::DeviceUnit unit, Access access,
                                      Handle* handle) {
  const platform::HostEntry entry = host_.LookUpDevice(unit);
  const Condition answer = access == Access::kRead ? entry.read : entry.write;
  if (answer != Condition::kOk) return answer;
  if (access == Access::kWrite) {
    files_[entry.host_name] = OverlayFile{};
    files_[entry.host_name].device = true;
  }
  *handle = NewPlaceholder({entry.host_name, entry.kind, true, entry.identity});
  return Condition::kOk;
}

Condition OverlayPlatform::SetUpSerialPort(
    Handle handle, const platform::SerialSettings& settings) {
  if (Find(handle) != nullptr) return Condition::kOk;
  return inner().SetUpSerialPort(handle, settings);
}

}  // namespace check
