#include "platform/reserved_names.h"

#include <array>
#include <utility>

namespace platform {

namespace {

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
  const std::string_view base = component.substr(0, component.find('.'));
  for (const auto& [name, device] : kReserved) {
    if (name == base) return device;
  }
  return ReservedDevice::kNone;
}

std::string_view ReservedDeviceName(ReservedDevice device) {
  static constexpr std::array<std::string_view, 10> kNames = {
      "", "NUL", "CON", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3"};
  return kNames[static_cast<std::size_t>(device)];
}

}  // namespace platform
