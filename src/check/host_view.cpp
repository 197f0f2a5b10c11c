#include "check/host_view.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "platform/posix/descriptor_names.h"
#include "platform/posix/dos_device_nodes.h"
#include "platform/posix/errno_condition.h"
#include "platform/posix/host_names.h"

namespace check {

using platform::Condition;
using platform::posix::ConditionFromErrno;

namespace {

constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr const char* kControllingTerminal = "/dev/tty";

// As the host's refusal of a call about `path`.
Condition RefusalOf(int error, const std::string& path) {
  return ConditionFromErrno(error,
                            platform::posix::ErrnoContext{
                                platform::posix::FolderOfExists(path), false});
}

// A descriptor name: what the descriptor is, never what its entry points
// at, and a name that does not exist when the descriptor is not open.
HostEntry DescriptorEntry(int fd, bool open, const std::string& path) {
  HostEntry entry;
  entry.host_path = path;
  entry.descriptor = fd;
  struct stat st;
  if (!open || ::fstat(fd, &st) != 0) {
    entry.condition = Condition::kFileNotFound;
    return entry;
  }
  if (S_ISREG(st.st_mode)) {
    entry.kind = EntryKind::kFile;
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    entry.position = at > 0 ? static_cast<std::uint64_t>(at) : 0;
  } else if (S_ISDIR(st.st_mode)) {
    entry.kind = EntryKind::kFolder;
  } else if (S_ISCHR(st.st_mode)) {
    entry.kind = EntryKind::kCharacterDevice;
    entry.terminal = ::isatty(fd) != 0;
  } else {
    entry.kind = EntryKind::kOther;
  }
  return entry;
}

Condition AccessRefusal(const std::string& path, int mode) {
  if (::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0) {
    return Condition::kOk;
  }
  return RefusalOf(errno, path);
}

}  // namespace

HostView::HostView() : names_(std::make_unique<platform::posix::HostNames>()) {}

HostView::~HostView() = default;

HostEntry HostView::Look(const std::string& full_name) const {
  HostEntry entry;
  std::string path;
  Condition c = names_->Resolve(full_name, &path);
  if (c == Condition::kOk) {
    if (const auto d = platform::posix::DescriptorOfPath(path); d.fd >= 0)
      return DescriptorEntry(d.fd, d.open, path);
  }
  struct stat st;
  if (c == Condition::kOk && ::stat(path.c_str(), &st) != 0) {
    c = RefusalOf(errno, path);
  }
  if (c != Condition::kOk) {
    entry.condition = c;
    if (c == Condition::kFileNotFound &&
        names_->ResolveNew(full_name, &path) == Condition::kOk) {
      entry.host_path = path;
      entry.descriptor = platform::posix::DescriptorOfPath(path).fd;
    }
    return entry;
  }
  entry.host_path = path;
  if (S_ISREG(st.st_mode)) {
    entry.kind = EntryKind::kFile;
  } else if (S_ISDIR(st.st_mode)) {
    entry.kind = EntryKind::kFolder;
  } else if (S_ISCHR(st.st_mode)) {
    // The controlling terminal's node is there also when the process has
    // none; opening it then finds no unit.
    if (path == kControllingTerminal && !HasControllingTerminal()) {
      entry.kind = EntryKind::kMissing;
      entry.condition = Condition::kUnknownUnit;
      return entry;
    }
    entry.kind = EntryKind::kCharacterDevice;
    // A terminal node: the controlling terminal's name, or a /dev/pts or
    // /dev/tty entry. Which one it is does not matter here.
    entry.terminal = path == kControllingTerminal ||
                     path.compare(0, 9, "/dev/pts/") == 0 ||
                     path.compare(0, 8, "/dev/tty") == 0;
  } else {
    entry.kind = EntryKind::kOther;
  }
  return entry;
}

// As opening for writing is refused: a folder, a file with no write bit
// (also for the superuser), and whatever the host would refuse.
Condition HostView::WriteRefusal(const HostEntry& entry) const {
  if (entry.descriptor >= 0) {
    return DescriptorRefusal(entry, platform::Access::kWrite);
  }
  struct stat st;
  if (::stat(entry.host_path.c_str(), &st) != 0) {
    return RefusalOf(errno, entry.host_path);
  }
  if (S_ISDIR(st.st_mode)) return Condition::kAccessDenied;
  if (S_ISREG(st.st_mode) && (st.st_mode & kAnyWriteBit) == 0) {
    return Condition::kAccessDenied;
  }
  return AccessRefusal(entry.host_path, W_OK);
}

Condition HostView::CreateRefusal(const HostEntry& entry) const {
  // Nothing is ever made among the descriptors.
  if (entry.descriptor >= 0) return Condition::kPathNotFound;
  const std::size_t slash = entry.host_path.rfind('/');
  const std::string folder =
      slash == 0 ? "/" : entry.host_path.substr(0, slash);
  return AccessRefusal(folder, W_OK | X_OK);
}

Condition HostView::DescriptorRefusal(const HostEntry& entry,
                                      platform::Access access) const {
  struct stat st;
  if (entry.kind == EntryKind::kMissing || ::fstat(entry.descriptor, &st) != 0)
    return Condition::kFileNotFound;
  return platform::posix::DescriptorRefusal(entry.descriptor, access, st);
}

Condition HostView::ReadDescriptorAt(const HostEntry& entry, std::uint64_t at,
                                     char* data, std::size_t size_bytes,
                                     std::size_t* got) const {
  *got = 0;
  const ssize_t n =
      ::pread(entry.descriptor, data, size_bytes, static_cast<off_t>(at));
  if (n < 0) return ConditionFromErrno(errno);
  *got = static_cast<std::size_t>(n);
  return Condition::kOk;
}

Condition HostView::Identify(const std::string& host_path,
                             platform::FileIdentity* identity) const {
  struct stat st;
  if (host_path.empty() || ::stat(host_path.c_str(), &st) != 0) {
    return Condition::kUnknownReason;
  }
  identity->device = static_cast<std::uint64_t>(st.st_dev);
  identity->inode = static_cast<std::uint64_t>(st.st_ino);
  identity->character_device = S_ISCHR(st.st_mode);
  return Condition::kOk;
}

Condition HostView::LookDevice(platform::DeviceUnit unit,
                               std::string* node) const {
  *node = platform::posix::DeviceUnitNode(unit);
  if (unit == platform::DeviceUnit::kTerminal) {
    return HasControllingTerminal() ? Condition::kOk : Condition::kUnknownUnit;
  }
  struct stat st;
  if (::stat(node->c_str(), &st) != 0) {
    return errno == ENOENT ? Condition::kUnknownUnit
                           : ConditionFromErrno(errno);
  }
  return Condition::kOk;
}

// The seventh field of /proc/self/stat is the controlling terminal's device
// number, 0 for none. The second field, the command name in parentheses, may
// hold blanks, so the count starts after its closing parenthesis.
bool HasControllingTerminal() {
  std::ifstream in("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(in)),
                   std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return true;  // cannot tell: say it is there
  std::istringstream rest(text.substr(close + 1));
  std::string state;
  long parent = 0, group = 0, session = 0, tty = 0;
  rest >> state >> parent >> group >> session >> tty;
  return tty != 0;
}

}  // namespace check
