// The dry run's host: a decorator over the real platform that lets the
// program read disk files and nothing else. What each call would meet comes
// from the host's own look-up (HostInquiry::LookUp), so the dry run refuses
// exactly what the run would. A file the program would create, cut or
// write takes its bytes as the host would, within the room the host says
// it has, and keeps none of them; a device, a FIFO or a socket is never
// opened; the console is counted, not shown; the terminal is never touched.
// What became of the lines is the run's record (check/run_record.h).
#ifndef DROVALIN_CHECK_OVERLAY_PLATFORM_H_
#define DROVALIN_CHECK_OVERLAY_PLATFORM_H_

#include <cstdint>
#include <map>
#include <string>

#include "check/written_bytes.h"
#include "platform/forwarding_platform.h"
#include "platform/host_inquiry.h"
#include "platform/platform.h"

namespace check {

// What stops a disk file from taking more bytes.
enum class Room { kEnough, kSizeLimit, kFreeSpace };

// What the run would have done to one name it opened for writing.
struct OverlayFile {
  bool created = false;  // it is not there: the run would create it
  bool device = false;   // not a disk file: bytes would go to it as they come
  std::uint64_t room_bytes = platform::kNoLimit;
  Room room = Room::kEnough;     // what room_bytes is
  bool full = false;             // a write found no more room
  std::uint64_t size_bytes = 0;  // what it holds, since the last cut
};

class OverlayPlatform : public platform::ForwardingPlatform {
 public:
  explicit OverlayPlatform(platform::HostPlatform& host)
      : ForwardingPlatform(host), host_(host) {}

  // What the run would have written, by fully qualified name or, for a
  // device name, its unit's host name; nullptr for a name it never opened
  // for writing.
  const OverlayFile* Written(const std::string& name) const;
  const WrittenBytes& console() const { return console_; }

  platform::Condition Open(const std::string& full_name,
                           platform::Access access,
                           platform::Handle* handle) override;
  platform::Condition Create(const std::string& full_name,
                             platform::Handle* handle) override;
  platform::Condition Close(platform::Handle handle) override;
  platform::Condition Read(platform::Handle handle, char* data,
                           std::size_t size_bytes, std::size_t* got) override;
  platform::Condition Write(platform::Handle handle, const char* data,
                            std::size_t size_bytes,
                            std::size_t* written) override;
  platform::DeviceInfo GetDeviceInfo(platform::Handle handle) override;
  platform::Condition SetRawMode(platform::Handle handle) override;
  platform::Condition IdentifyHandle(platform::Handle handle,
                                     platform::FileIdentity* identity) override;
  platform::Condition OpenDevice(platform::DeviceUnit unit,
                                 platform::Access access,
                                 platform::Handle* handle) override;
  platform::Condition SetUpSerialPort(
      platform::Handle handle,
      const platform::SerialSettings& settings) override;
  // Nothing is read or written in the host's memory: every byte passes
  // through Read and Write, where the overlay sees it.
  bool ReadsInPlace(platform::Handle) override { return false; }
  char* WriteWindow(platform::Handle, std::size_t) override { return nullptr; }
  bool WriteWithLineEnd(platform::Handle, const char*, std::size_t) override {
    return false;
  }
  // No key is ever awaited: standard input is not the console here.
  void AwaitKey(int) override {}
  // No screen: console lines go to the counted stream.
  platform::Display* GetDisplay() override { return nullptr; }

 private:
  // A handle of the overlay, which stands in for an entry the run would
  // open without opening it: a name opened for writing, a device, a FIFO.
  struct Placeholder {
    std::string name;  // key of files_
    platform::EntryKind kind = platform::EntryKind::kFile;
    bool identified = false;  // an entry that is there
    platform::FileIdentity identity;
  };
  platform::Handle NewPlaceholder(Placeholder placeholder);
  Placeholder* Find(platform::Handle handle);
  // A disk file to be written, within the room the host gives it: a file
  // opened by name is cut, and gives its own room back; one a descriptor
  // holds is written where it ends.
  void AddDiskFile(const std::string& full_name,
                   const platform::HostEntry& entry, bool created, bool cut);

  platform::HostInquiry& host_;
  std::map<platform::Handle, Placeholder> placeholders_;
  std::map<std::string, OverlayFile> files_;
  WrittenBytes console_;
  platform::Handle next_ = kFirstPlaceholder;

  // Far above any descriptor the host hands out.
  static constexpr platform::Handle kFirstPlaceholder = 1 << 24;
};

}  // namespace check

#endif  // DROVALIN_CHECK_OVERLAY_PLATFORM_H_
