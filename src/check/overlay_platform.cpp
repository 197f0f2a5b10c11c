#include "check/overlay_platform.h"

namespace check {

using platform::Access;
using platform::Condition;
using platform::Handle;

void WrittenBytes::Add(const char* data, std::size_t size) {
  bytes += size;
  for (std::size_t i = 0; i < size; ++i) {
    if (after_cr && data[i] == '\n') ++lines;
    after_cr = data[i] == '\r';
  }
}

const OverlayFile* OverlayPlatform::Written(const std::string& name) const {
  const auto it = files_.find(name);
  return it == files_.end() ? nullptr : &it->second;
}

Handle OverlayPlatform::NewStand(Stand stand) {
  const Handle handle = next_++;
  stands_[handle] = std::move(stand);
  return handle;
}

OverlayPlatform::Stand* OverlayPlatform::Find(Handle handle) {
  const auto it = stands_.find(handle);
  return it == stands_.end() ? nullptr : &it->second;
}

Condition OverlayPlatform::Open(const std::string& full_name, Access access,
                                Handle* handle) {
  // The file this run has already created, opened again.
  if (access == Access::kWrite) {
    const auto made = files_.find(full_name);
    if (made != files_.end() && made->second.created) {
      *handle = NewStand({full_name, false, false, ""});
      return Condition::kOk;
    }
  }
  const HostEntry entry = view_.Look(full_name);
  // A descriptor the program holds is never opened again, nor read where
  // it stands: its file is read from there on through a stand.
  if (entry.descriptor >= 0 && entry.kind != EntryKind::kMissing) {
    if (const Condition c = view_.DescriptorRefusal(entry, access);
        c != Condition::kOk) {
      return c;
    }
    if (entry.kind == EntryKind::kFile && access == Access::kRead) {
      const HostEntry& kept = descriptors_[full_name] = entry;
      Stand stand{full_name, false, false, entry.host_path};
      stand.descriptor = &kept;
      *handle = NewStand(stand);
      return Condition::kOk;
    }
  }
  switch (entry.kind) {
    case EntryKind::kMissing:
      return entry.condition;
    case EntryKind::kFolder:
      return Condition::kAccessDenied;
    case EntryKind::kFile:
      if (access == Access::kRead) {
        return inner().Open(full_name, access, handle);
      }
      if (const Condition c = view_.WriteRefusal(entry); c != Condition::kOk) {
        return c;
      }
      files_[full_name] = OverlayFile{};
      *handle = NewStand({full_name, false, false, entry.host_path});
      return Condition::kOk;
    case EntryKind::kCharacterDevice:
    case EntryKind::kOther:
      // Never opened: a device could wait, answer or change, a FIFO could
      // wait for its other end or lose the bytes another reader expects.
      if (access == Access::kWrite) {
        files_[full_name] = OverlayFile{false, true, {}};
      }
      *handle = NewStand({full_name, entry.kind == EntryKind::kCharacterDevice,
                          entry.terminal, entry.host_path});
      return Condition::kOk;
  }
  return Condition::kUnknownReason;
}

Condition OverlayPlatform::Create(const std::string& full_name,
                                  Handle* handle) {
  const HostEntry entry = view_.Look(full_name);
  if (entry.host_path.empty()) {
    return entry.condition == Condition::kOk ? Condition::kPathNotFound
                                             : entry.condition;
  }
  if (const Condition c = view_.CreateRefusal(entry); c != Condition::kOk) {
    return c;
  }
  files_[full_name] = OverlayFile{entry.kind == EntryKind::kMissing, false, {}};
  *handle = NewStand({full_name, false, false, ""});
  return Condition::kOk;
}

Condition OverlayPlatform::Close(Handle handle) {
  if (stands_.erase(handle) != 0) return Condition::kOk;
  return inner().Close(handle);
}

Condition OverlayPlatform::Read(Handle handle, char* data,
                                std::size_t size_bytes, std::size_t* got) {
  if (Stand* stand = Find(handle)) {
    *got = 0;  // what a device would deliver cannot be foreseen
    if (stand->descriptor == nullptr) return Condition::kOk;
    const Condition c = view_.ReadDescriptorAt(
        *stand->descriptor, stand->descriptor->position + stand->read, data,
        size_bytes, got);
    stand->read += *got;
    return c;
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
  if (Stand* stand = Find(handle)) {
    OverlayFile& file = files_[stand->name];
    // A write of zero bytes cuts the file; nothing is written before it.
    if (size_bytes == 0 && !file.device) file.written = WrittenBytes{};
    file.written.Add(data, size_bytes);
    return Condition::kOk;
  }
  return inner().Write(handle, data, size_bytes, written);
}

platform::DeviceInfo OverlayPlatform::GetDeviceInfo(Handle handle) {
  // The console is the counted stream, and standard input no console.
  if (handle == platform::kStdIn || handle == platform::kStdOut) return {};
  if (const Stand* stand = Find(handle)) {
    return {stand->character_device, stand->terminal, stand->terminal};
  }
  return inner().GetDeviceInfo(handle);
}

Condition OverlayPlatform::SetRawMode(Handle handle) {
  if (Find(handle) != nullptr) return Condition::kOk;
  return inner().SetRawMode(handle);
}

Condition OverlayPlatform::IdentifyHandle(Handle handle,
                                          platform::FileIdentity* identity) {
  const Stand* stand = Find(handle);
  if (stand == nullptr) return inner().IdentifyHandle(handle, identity);
  return view_.Identify(stand->host_path, identity);
}

Condition OverlayPlatform::OpenDevice(platform::DeviceUnit unit, Access access,
                                      Handle* handle) {
  std::string node;
  if (const Condition c = view_.LookDevice(unit, &node); c != Condition::kOk) {
    return c;
  }
  if (access == Access::kWrite) files_[node] = OverlayFile{false, true, {}};
  *handle = NewStand({node, true, unit == platform::DeviceUnit::kTerminal, ""});
  return Condition::kOk;
}

Condition OverlayPlatform::SetUpSerialPort(
    Handle handle, const platform::SerialSettings& settings) {
  if (Find(handle) != nullptr) return Condition::kOk;
  return inner().SetUpSerialPort(handle, settings);
}

}  // namespace check
