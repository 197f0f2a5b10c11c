/*
 * Works out what opening or creating a name would meet, without doing either. A full name goes
 * through Locate to a host path; Probe or FolderAnswer then asks Windows for its attributes, and
 * OpenRule and CreateRule turn these into answers. Devices take a path of their own, through
 * DeviceAnswer. LookUpName gathers the answers in a HostEntry, and nothing is kept between calls.
 * Failures travel as a Condition, which both picks the branch and ends up in the entry.
 */
#include "platform/win32/host_lookup.h"

#include "platform/win32/console_text.h"
#include "platform/win32/dos_devices.h"
#include "platform/win32/error_condition.h"

namespace platform::win32 {

namespace {

constexpr std::wstring_view kLongPath = L"\\\\?\\";
constexpr DWORD kShareAll =
    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Call it straight after the call that failed, before another can replace the thread's error code.
// A failure never comes back as kOk, even when its code maps to that.
Condition LastError() {
  const Condition c = ConditionFromError(::GetLastError());
  return c == Condition::kOk ? Condition::kUnknownReason : c;
}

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

// The fully qualified name of the first folder of `full_name` that is not
// there, the root of a drive that is not there included; "" when each one
// is.
std::string MissingFolder(const HostNames& names,
                          const std::string& full_name) {
  if (full_name.size() >= 3 && !DriveIsThere(full_name[0])) {
    return full_name.substr(0, 3);
  }
  // The search starts after the root, and each separator ends one folder: "C:\A\B\F.TXT" asks for
  // "C:\A", then "C:\A\B". The last component has no separator after it and is not asked for.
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

// A device of DOS's list under a name, in a folder that is there.
HostEntry DeviceEntry(const wchar_t* device_path, HostEntry entry) {
  entry.kind = IsNullPath(device_path)      ? EntryKind::kNullDevice
               : IsConsolePath(device_path) ? EntryKind::kTerminal
                                            : EntryKind::kDevice;
  entry.host_name = DeviceName(device_path);
  entry.read = entry.write = entry.create = DeviceAnswer(device_path);
  entry.identity = DeviceIdentity(device_path);
  return entry;
}

}  // namespace

Condition Locate(const HostNames& names, std::string_view full_name,
                 HostName* name) {
  if (!full_name.empty() && !DriveIsThere(full_name[0])) {
    return Condition::kPathNotFound;
  }
  return names.Resolve(full_name, name);
}

Condition Probe(const std::wstring& path, WIN32_FILE_ATTRIBUTE_DATA* data) {
  if (::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, data)) {
    return Condition::kOk;
  }
  return LastError();
}

Condition OpenRule(DWORD attributes, Access access) {
  if (IsFolder(attributes)) return Condition::kAccessDenied;
  if (access == Access::kWrite && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
    return Condition::kAccessDenied;
  return Condition::kOk;
}

Condition CreateRule(DWORD attributes) {
  // One of these bits is enough to refuse. Other attributes, such as archive, do not matter.
  constexpr DWORD kKept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                          FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY;
  return (attributes & kKept) != 0 ? Condition::kAccessDenied : Condition::kOk;
}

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

FileIdentity DeviceIdentity(const wchar_t* device_path) {
  return FileIdentity{0, static_cast<std::uint64_t>(DeviceNumber(device_path)),
                      true};
}

FileIdentity IdentityOfFile(const BY_HANDLE_FILE_INFORMATION& info) {
  // The index is widened before the shift, since shifting 32 bits by 32 is undefined. High 1 and
  // low 2 give 4294967298.
  return FileIdentity{info.dwVolumeSerialNumber,
                      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) |
                          info.nFileIndexLow,
                      false};
}

Condition IdentifyPath(const std::wstring& path, FileIdentity* identity,
                       std::wstring* spelled) {
  // Access 0 asks for neither reading nor writing, and backup semantics is what lets CreateFileW
  // open a folder.
  const HANDLE h =
      ::CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastError();
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = ::GetFileInformationByHandle(h, &info) != 0;
  // The error is taken here, before the calls below can change it. The result speaks of the
  // identity alone: a failed spelling leaves `spelled` as it was.
  const Condition c = known ? Condition::kOk : LastError();
  if (known) *identity = IdentityOfFile(info);
  if (spelled != nullptr) {
    std::wstring final_path(MAX_PATH, L'\0');
    for (;;) {
      // On success n leaves out the closing null; when the buffer is too small, n counts it. A
      // path of 300 characters first answers 301, the buffer grows to that, and the next call
      // answers 300 and fits.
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

HostEntry LookUpName(const HostNames& names, const std::string& full_name) {
  HostEntry entry;
  HostName name;
  Condition found = Locate(names, full_name, &name);
  // A device name counts only in a folder that is there. With "C:\NOPE\NUL" `found` becomes a path
  // not found and falls through to the last branch.
  if (found == Condition::kOk && name.device) {
    found = FolderAnswer(name.folder, Condition::kOk);
    if (found == Condition::kOk) {
      return DeviceEntry(ReservedNameDevice(name.last, Access::kRead), entry);
    }
  }
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (found == Condition::kOk && name.last.empty()) {
    // A name that ends with a separator: the folder, which is no file.
    found = FolderAnswer(name.path, Condition::kAccessDenied);
    if (found == Condition::kAccessDenied) {
      entry.kind = EntryKind::kFolder;
      // Starting from the path as resolved keeps a usable name if the host cannot give its own
      // spelling.
      std::wstring spelled = name.path;
      IdentifyPath(name.path, &entry.identity, &spelled);
      entry.host_name = Readable(spelled);
    }
    entry.read = entry.write = entry.create = found;
  } else if (found == Condition::kOk &&
             (found = Probe(name.path, &data)) == Condition::kOk) {
    const DWORD attributes = data.dwFileAttributes;
    entry.kind = IsFolder(attributes) ? EntryKind::kFolder : EntryKind::kFile;
    entry.read = OpenRule(attributes, Access::kRead);
    entry.write = OpenRule(attributes, Access::kWrite);
    entry.create = CreateRule(attributes);
    std::wstring spelled = name.path;
    IdentifyPath(name.path, &entry.identity, &spelled);
    entry.host_name = Readable(spelled);
    // Read-only, size and free space are filled in for files only; a folder keeps the entry's
    // defaults.
    if (entry.kind == EntryKind::kFile) {
      entry.read_only = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
      entry.size_bytes =
          (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
          data.nFileSizeLow;
      entry.free_bytes = FreeBytes(name.folder);
    }
    return entry;
  } else {
    // Reached when the name did not resolve, its folder is missing or the probe failed; `found`
    // holds which.
    entry.read = entry.write = found;
    // Create makes a file that is not there, in a folder that is.
    entry.create = found == Condition::kFileNotFound ? Condition::kOk : found;
    if (entry.create == Condition::kOk) {
      entry.host_name = Readable(name.path);
      entry.free_bytes = FreeBytes(name.folder);
    }
  }
  // A missing file in an existing folder is kFileNotFound and names no folder here.
  if (found == Condition::kPathNotFound) {
    entry.missing_folder = MissingFolder(names, full_name);
  }
  return entry;
}

HostEntry LookUpUnit(DeviceUnit unit) {
  // The read path serves for both directions, as the console's input and output share one
  // identity.
  HostEntry entry = DeviceEntry(DeviceUnitPath(unit, Access::kRead), {});
  entry.create = Condition::kAccessDenied;
  return entry;
}

}  // namespace platform::win32
