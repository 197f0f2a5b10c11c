#include "platform/win32/dos_devices.h"

#include <array>
#include <cwchar>

namespace platform::win32 {

namespace {

constexpr const wchar_t* kConsoleIn = L"CONIN$";
constexpr const wchar_t* kConsoleOut = L"CONOUT$";
constexpr const wchar_t* kNull = L"\\\\.\\NUL";
constexpr std::array<const wchar_t*, 4> kSerial = {
    L"\\\\.\\COM1", L"\\\\.\\COM2", L"\\\\.\\COM3", L"\\\\.\\COM4"};
constexpr std::array<const wchar_t*, 3> kPrinter = {
    L"\\\\.\\LPT1", L"\\\\.\\LPT2", L"\\\\.\\LPT3"};

struct Reserved {
  std::string_view name;
  const wchar_t* path;  // nullptr: the console
};

constexpr std::array<Reserved, 11> kReserved = {{
    {"NUL", kNull},
    {"CON", nullptr},
    {"AUX", kSerial[0]},
    {"COM1", kSerial[0]},
    {"COM2", kSerial[1]},
    {"COM3", kSerial[2]},
    {"COM4", kSerial[3]},
    {"PRN", kPrinter[0]},
    {"LPT1", kPrinter[0]},
    {"LPT2", kPrinter[1]},
    {"LPT3", kPrinter[2]},
}};

const wchar_t* Console(Access access) {
  return access == Access::kRead ? kConsoleIn : kConsoleOut;
}

}  // namespace

const wchar_t* ReservedNameDevice(std::string_view component, Access access) {
  const std::string_view base = component.substr(0, component.find('.'));
  for (const Reserved& r : kReserved) {
    if (r.name == base) return r.path != nullptr ? r.path : Console(access);
  }
  return nullptr;
}

const wchar_t* DeviceUnitPath(DeviceUnit unit, Access access) {
  switch (unit) {
    case DeviceUnit::kTerminal:
      return Console(access);
    case DeviceUnit::kSerial1:
      return kSerial[0];
    case DeviceUnit::kSerial2:
      return kSerial[1];
    case DeviceUnit::kPrinter1:
      return kPrinter[0];
    case DeviceUnit::kPrinter2:
      return kPrinter[1];
    case DeviceUnit::kPrinter3:
      return kPrinter[2];
  }
  return Console(access);
}

bool IsConsolePath(const wchar_t* path) {
  return std::wcscmp(path, kConsoleIn) == 0 ||
         std::wcscmp(path, kConsoleOut) == 0;
}

bool IsNullPath(const wchar_t* path) { return std::wcscmp(path, kNull) == 0; }

bool IsPortPath(const wchar_t* path) {
  return !IsConsolePath(path) && !IsNullPath(path);
}

int DeviceNumber(const wchar_t* path) {
  if (IsNullPath(path)) return 1;
  if (IsConsolePath(path)) return 2;
  for (std::size_t i = 0; i < kSerial.size(); ++i) {
    if (std::wcscmp(path, kSerial[i]) == 0) return 3 + static_cast<int>(i);
  }
  for (std::size_t i = 0; i < kPrinter.size(); ++i) {
    if (std::wcscmp(path, kPrinter[i]) == 0) {
      return 3 + static_cast<int>(kSerial.size() + i);
    }
  }
  return 0;
}

// The ports' and the null device's paths are \\.\ and the name.
std::string DeviceName(const wchar_t* path) {
  if (IsConsolePath(path)) return "CON";
  std::string name;
  for (const wchar_t* p = path + 4; *p != L'\0'; ++p) {
    name += static_cast<char>(*p);
  }
  return name;
}

}  // namespace platform::win32
