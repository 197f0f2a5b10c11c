// What a name is on this machine, found out without opening anything: the
// host path of a fully qualified name, what kind of entry is there, whether
// the program could write it or create it there, and whether a device unit is
// present. The dry run stands on it; nothing here changes the disk.
#ifndef DROVALIN_CHECK_HOST_VIEW_H_
#define DROVALIN_CHECK_HOST_VIEW_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace platform::posix {
class HostNames;
}

namespace check {

enum class EntryKind {
  kMissing,  // nothing there; host_path is where a new file would go
  kFile,
  kFolder,
  kCharacterDevice,
  kOther,  // a FIFO or a socket: opening it could wait for its other end
};

struct HostEntry {
  EntryKind kind = EntryKind::kMissing;
  // For kMissing: why the name is not an entry (kFileNotFound when only the
  // last component is missing), else kOk.
  platform::Condition condition = platform::Condition::kOk;
  std::string host_path;  // empty when the name reaches no host folder
  bool terminal = false;  // a character device that is a terminal
  // A name of a descriptor (/dev/stdout, /dev/fd/N): that descriptor, open
  // or not (kMissing); -1 for any other name. What it is comes from the
  // descriptor, which drovalin, started alike, holds too.
  int descriptor = -1;
  std::uint64_t position = 0;  // where the descriptor's file stands
};

class HostView {
 public:
  // Reads the working directory, as the program does at its start.
  HostView();
  ~HostView();

  HostEntry Look(const std::string& full_name) const;
  // Whether opening an existing file for writing would be refused, and why.
  platform::Condition WriteRefusal(const HostEntry& entry) const;
  // Whether creating the missing entry would be refused, and why.
  platform::Condition CreateRefusal(const HostEntry& entry) const;
  // Whether a descriptor could stand for a file opened for `access`.
  platform::Condition DescriptorRefusal(const HostEntry& entry,
                                        platform::Access access) const;
  // Reads the descriptor's file from `at` on, leaving where the descriptor
  // stands as it was.
  platform::Condition ReadDescriptorAt(const HostEntry& entry, std::uint64_t at,
                                       char* data, std::size_t size_bytes,
                                       std::size_t* got) const;
  // Which host file an existing path is.
  platform::Condition Identify(const std::string& host_path,
                               platform::FileIdentity* identity) const;
  // The node behind a device unit, or kUnknownUnit when it is not there.
  platform::Condition LookDevice(platform::DeviceUnit unit,
                                 std::string* node) const;

 private:
  std::unique_ptr<platform::posix::HostNames> names_;
};

// Whether this process has a controlling terminal, found without opening it.
bool HasControllingTerminal();

}  // namespace check

#endif  // DROVALIN_CHECK_HOST_VIEW_H_
