/*
 * Finds the DOS device behind a file name or a device unit, and gives a device its name, by lookup
 * in fixed tables.
 */
#include "platform/reserved_names.h"

#include <array>
#include <utility>

namespace platform {

namespace {

// Several names may share a device: AUX and COM1 both give kCom1.
constexpr std::array<std::pair<std::string_view, ReservedDevice>, 11>
    kReserved = {{
        {"NUL", ReservedDevice::kNul},
        {"CON", ReservedDevice::kCon},
        {"AUX", ReservedDevice::kCom1},
        {"COM1", ReservedDevice::kCom1},
        {"COM2", ReservedDevice::kCom2},
        {"COM3", ReservedDevice::kCom3},
        {"COM4", ReservedDevice::kCom4},
        {"PRN", ReservedDevice::kLpt1},
        {"LPT1", ReservedDevice::kLpt1},
        {"LPT2", ReservedDevice::kLpt2},
        {"LPT3", ReservedDevice::kLpt3},
    }};

}  // namespace

ReservedDevice ReservedDeviceOf(std::string_view component) {
  // Cuts at the first dot, so "NUL.TAR.GZ" gives "NUL". Without a dot, find returns npos and
  // substr keeps the whole component.
  const std::string_view base = component.substr(0, component.find('.'));
  for (const auto& [name, device] : kReserved) {
    // The comparison is exact, so a lower-case "nul" matches nothing.
    if (name == base) return device;
  }
  return ReservedDevice::kNone;
}

ReservedDevice ReservedDeviceOf(DeviceUnit unit) {
  switch (unit) {
    case DeviceUnit::kTerminal:
      return ReservedDevice::kCon;
    case DeviceUnit::kSerial1:
      return ReservedDevice::kCom1;
    case DeviceUnit::kSerial2:
      return ReservedDevice::kCom2;
    case DeviceUnit::kPrinter1:
      return ReservedDevice::kLpt1;
    case DeviceUnit::kPrinter2:
      return ReservedDevice::kLpt2;
    case DeviceUnit::kPrinter3:
      return ReservedDevice::kLpt3;
  }
  // Reached only by a value outside the cases above.
  return ReservedDevice::kCon;
}

std::string_view ReservedDeviceName(ReservedDevice device) {
  static constexpr std::array<std::string_view, 10> kNames = {
      "", "NUL", "CON", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3"};
  // The enumerator is the index, so kNames must keep the enum's order: kLpt1 is 7 and picks
  // "LPT1".
  return kNames[static_cast<std::size_t>(device)];
}

}  // namespace platform
