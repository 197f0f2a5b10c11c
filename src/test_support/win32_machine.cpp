/*
 * Runs tests against the real Windows host inside a scratch folder, which stays the current folder
 * for as long as the object lives. The constructor enters the folder before the platform starts;
 * the destructor stops the platform, closes held handles and leaves the folder before deleting it,
 * since either would block the removal. Files are created and read back through HostPath, so both
 * sides reach the same entry. Calls returning Unsupported give std::nullopt on success and
 * otherwise a text saying why this machine cannot do it.
 */
#include "test_support/win32_machine.h"

#include <algorithm>
#include <map>

#include "platform/win32/windows_api.h"

namespace test_support {

namespace fs = std::filesystem;

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE;

// The names the tests give are ASCII.
std::string Narrow(const std::wstring& text) {
  // One byte comes out for each UTF-16 unit, so a name outside ASCII keeps its length but shows
  // question marks.
  std::string bytes;
  for (const wchar_t c : text) bytes += c < 0x80 ? static_cast<char>(c) : '?';
  return bytes;
}

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Everything below a \\?\ folder, then the folder: entries whose names
// Windows reserves are removed by that form of their path alone.
void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      // Entering these two would recurse without end; continue still runs the FindNextFileW in the
      // loop condition.
      if (name == L"." || name == L"..") continue;
      // The read-only attribute has to go first, because DeleteFileW refuses a file that carries
      // it.
      const std::wstring path = folder + L"\\" + name;
      ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      // A link to a folder is not entered, so the entries of its target stay; only the link itself
      // is removed.
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
          (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        RemoveTree(path);
      } else if (!::DeleteFileW(path.c_str())) {
        ::RemoveDirectoryW(path.c_str());  // a link to a folder
      }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
  }
  ::RemoveDirectoryW(folder.c_str());
}

}  // namespace

Win32Machine::Win32Machine()
    : previous_(fs::current_path()), work_(fs::path(scratch_.path()) / "work") {
  fs::create_directory(work_);
  fs::current_path(work_);
  host_ = std::make_unique<platform::win32::Win32Platform>(L"drovalin");
  host_->Start();
}

Win32Machine::~Win32Machine() {
  host_->Terminate(0);
  host_.reset();
  // FileInUse opened these without sharing deletion, so held.txt could not be removed while one is
  // open.
  for (void* handle : held_) ::CloseHandle(handle);
  // Windows will not remove a process's current folder, so this must come before RemoveTree.
  fs::current_path(previous_);
  RemoveTree(HostPath(""));
}

// Windows takes a path of this form literally and does not convert slashes in it, so the loop
// does: "a/b" becomes the working folder followed by \a\b. An empty name gives the working folder
// itself, with no trailing backslash.
std::wstring Win32Machine::HostPath(const std::string& relative) const {
  std::wstring path = L"\\\\?\\" + work_.wstring();
  if (!relative.empty()) path += L'\\';
  for (const char c : relative) {
    path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
  }
  return path;
}

std::string Win32Machine::SpellingOfCreated(const std::string& name) {
  return Upper(name);
}

void Win32Machine::AddFolder(const std::string& relative) {
  fs::create_directories(work_ / relative);
}

void Win32Machine::AddFile(const std::string& relative,
                           const std::string& bytes) {
  fs::create_directories((work_ / relative).parent_path());
  // CREATE_ALWAYS fails on an existing read-only file, so the attribute is reset first; for a new
  // file that call fails harmlessly.
  const std::wstring path = HostPath(relative);
  ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll,
                                 nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
              nullptr);
  ::CloseHandle(h);
}

void Win32Machine::MakeReadOnly(const std::string& relative) {
  ::SetFileAttributesW(HostPath(relative).c_str(), FILE_ATTRIBUTE_READONLY);
}

Unsupported Win32Machine::AddLink(const std::string& relative,
                                  const std::string& target) {
  const std::wstring link = HostPath(relative);
  // Windows keeps file links and folder links apart, so the target's kind is looked up first. A
  // target that does not exist gets a file link.
  const DWORD attributes = ::GetFileAttributesW(HostPath(target).c_str());
  DWORD flags = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    flags |= SYMBOLIC_LINK_FLAG_DIRECTORY;
  }
  if (!::CreateSymbolicLinkW(link.c_str(), HostPath(target).c_str(), flags)) {
    return "this user may not make symbolic links";
  }
  // This asks about the link itself and does not follow it, so a link to a missing target still
  // counts as made.
  if (::GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES) {
    return "this host makes no symbolic link (wine's CreateSymbolicLinkW "
           "answers that it did, and leaves none)";
  }
  return std::nullopt;
}

Unsupported Win32Machine::AddHardLink(const std::string& relative,
                                      const std::string& target) {
  if (!::CreateHardLinkW(HostPath(relative).c_str(), HostPath(target).c_str(),
                         nullptr)) {
    return "this file system makes no hard links";
  }
  return std::nullopt;
}

Unsupported Win32Machine::MissingDrive(char* drive) {
  // Letters are tried from Z: down, and *drive is written only when a free one is found.
  for (char d = 'Z'; d >= 'D'; --d) {
    const wchar_t root[] = {static_cast<wchar_t>(d), L':', L'\\', 0};
    if (::GetDriveTypeW(root) == DRIVE_NO_ROOT_DIR) {
      *drive = d;
      return std::nullopt;
    }
  }
  return "every drive letter from D: to Z: is a drive here";
}

// NUL always; the console when this process has one; a port or printer
// when Windows names it (AUX is COM1, PRN is LPT1).
bool Win32Machine::HasDevice(const std::string& name) {
  if (name == "NUL") return true;
  if (name == "CON") {
    // The open fails when the process has no console, which is the answer wanted.
    const HANDLE h =
        ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, kShareAll,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(h);
    return true;
  }
  const std::string device = name == "AUX"   ? "COM1"
                             : name == "PRN" ? "LPT1"
                                             : name;
  wchar_t target[MAX_PATH];
  // Only whether the name has a mapping matters; a result of 0 means none, and the target text is
  // not used.
  return ::QueryDosDeviceW(std::wstring(device.begin(), device.end()).c_str(),
                           target, MAX_PATH) != 0;
}

// A file this machine holds open for reading, letting others read it but
// not write it, as another program would.
Unsupported Win32Machine::FileInUse(std::string* full_name) {
  AddFile("held.txt", "held");
  const HANDLE h =
      ::CreateFileW(HostPath("held.txt").c_str(), GENERIC_READ, FILE_SHARE_READ,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "held.txt cannot be held open";
  // The handle outlives this call, which keeps the file in use until the destructor closes it.
  held_.push_back(h);
  *full_name = Full("HELD.TXT");
  return std::nullopt;
}

std::optional<std::string> Win32Machine::Contents(const std::string& relative) {
  const std::wstring path = HostPath(relative);
  // A missing entry or a folder gives std::nullopt, while an empty file gives an empty string.
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return std::nullopt;
  }
  const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  char block[64 * 1024];
  DWORD got = 0;
  // A successful read of 0 bytes marks the end: 100,000 bytes arrive as 65,536, then 34,464, then
  // 0.
  while (::ReadFile(h, block, sizeof block, &got, nullptr) && got > 0) {
    bytes.append(block, got);
  }
  ::CloseHandle(h);
  return bytes;
}

std::vector<std::string> Win32Machine::Entries(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  const HANDLE search =
      ::FindFirstFileW((HostPath(folder) + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(Narrow(name));
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  // The search order depends on the file system; sorting by byte value makes lists comparable,
  // with "B" before "a".
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace test_support
