/*
 * Turns device names and device units into Windows paths, and tells from such a path which device
 * it is. Both lookups first get a ReservedDevice from the shared DOS table and then index one path
 * table with it. The path is afterwards the device's only identity: the later questions compare
 * its text, so they expect the exact spellings defined here.
 */
#include "platform/win32/dos_devices.h"

#include <array>
#include <cwchar>

#include "platform/reserved_names.h"

namespace platform::win32 {

namespace {

constexpr const wchar_t* kConsoleIn = L"CONIN$";
constexpr const wchar_t* kConsoleOut = L"CONOUT$";
constexpr const wchar_t* kNull = L"\\\\.\\NUL";
constexpr std::array<const wchar_t*, 4> kSerial = {
    L"\\\\.\\COM1", L"\\\\.\\COM2", L"\\\\.\\COM3", L"\\\\.\\COM4"};
constexpr std::array<const wchar_t*, 3> kPrinter = {
    L"\\\\.\\LPT1", L"\\\\.\\LPT2", L"\\\\.\\LPT3"};

// By ReservedDevice, from kNul on; nullptr: the console.
constexpr std::array<const wchar_t*, 9> kReservedPath = {
    kNull,      nullptr,     kSerial[0],  kSerial[1], kSerial[2],
    kSerial[3], kPrinter[0], kPrinter[1], kPrinter[2]};

// Any access other than kRead gets the output side.
const wchar_t* Console(Access access) {
  return access == Access::kRead ? kConsoleIn : kConsoleOut;
}

// The host path of a device; the console's depends on the access.
const wchar_t* PathOf(ReservedDevice device, Access access) {
  // The table starts at kNul, hence the - 1: kCom1 is 3 and reads entry 2, \\.\COM1. kNone must
  // not get here, as its index would lie outside the table.
  const wchar_t* path = kReservedPath[static_cast<std::size_t>(device) - 1];
  return path != nullptr ? path : Console(access);
}

}  // namespace

const wchar_t* ReservedNameDevice(std::string_view component, Access access) {
  const ReservedDevice device = ReservedDeviceOf(component);
  // Must come before PathOf, which has no entry for kNone.
  if (device == ReservedDevice::kNone) return nullptr;
  return PathOf(device, access);
}

const wchar_t* DeviceUnitPath(DeviceUnit unit, Access access) {
  return PathOf(ReservedDeviceOf(unit), access);
}

bool IsConsolePath(const wchar_t* path) {
  return std::wcscmp(path, kConsoleIn) == 0 ||
         std::wcscmp(path, kConsoleOut) == 0;
}

bool IsNullPath(const wchar_t* path) { return std::wcscmp(path, kNull) == 0; }

// Decides by exclusion, so it is meaningful only for a path already known to be a device's.
bool IsPortPath(const wchar_t* path) {
  return !IsConsolePath(path) && !IsNullPath(path);
}

// NUL is 1, the console 2, COM1 to COM4 are 3 to 6 and LPT1 to LPT3 are 7 to 9.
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
  // Comes first because CONIN$ and CONOUT$ lack the four-character prefix skipped below.
  if (IsConsolePath(path)) return "CON";
  std::string name;
  for (const wchar_t* p = path + 4; *p != L'\0'; ++p) {
    name += static_cast<char>(*p);
  }
  return name;
}

}  // namespace platform::win32
