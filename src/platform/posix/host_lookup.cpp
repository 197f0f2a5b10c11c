#include "platform/posix/host_lookup.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/posix/descriptor_names.h"
#include "platform/posix/dos_device_nodes.h"
#include "platform/posix/errno_condition.h"
#include "platform/posix/host_call.h"
#include "platform/posix/host_names.h"
#include "platform/posix/host_open.h"

namespace platform::posix {

namespace {

constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;

// Linux's device numbers: the null device, and the terminals (the virtual
// consoles, /dev/tty and /dev/console, the pseudo-terminals' slaves).
constexpr unsigned kMemoryMajor = 1;
constexpr unsigned kNullMinor = 3;
constexpr unsigned kConsoleMajor = 4;
constexpr unsigned kFirstSerialMinor = 64;
constexpr unsigned kTtyMajor = 5;
constexpr unsigned kFirstPtyMajor = 136;
constexpr unsigned kLastPtyMajor = 143;

bool IsTerminalNode(dev_t device) {
  const unsigned ma = major(device);
  const unsigned mi = minor(device);
  return (ma == kConsoleMajor && mi < kFirstSerialMinor) ||
         (ma == kTtyMajor && mi <= 1) ||
         (ma >= kFirstPtyMajor && ma <= kLastPtyMajor);
}

bool IsControllingTerminalNode(const std::string& path) {
  return path == DeviceUnitNode(DeviceUnit::kTerminal);
}

// What the host would answer to an opening of `path` for `mode` (R_OK,
// W_OK), as this process, without making it.
int AccessError(const std::string& path, int mode) {
  return HostCall([&] {
           return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS);
         }) == 0
             ? 0
             : errno;
}

// What opening an existing entry would answer.
Condition OpenAnswer(const std::string& path, const struct stat& st,
                     Access access) {
  if (const Condition c = OpenRule(st, access); c != Condition::kOk) return c;
  if (IsControllingTerminalNode(path) && !HasControllingTerminal()) {
    return Condition::kUnknownUnit;
  }
  const int error = AccessError(path, access == Access::kRead ? R_OK : W_OK);
  return error == 0 ? Condition::kOk : RefusalOf(error, path);
}

// As many links as Linux follows in one path.
constexpr int kMaxLinksFollowed = 40;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Where creating `path` makes the new entry: a link that points at nothing
// yet is followed, as the opening that creates does. *error is what
// following it meets, 0 for nothing.
std::string CreatedAt(const std::string& path, int* error) {
  std::string at = path;
  for (int hops = 0; hops < kMaxLinksFollowed; ++hops) {
    struct stat st;
    if (HostCall([&] { return ::lstat(at.c_str(), &st); }) != 0 ||
        !S_ISLNK(st.st_mode)) {
      return at;
    }
    std::vector<char> target(PATH_MAX);
    const ssize_t n = HostCall(
        [&] { return ::readlink(at.c_str(), target.data(), target.size()); });
    if (n < 0) {
      *error = errno;
      return at;
    }
    const std::string to(target.data(), static_cast<std::size_t>(n));
    at = to.front() == '/' ? to : FolderOf(at) + "/" + to;
  }
  *error = ELOOP;
  return at;
}

// What creating a new entry at `path` would answer: the folder it goes in
// must take a new entry from this process, and have an inode left for it.
Condition CreateAnswer(const std::string& path) {
  int error = 0;
  const std::string folder = FolderOf(CreatedAt(path, &error));
  if (error == 0) error = AccessError(folder, W_OK | X_OK);
  if (error != 0) return RefusalOf(error, path);
  struct statvfs fs;
  if (HostCall([&] { return ::statvfs(folder.c_str(), &fs); }) == 0 &&
      fs.f_files > 0 && (::geteuid() == 0 ? fs.f_ffree : fs.f_favail) == 0) {
    return ConditionFromErrno(ENOSPC);
  }
  return Condition::kOk;
}

// A descriptor name: what the descriptor is; a descriptor that is not open
// is a name that does not exist.
HostEntry LookUpDescriptor(const DescriptorName& d, const std::string& path,
                           HostEntry entry) {
  entry.host_name = path;
  entry.descriptor = d.fd;
  entry.create = Condition::kPathNotFound;
  struct stat st;
  if (!d.open ||
      HostCall({.fd = d.fd}, [&] { return ::fstat(d.fd, &st); }) != 0) {
    entry.read = entry.write = Condition::kFileNotFound;
    return entry;
  }
  entry.kind = EntryKind::kDescriptor;
  entry.held = KindOf(path, st);
  entry.identity = IdentityOf(st);
  entry.read = DescriptorRefusal(d.fd, Access::kRead, st);
  entry.write = DescriptorRefusal(d.fd, Access::kWrite, st);
  entry.read_only =
      OpenRule(st, Access::kWrite) != Condition::kOk && S_ISREG(st.st_mode);
  return entry;
}

}  // namespace

Condition RefusalOf(int error, const std::string& path) {
  return ConditionFromErrno(
      error, {.folder_exists = error != ENOENT || FolderOfExists(path)});
}

Condition DeviceRefusal(int error) {
  return error == ENOENT ? Condition::kUnknownUnit : ConditionFromErrno(error);
}

Condition OpenRule(const struct stat& st, Access access) {
  if (S_ISDIR(st.st_mode)) return Condition::kAccessDenied;
  if (access == Access::kWrite && S_ISREG(st.st_mode) &&
      (st.st_mode & kAnyWriteBit) == 0) {
    return Condition::kAccessDenied;
  }
  return Condition::kOk;
}

Condition DescriptorRefusal(int fd, Access access, const struct stat& st) {
  const int flags = HostCall({.fd = fd}, [&] { return ::fcntl(fd, F_GETFL); });
  if (flags < 0) return Condition::kFileNotFound;
  const int mode = flags & O_ACCMODE;
  const bool usable =
      (flags & O_PATH) == 0 &&
      (access == Access::kRead ? mode != O_WRONLY : mode != O_RDONLY);
  if (!usable) return Condition::kAccessDenied;
  return OpenRule(st, access);
}

EntryKind KindOf(const std::string& path, const struct stat& st) {
  if (S_ISREG(st.st_mode)) return EntryKind::kFile;
  if (S_ISDIR(st.st_mode)) return EntryKind::kFolder;
  if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return EntryKind::kPipe;
  if (S_ISCHR(st.st_mode)) {
    if (major(st.st_rdev) == kMemoryMajor && minor(st.st_rdev) == kNullMinor) {
      return EntryKind::kNullDevice;
    }
    if (IsControllingTerminalNode(path) || IsTerminalNode(st.st_rdev)) {
      return EntryKind::kTerminal;
    }
  }
  return EntryKind::kDevice;
}

FileIdentity IdentityOf(const struct stat& st) {
  return FileIdentity{static_cast<std::uint64_t>(st.st_dev),
                      static_cast<std::uint64_t>(st.st_ino),
                      S_ISCHR(st.st_mode)};
}

// The seventh field of /proc/self/stat is the controlling terminal's device
// number, 0 for none. The second, the command name in parentheses, may hold
// blanks, so the count starts after its closing parenthesis.
bool HasControllingTerminal() {
  const int fd = OpenHost("/proc/self/stat", O_RDONLY);
  if (fd < 0) return true;  // cannot tell: say it is there
  char text[1024];
  const ssize_t n = HostCall({.fd = fd, .ready = Ready::kIn},
                             [&] { return ::read(fd, text, sizeof text - 1); });
  ::close(fd);
  if (n <= 0) return true;
  text[n] = '\0';
  const char* close = std::strrchr(text, ')');
  if (close == nullptr) return true;
  // State, parent, process group, session, then the terminal.
  int terminal = 1;
  if (std::sscanf(close + 1, " %*c %*d %*d %*d %d", &terminal) != 1) {
    return true;
  }
  return terminal != 0;
}

std::uint64_t FileSizeLimit() {
  rlimit limit;
  if (HostCall([&] { return ::getrlimit(RLIMIT_FSIZE, &limit); }) != 0 ||
      limit.rlim_cur == RLIM_INFINITY) {
    return kNoLimit;
  }
  return static_cast<std::uint64_t>(limit.rlim_cur);
}

// The superuser may also use the blocks kept back for it.
std::uint64_t FreeBytes(const std::string& path) {
  struct statvfs fs;
  if (HostCall([&] { return ::statvfs(path.c_str(), &fs); }) != 0) {
    return kNoLimit;
  }
  const auto blocks = ::geteuid() == 0 ? fs.f_bfree : fs.f_bavail;
  return static_cast<std::uint64_t>(blocks) * fs.f_frsize;
}

HostEntry LookUpName(const HostNames& names, const std::string& full_name) {
  HostEntry entry;
  entry.size_limit_bytes = FileSizeLimit();
  std::string path;
  std::size_t missing_end = 0;
  Condition found = names.Resolve(full_name, &path, &missing_end);
  // A descriptor is what the program holds under its number, not what its
  // entry points at, and nothing is made among the descriptors.
  if (found == Condition::kOk) {
    if (const DescriptorName d = DescriptorOfPath(path); d.fd >= 0) {
      return LookUpDescriptor(d, path, entry);
    }
  }
  struct stat st;
  if (found == Condition::kOk &&
      HostCall([&] { return ::stat(path.c_str(), &st); }) != 0) {
    found = RefusalOf(errno, path);
  }
  if (found == Condition::kOk) {
    entry.kind = KindOf(path, st);
    entry.host_name = path;
    entry.identity = IdentityOf(st);
    entry.read = OpenAnswer(path, st, Access::kRead);
    entry.write = OpenAnswer(path, st, Access::kWrite);
    // Creating over an entry opens it to be emptied.
    entry.create = S_ISDIR(st.st_mode) ? Condition::kAccessDenied
                                       : OpenAnswer(path, st, Access::kWrite);
    entry.read_only =
        OpenRule(st, Access::kWrite) != Condition::kOk && S_ISREG(st.st_mode);
    if (S_ISREG(st.st_mode)) {
      entry.size_bytes = static_cast<std::uint64_t>(st.st_size);
      entry.free_bytes = FreeBytes(path);
    }
    return entry;
  }
  entry.read = entry.write = found;
  if (found == Condition::kPathNotFound && missing_end > 0) {
    entry.missing_folder = full_name.substr(0, missing_end);
  }
  // A reserved name whose node is not there still says which node.
  if (found == Condition::kUnknownUnit && !path.empty()) {
    entry.kind = IsControllingTerminalNode(path) ? EntryKind::kTerminal
                                                 : EntryKind::kDevice;
    entry.host_name = path;
  }
  std::string new_path;
  entry.create = names.ResolveNew(full_name, &new_path);
  if (entry.create == Condition::kOk) {
    if (const DescriptorName d = DescriptorOfPath(new_path); d.fd >= 0) {
      return LookUpDescriptor(d, new_path, entry);
    }
    entry.host_name = new_path;
    entry.create = CreateAnswer(new_path);
    entry.free_bytes = FreeBytes(FolderOf(new_path));
  }
  return entry;
}

HostEntry LookUpUnit(DeviceUnit unit) {
  HostEntry entry;
  entry.host_name = DeviceUnitNode(unit);
  const bool terminal = unit == DeviceUnit::kTerminal;
  entry.kind = terminal ? EntryKind::kTerminal : EntryKind::kDevice;
  entry.create = Condition::kAccessDenied;
  struct stat st;
  if (HostCall([&] { return ::stat(entry.host_name.c_str(), &st); }) != 0) {
    entry.read = entry.write = DeviceRefusal(errno);
    return entry;
  }
  entry.identity = IdentityOf(st);
  if (terminal && !HasControllingTerminal()) {
    entry.read = entry.write = Condition::kUnknownUnit;
    return entry;
  }
  const int read_error = AccessError(entry.host_name, R_OK);
  const int write_error = AccessError(entry.host_name, W_OK);
  entry.read = read_error == 0 ? Condition::kOk : DeviceRefusal(read_error);
  entry.write = write_error == 0 ? Condition::kOk : DeviceRefusal(write_error);
  return entry;
}

}  // namespace platform::posix
