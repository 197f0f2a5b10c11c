#include "platform/win32/host_lookup.h"

#include "platform/win32/console_text.h"
#include "platform/win32/dos_devices.h"
#include "platform/win32/error_condition.h"

namespace platform::win32 {

namespace {

constexpr std::wstring_view kLongPath = L"\\\\?\\";
// A handle that only asks which file a path is lets everyone do anything.
constexpr DWORD kShareEverything = kDosSharing | FILE_SHARE_DELETE;

bool IsFolder(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A process that has a console has at least itself on it.
bool ProcessHasConsole() {
  // Room for one process is enough: with more on the console the call returns the number needed,
  // which is still not 0.
  DWORD process = 0;
  return ::GetConsoleProcessList(&process, 1) != 0;
}

// Whether Windows names the device, asked without opening it.
bool WindowsHasDevice(const wchar_t* device_path) {
  wchar_t target[MAX_PATH];
  return ::QueryDosDeviceW(device_path + 4, target, MAX_PATH) != 0;
}

// A host path as people read it: without the \\?\ prefix, in code page 437
// as every name the program shows.
std::string Readable(std::wstring_view path) {
  if (path.substr(0, kLongPath.size()) == kLongPath) {
    path.remove_prefix(kLongPath.size());
  }
  return TextBytes(path);
}

// This is the space the calling user may fill, so a disk quota counts. When Windows cannot tell,
// the answer is kNoLimit rather than 0, which would read as a full disk.
std::uint64_t FreeBytes(const std::wstring& folder) {
  ULARGE_INTEGER free{};
  if (!::GetDiskFreeSpaceExW(folder.c_str(), &free, nullptr, nullptr)) {
    return kNoLimit;
  }
  return free.QuadPart;
}

// The host name of a fully qualified name, on a drive that is there: a
// drive that is not is a unit that is not there, "Device unavailable" on
// every host (Windows' own answer varies: wine's is a file not found).
Condition Locate(const HostNames& names, std::string_view full_name,
                 HostName* name) {
  if (!full_name.empty() && !DriveIsThere(full_name[0])) {
    return Condition::kUnknownUnit;
  }
  return names.Resolve(full_name, name);
}

// What the host tells of an entry without opening it: kOk and its
// attributes, or why there is none (kFileNotFound, kPathNotFound, ...).
Condition Probe(const std::wstring& path, WIN32_FILE_ATTRIBUTE_DATA* data) {
  if (::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, data)) {
    return Condition::kOk;
  }
  return LastErrorCondition();
}

// A folder is no file, and a read-only file is not written.
Condition OpenRule(DWORD attributes, Access access) {
  if (IsFolder(attributes)) return Condition::kAccessDenied;
  if (access == Access::kWrite && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
    return Condition::kAccessDenied;
  return Condition::kOk;
}

// A folder, a read-only file, and a hidden or system file, which Windows
// does not create over.
Condition CreateRule(DWORD attributes) {
  // One of these bits is enough to refuse. Other attributes, such as archive, do not matter.
  constexpr DWORD kKept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                          FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY;
  return (attributes & kKept) != 0 ? Condition::kAccessDenied : Condition::kOk;
}

// A path that must be a folder: `there` when it is one, a path not found
// when it is missing or a file.
Condition FolderAnswer(const std::wstring& path, Condition there) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  const Condition c = Probe(path, &data);
  // The path stands for a folder, so its own absence is a missing path to the caller, not a
  // missing file.
  if (c == Condition::kFileNotFound) return Condition::kPathNotFound;
  if (c != Condition::kOk) return c;
  return IsFolder(data.dwFileAttributes) ? there : Condition::kPathNotFound;
}

Condition DeviceAnswer(const wchar_t* device_path) {
  if (IsNullPath(device_path)) return Condition::kOk;
  if (IsConsolePath(device_path)) {
    return ProcessHasConsole() ? Condition::kOk : Condition::kUnknownUnit;
  }
  return WindowsHasDevice(device_path) ? Condition::kOk
                                       : Condition::kUnknownUnit;
}

// Which host file a device is: each device of DOS's list one of its own,
// the console's input and output one.
FileIdentity DeviceIdentity(const wchar_t* device_path) {
  return FileIdentity{0, static_cast<std::uint64_t>(DeviceNumber(device_path)),
                      true};
}

// Which host file an existing path is (a folder too), asked through a
// handle that neither reads nor writes; and, when `spelled` is given, the
// path as the host spells each of its components.
Condition IdentifyPath(const std::wstring& path, FileIdentity* identity,
                       std::wstring* spelled = nullptr) {
  const HANDLE h =
      ::CreateFileW(path.c_str(), 0, kShareEverything, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastErrorCondition();
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = ::GetFileInformationByHandle(h, &info) != 0;
  const Condition c = known ? Condition::kOk : LastErrorCondition();
  if (known) *identity = IdentityOfFile(info);
  if (spelled != nullptr) {
    std::wstring final_path(MAX_PATH, L'\0');
    for (;;) {
      const DWORD n = ::GetFinalPathNameByHandleW(
          h, final_path.data(), static_cast<DWORD>(final_path.size()),
          FILE_NAME_NORMALIZED);
      if (n == 0) break;
      if (n < final_path.size()) {
        final_path.resize(n);
        *spelled = final_path;
        break;
      }
      final_path.resize(n);
    }
  }
  ::CloseHandle(h);
  return c;
}

Aim Refused(Aim aim, Condition c) {
  aim.way = Way::kRefused;
  aim.refusal = c;
  return aim;
}

Aim AimAt(const HostNames& names, const std::string& full_name, Access access,
          bool create) {
  Aim aim;
  if (const Condition c = Locate(names, full_name, &aim.name);
      c != Condition::kOk) {
    return Refused(std::move(aim), c);
  }
  // A name that ends with a separator is a folder, which is no file; one
  // that is not there is never created as a file.
  if (aim.name.last.empty()) {
    return Refused(std::move(aim),
                   FolderAnswer(aim.name.path, Condition::kAccessDenied));
  }
  if (aim.name.device) {
    Condition c = FolderAnswer(aim.name.folder, Condition::kOk);
    if (c == Condition::kOk) {
      aim.device = ReservedNameDevice(aim.name.last, access);
      c = DeviceAnswer(aim.device);
    }
    if (c != Condition::kOk) return Refused(std::move(aim), c);
    aim.way = Way::kDevice;
    return aim;
  }
  const Condition found = Probe(aim.name.path, &aim.data);
  if (found == Condition::kOk) {
    aim.there = true;
    const DWORD attributes = aim.data.dwFileAttributes;
    const Condition c =
        create ? CreateRule(attributes) : OpenRule(attributes, access);
    if (c != Condition::kOk) return Refused(std::move(aim), c);
    aim.way = create ? Way::kCreate : Way::kOpen;
    return aim;
  }
  // Create makes a file that is not there, in a folder that is.
  if (create && found == Condition::kFileNotFound) {
    aim.way = Way::kCreate;
    return aim;
  }
  return Refused(std::move(aim), found);
}

// What an opening of an existing disk file would meet, learnt by one with
// the same access and sharing that neither creates nor cuts it.
Condition TrialOpening(const std::wstring& path, Access access) {
  const Opening opening = OpeningOf(path.c_str(), access, /*device=*/false);
  const HANDLE h =
      ::CreateFileW(path.c_str(), opening.rights, opening.share, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastErrorCondition();
  ::CloseHandle(h);
  return Condition::kOk;
}

// What the host would answer to the call that carries out `aim`: a device
// is not opened (a port could answer, or change), a new file not made.
Condition Foresee(const Aim& aim, Access access) {
  switch (aim.way) {
    case Way::kRefused:
      return aim.refusal;
    case Way::kDevice:
      return Condition::kOk;
    case Way::kOpen:
      return TrialOpening(aim.name.path, access);
    case Way::kCreate:
      return aim.there ? TrialOpening(aim.name.path, Access::kWrite)
                       : Condition::kOk;
  }
  return Condition::kUnknownReason;
}

// The fully qualified name of the first folder of `full_name` that is not
// there; "" when each one is.
std::string MissingFolder(const HostNames& names,
                          const std::string& full_name) {
  for (std::size_t end = full_name.find_first_of("\\/", 3);
       end != std::string::npos;
       end = full_name.find_first_of("\\/", end + 1)) {
    HostName folder;
    if (Locate(names, full_name.substr(0, end), &folder) != Condition::kOk ||
        FolderAnswer(folder.path, Condition::kOk) != Condition::kOk) {
      return full_name.substr(0, end);
    }
  }
  return "";
}

// A device of DOS's list: its kind, its name and which device it is.
void DescribeDevice(const wchar_t* device_path, HostEntry& entry) {
  entry.kind = IsNullPath(device_path)      ? EntryKind::kNullDevice
               : IsConsolePath(device_path) ? EntryKind::kTerminal
                                            : EntryKind::kDevice;
  entry.host_name = DeviceName(device_path);
  entry.identity = DeviceIdentity(device_path);
}

}  // namespace

Aim AimToOpen(const HostNames& names, const std::string& full_name,
              Access access) {
  return AimAt(names, full_name, access, /*create=*/false);
}

Aim AimToCreate(const HostNames& names, const std::string& full_name) {
  return AimAt(names, full_name, Access::kWrite, /*create=*/true);
}

Aim AimToOpenUnit(DeviceUnit unit, Access access) {
  Aim aim;
  aim.device = DeviceUnitPath(unit, access);
  if (const Condition c = DeviceAnswer(aim.device); c != Condition::kOk) {
    return Refused(std::move(aim), c);
  }
  aim.way = Way::kDevice;
  return aim;
}

Opening OpeningOf(const wchar_t* path, Access access, bool device) {
  if (device && IsConsolePath(path)) {
    return {GENERIC_READ | GENERIC_WRITE, kDosSharing};
  }
  if (device && IsPortPath(path)) return {GENERIC_READ | GENERIC_WRITE, 0};
  return {access == Access::kRead ? GENERIC_READ : GENERIC_WRITE, kDosSharing};
}

FileIdentity IdentityOfFile(const BY_HANDLE_FILE_INFORMATION& info) {
  // The index is widened before the shift, since shifting 32 bits by 32 is undefined. High 1 and
  // low 2 give 4294967298.
  return FileIdentity{info.dwVolumeSerialNumber,
                      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) |
                          info.nFileIndexLow,
                      false};
}

Condition IdentifyName(const HostNames& names, const std::string& full_name,
                       FileIdentity* identity) {
  HostName name;
  if (const Condition c = Locate(names, full_name, &name); c != Condition::kOk)
    return c;
  if (name.device) {
    if (const Condition c = FolderAnswer(name.folder, Condition::kOk);
        c != Condition::kOk) {
      return c;
    }
    const wchar_t* device = ReservedNameDevice(name.last, Access::kRead);
    if (const Condition c = DeviceAnswer(device); c != Condition::kOk) return c;
    *identity = DeviceIdentity(device);
    return Condition::kOk;
  }
  // Asked without reading or writing; a folder answers too, and a name that
  // ends with a separator must be one.
  if (name.last.empty()) {
    if (const Condition c = FolderAnswer(name.path, Condition::kOk);
        c != Condition::kOk) {
      return c;
    }
  }
  return IdentifyPath(name.path, identity);
}

HostEntry LookUpName(const HostNames& names, const std::string& full_name) {
  HostEntry entry;
  const Aim read = AimToOpen(names, full_name, Access::kRead);
  entry.read = Foresee(read, Access::kRead);
  entry.write =
      Foresee(AimToOpen(names, full_name, Access::kWrite), Access::kWrite);
  entry.create = Foresee(AimToCreate(names, full_name), Access::kWrite);
  const HostName& name = read.name;
  const bool located = !name.path.empty();
  if (located && name.device &&
      FolderAnswer(name.folder, Condition::kOk) == Condition::kOk) {
    DescribeDevice(ReservedNameDevice(name.last, Access::kRead), entry);
  } else if (located && name.last.empty()) {
    // A name that ends with a separator: the folder, when there is one.
    if (FolderAnswer(name.path, Condition::kAccessDenied) ==
        Condition::kAccessDenied) {
      entry.kind = EntryKind::kFolder;
      std::wstring spelled = name.path;
      IdentifyPath(name.path, &entry.identity, &spelled);
      entry.host_name = Readable(spelled);
    }
  } else if (read.there) {
    const DWORD attributes = read.data.dwFileAttributes;
    entry.kind = IsFolder(attributes) ? EntryKind::kFolder : EntryKind::kFile;
    std::wstring spelled = name.path;
    IdentifyPath(name.path, &entry.identity, &spelled);
    entry.host_name = Readable(spelled);
    if (entry.kind == EntryKind::kFile) {
      entry.read_only = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
      entry.size_bytes =
          (static_cast<std::uint64_t>(read.data.nFileSizeHigh) << 32) |
          read.data.nFileSizeLow;
      entry.free_bytes = FreeBytes(name.folder);
    }
  } else if (entry.create == Condition::kOk) {
    entry.host_name = Readable(name.path);
    entry.created_name = entry.host_name;
    entry.free_bytes = FreeBytes(name.folder);
  }
  if (entry.read == Condition::kPathNotFound) {
    entry.missing_folder = MissingFolder(names, full_name);
  }
  return entry;
}

HostEntry LookUpUnit(DeviceUnit unit) {
  HostEntry entry;
  DescribeDevice(DeviceUnitPath(unit, Access::kRead), entry);
  entry.read = Foresee(AimToOpenUnit(unit, Access::kRead), Access::kRead);
  entry.write = Foresee(AimToOpenUnit(unit, Access::kWrite), Access::kWrite);
  entry.create = Condition::kAccessDenied;
  return entry;
}

}  // namespace platform::win32
