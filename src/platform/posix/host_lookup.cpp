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

// As many links as Linux follows in one path.
constexpr int kMaxLinksFollowed = 40;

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

Aim Refused(Condition c) { return {Way::kRefused, c}; }

// A folder is no file, and a file with no write permission bit is
// read-only, also for the superuser.
Condition OpenRule(const struct stat& st, Access access) {
  if (S_ISDIR(st.st_mode)) return Condition::kAccessDenied;
  if (access == Access::kWrite && S_ISREG(st.st_mode) &&
      (st.st_mode & kAnyWriteBit) == 0) {
    return Condition::kAccessDenied;
  }
  return Condition::kOk;
}

bool ReadOnly(const struct stat& st) {
  return S_ISREG(st.st_mode) && OpenRule(st, Access::kWrite) != Condition::kOk;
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

// What an opening of a regular file for writing would answer, learnt by one
// that neither creates nor cuts it, closed at once: only an opening tells
// that the file is a program that runs, which access(2) does not. A lease
// another program holds is waited for by the real opening, and answers no.
int WriteError(const std::string& path) {
  const int fd = OpenHost(path.c_str(), O_WRONLY | O_NONBLOCK);
  if (fd < 0) return errno == EWOULDBLOCK ? 0 : errno;
  ::close(fd);
  return 0;
}

// What opening an entry that is there would answer: the controlling
// terminal's node is there also for a process that has none.
Condition OpenAnswer(const std::string& path, const struct stat& st,
                     Access access, bool unit) {
  if (IsControllingTerminalNode(path) && !HasControllingTerminal()) {
    return UnitRefusal(ENXIO);
  }
  const int error = access == Access::kRead ? AccessError(path, R_OK)
                    : S_ISREG(st.st_mode)   ? WriteError(path)
                                            : AccessError(path, W_OK);
  if (error == 0) return Condition::kOk;
  return unit ? UnitRefusal(error) : RefusalOf(error, path);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string LinkText(const std::string& path) {
  std::vector<char> target(PATH_MAX);
  const ssize_t n = HostCall(
      [&] { return ::readlink(path.c_str(), target.data(), target.size()); });
  return n < 0 ? "" : std::string(target.data(), static_cast<std::size_t>(n));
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
    return RefusalOf(ENOSPC, path);
  }
  return Condition::kOk;
}

// What the host would answer to the call that carries out `aim`.
Condition Foresee(const Place& place, const Aim& aim, Access access) {
  switch (aim.way) {
    case Way::kRefused:
      return aim.refusal;
    case Way::kDuplicate:
      return Condition::kOk;
    case Way::kDevice:
    case Way::kOpen:
      return OpenAnswer(place.path, place.st, access, /*unit=*/false);
    case Way::kCreate:
      // Creating over an entry opens it to be emptied.
      return place.there
                 ? OpenAnswer(place.path, place.st, Access::kWrite, false)
                 : CreateAnswer(place.path);
  }
  return Condition::kUnknownReason;
}

// The largest file the process may write (ulimit -f), kNoLimit for none.
std::uint64_t FileSizeLimit() {
  rlimit limit;
  if (HostCall([&] { return ::getrlimit(RLIMIT_FSIZE, &limit); }) != 0 ||
      limit.rlim_cur == RLIM_INFINITY) {
    return kNoLimit;
  }
  return static_cast<std::uint64_t>(limit.rlim_cur);
}

// The bytes free for this process on a file system: the superuser may also
// use the blocks kept back for it.
std::uint64_t FreeBytesOf(const struct statvfs& fs) {
  const auto blocks = ::geteuid() == 0 ? fs.f_bfree : fs.f_bavail;
  return static_cast<std::uint64_t>(blocks) * fs.f_frsize;
}

std::uint64_t FreeBytes(const std::string& path) {
  struct statvfs fs;
  if (HostCall([&] { return ::statvfs(path.c_str(), &fs); }) != 0) {
    return kNoLimit;
  }
  return FreeBytesOf(fs);
}

std::uint64_t FreeBytes(int fd) {
  struct statvfs fs;
  if (HostCall({.fd = fd}, [&] { return ::fstatvfs(fd, &fs); }) != 0) {
    return kNoLimit;
  }
  return FreeBytesOf(fs);
}

// What is there: its kind, which host file it is, and for a file its size
// and the room beside it (of a descriptor, on the file system that holds
// the descriptor's file).
void DescribeEntry(const Place& place, HostEntry& entry) {
  const EntryKind kind = KindOf(place.path, place.st);
  if (place.descriptor >= 0) {
    entry.kind = EntryKind::kDescriptor;
    entry.held = kind;
  } else {
    entry.kind = kind;
  }
  entry.identity = IdentityOf(place.st);
  entry.read_only = ReadOnly(place.st);
  if (S_ISREG(place.st.st_mode)) {
    entry.size_bytes = static_cast<std::uint64_t>(place.st.st_size);
    entry.free_bytes = place.descriptor >= 0 ? FreeBytes(place.descriptor)
                                             : FreeBytes(place.path);
  }
}

}  // namespace

Aim AimToOpen(const Place& place, Access access) {
  if (place.found != Condition::kOk) return Refused(place.found);
  if (place.descriptor >= 0) {
    const Condition c = DescriptorRefusal(place.descriptor, access, place.st);
    return c == Condition::kOk ? Aim{Way::kDuplicate} : Refused(c);
  }
  if (const Condition c = OpenRule(place.st, access); c != Condition::kOk) {
    return Refused(c);
  }
  return {S_ISCHR(place.st.st_mode) ? Way::kDevice : Way::kOpen};
}

Aim AimToCreate(const Place& place) {
  // Nothing is made among the descriptors, open or not: the folder is not
  // there for a new entry.
  if (place.descriptor >= 0) return Refused(Condition::kPathNotFound);
  if (place.found != Condition::kOk) return Refused(place.found);
  if (!place.there) return {Way::kCreate};
  if (const Condition c = OpenRule(place.st, Access::kWrite);
      c != Condition::kOk) {
    return Refused(c);
  }
  // A device (NUL, a reserved name) is opened as one, and is no disk file.
  return {S_ISCHR(place.st.st_mode) ? Way::kDevice : Way::kCreate};
}

Condition RefusalOf(int error, const std::string& path) {
  return ConditionFromErrno(
      error, {.folder_exists = error != ENOENT || FolderOfExists(path)});
}

Condition UnitRefusal(int error) {
  return ConditionFromErrno(error, {.unit = true});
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
    if (n <= 0) {
      *error = n < 0 ? errno : ENOENT;
      return at;
    }
    const std::string to(target.data(), static_cast<std::size_t>(n));
    at = to.front() == '/' ? to : FolderOf(at) + "/" + to;
  }
  *error = ELOOP;
  return at;
}

HostLookup::HostLookup(unsigned closed_at_start)
    : closed_at_start_(closed_at_start) {}

void HostLookup::Descriptor(Place& place, const SeenEntry& entry) const {
  const DescriptorName d =
      DescriptorOfPath(place.path, entry.seen ? &entry.st : nullptr);
  if (d.fd < 0) return;
  place.descriptor = d.fd;
  // A standard handle closed at start holds the null device only so that
  // no file takes its number.
  const bool closed_at_start =
      d.fd <= kStdErr && (closed_at_start_ & (1u << d.fd)) != 0;
  place.descriptor_open =
      d.open && !closed_at_start &&
      HostCall({.fd = d.fd}, [&] { return ::fstat(d.fd, &place.st); }) == 0;
}

// An entry that the name's look found, and that is no link, is what stat
// would tell of the path: the one look serves.
Place HostLookup::Find(const std::string& full_name) const {
  Place place;
  SeenEntry entry;
  place.found =
      names_.Resolve(full_name, &place.path, &place.missing_end, &entry);
  if (place.found != Condition::kOk) return place;
  // A descriptor is what the program holds under its number, not what its
  // entry points at; one that is not open is a name that does not exist.
  Descriptor(place, entry);
  if (place.descriptor >= 0) {
    if (!place.descriptor_open) place.found = Condition::kFileNotFound;
  } else if (entry.seen && !S_ISLNK(entry.st.st_mode)) {
    place.st = entry.st;
  } else if (HostCall([&] { return ::stat(place.path.c_str(), &place.st); }) !=
             0) {
    place.found = RefusalOf(errno, place.path);
  }
  place.there = place.found == Condition::kOk;
  return place;
}

Place HostLookup::FindNew(const std::string& full_name) const {
  Place place;
  SeenEntry entry;
  place.found = names_.ResolveNew(full_name, &place.path, &entry);
  if (place.found != Condition::kOk) return place;
  Descriptor(place, entry);
  if (place.descriptor >= 0) return place;
  if (entry.seen && !S_ISLNK(entry.st.st_mode)) {
    place.st = entry.st;
    place.there = true;
  } else {
    place.there =
        HostCall([&] { return ::stat(place.path.c_str(), &place.st); }) == 0;
  }
  return place;
}

HostEntry HostLookup::LookUp(const std::string& full_name) const {
  HostEntry entry;
  entry.size_limit_bytes = FileSizeLimit();
  const Place place = Find(full_name);
  // Where Create goes: what is there, or where a new entry would be made.
  const Place fresh =
      place.there || place.descriptor >= 0 ? place : FindNew(full_name);
  entry.read = Foresee(place, AimToOpen(place, Access::kRead), Access::kRead);
  entry.write =
      Foresee(place, AimToOpen(place, Access::kWrite), Access::kWrite);
  entry.create = Foresee(fresh, AimToCreate(fresh), Access::kWrite);
  if (fresh.descriptor >= 0) {
    entry.host_name = fresh.path;
    entry.descriptor = fresh.descriptor;
    if (fresh.descriptor_open) DescribeEntry(fresh, entry);
  } else if (place.there) {
    entry.host_name = place.path;
    DescribeEntry(place, entry);
  } else if (place.found == Condition::kUnknownUnit && !place.path.empty()) {
    // A reserved name whose node is not there still says which node.
    entry.kind = IsControllingTerminalNode(place.path) ? EntryKind::kTerminal
                                                       : EntryKind::kDevice;
    entry.host_name = place.path;
  } else {
    if (place.found == Condition::kPathNotFound && place.missing_end > 0) {
      entry.missing_folder = full_name.substr(0, place.missing_end);
    }
    if (fresh.found == Condition::kOk) {
      entry.host_name = fresh.path;
      int error = 0;
      const std::string made = CreatedAt(fresh.path, &error);
      if (error == 0) {
        if (entry.create == Condition::kOk) entry.created_name = made;
        entry.free_bytes = FreeBytes(FolderOf(made));
      }
    }
  }
  struct stat link;
  if (!entry.host_name.empty() &&
      HostCall([&] { return ::lstat(entry.host_name.c_str(), &link); }) == 0 &&
      S_ISLNK(link.st_mode)) {
    entry.link_target = LinkText(entry.host_name);
  }
  return entry;
}

HostEntry LookUpUnit(DeviceUnit unit) {
  HostEntry entry;
  entry.host_name = DeviceUnitNode(unit);
  entry.kind =
      unit == DeviceUnit::kTerminal ? EntryKind::kTerminal : EntryKind::kDevice;
  entry.create = Condition::kAccessDenied;
  struct stat st;
  if (HostCall([&] { return ::stat(entry.host_name.c_str(), &st); }) != 0) {
    entry.read = entry.write = UnitRefusal(errno);
    return entry;
  }
  entry.identity = IdentityOf(st);
  entry.read = OpenAnswer(entry.host_name, st, Access::kRead, /*unit=*/true);
  entry.write = OpenAnswer(entry.host_name, st, Access::kWrite, /*unit=*/true);
  return entry;
}

}  // namespace platform::posix
