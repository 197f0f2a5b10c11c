#include "platform/win32/host_names.h"

#include "platform/full_name_parts.h"
#include "platform/win32/console_text.h"
#include "platform/win32/dos_devices.h"
#include "platform/win32/windows_api.h"

namespace platform::win32 {

namespace {

constexpr std::wstring_view kLongPath = L"\\\\?\\";

char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A component as host text. A byte below 20h names nothing the program can
// reach: it stands for a character of the host's that it cannot spell.
bool ComponentText(std::string_view component, std::wstring* text) {
  for (const char b : component) {
    if (static_cast<unsigned char>(b) < 0x20) return false;
  }
  *text = NameText(component);
  return true;
}

}  // namespace

bool DriveIsThere(char drive) {
  drive = AsciiUpper(drive);
  if (drive < 'A' || drive > 'Z') return false;
  const wchar_t root[] = {static_cast<wchar_t>(drive), L':', L'\\', 0};
  const UINT type = ::GetDriveTypeW(root);
  return type != DRIVE_UNKNOWN && type != DRIVE_NO_ROOT_DIR;
}

std::string HostNames::AddCurrentFolder(std::wstring_view host_folder) {
  // "C:\Users\Ann"; the root is "C:", as the folders below it are the
  // root's with '\' and their names.
  const char drive = AsciiUpper(static_cast<char>(host_folder[0]));
  std::wstring host(host_folder);
  while (host.size() > 2 && host.back() == L'\\') host.pop_back();
  std::string path;
  if (host.size() > 3) {
    for (const char b : TextBytes(std::wstring_view(host).substr(3))) {
      path += AsciiUpper(b);
    }
  }
  if (drives_.find(drive) != std::string::npos) return path;
  drives_ += drive;
  // The folder first, then each folder above it; a character the program
  // cannot spell is one byte, so the components match one for one.
  for (std::string dos = path; !dos.empty();) {
    anchors_.push_back(
        Anchor{std::string{drive, ':', '\\'} + dos + '\\', host});
    const std::size_t cut = dos.rfind('\\');
    dos.erase(cut == std::string::npos ? 0 : cut);
    host.erase(host.rfind(L'\\'));
  }
  return path;
}

Condition HostNames::CurrentDirectory(char drive, std::string* path) {
  drive = AsciiUpper(drive);
  if (!DriveIsThere(drive)) return Condition::kUnknownUnit;
  // "X:" alone is the drive's current folder.
  const wchar_t relative[] = {static_cast<wchar_t>(drive), L':', 0};
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetFullPathNameW(
        relative, static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0) return Condition::kUnknownUnit;
    if (n < full.size()) {
      full.resize(n);
      break;
    }
    full.resize(n);
  }
  if (full.size() < 3 || AsciiUpper(static_cast<char>(full[0])) != drive ||
      full[1] != L':' || full[2] != L'\\') {
    return Condition::kUnknownUnit;
  }
  *path = AddCurrentFolder(full);
  return Condition::kOk;
}

Condition HostNames::Resolve(std::string_view full_name, HostName* name) const {
  if (full_name.size() < 3 || full_name[1] != ':' ||
      !IsSeparator(full_name[2]) || full_name[0] < 'A' || full_name[0] > 'Z') {
    return Condition::kPathNotFound;
  }
  std::wstring dir{static_cast<wchar_t>(full_name[0]), L':'};
  std::size_t pos = 3;
  for (const Anchor& anchor : anchors_) {
    if (BeginsWith(full_name, anchor.dos_prefix)) {
      dir = anchor.host;
      pos = anchor.dos_prefix.size();
      break;
    }
  }
  // The folders, then the last component.
  for (;;) {
    const auto [component, end] = ComponentAt(full_name, pos);
    std::wstring text;
    if (!ComponentText(component, &text)) return Condition::kPathNotFound;
    if (end == full_name.size()) {
      name->folder =
          std::wstring(kLongPath) + dir + (dir.size() == 2 ? L"\\" : L"");
      name->last = std::string(component);
      name->device = ReservedNameDevice(component, Access::kRead) != nullptr;
      name->path = component.empty()
                       ? name->folder
                       : std::wstring(kLongPath) + dir + L'\\' + text;
      return Condition::kOk;
    }
    if (component.empty()) return Condition::kPathNotFound;
    dir += L'\\';
    dir += text;
    pos = end + 1;
  }
}

}  // namespace platform::win32
