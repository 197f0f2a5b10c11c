// DOS's own device names, the same on every host: a last component NUL,
// CON, AUX, PRN, COM1 to COM4 or LPT1 to LPT3, with any extension, names
// that device in any folder; AUX is COM1 and PRN is LPT1. No other name is
// a device: what a host reserves besides (COM5, LPT9, CONIN$, CLOCK$, ...)
// is an ordinary file. Each host maps the devices to its own.
#ifndef DROVALIN_PLATFORM_RESERVED_NAMES_H_
#define DROVALIN_PLATFORM_RESERVED_NAMES_H_

#include <string_view>

#include "platform/platform.h"

namespace platform {

enum class ReservedDevice {
  kNone,
  kNul,
  kCon,
  kCom1,
  kCom2,
  kCom3,
  kCom4,
  kLpt1,
  kLpt2,
  kLpt3,
};

// The device a last component names; the component is in upper case.
ReservedDevice ReservedDeviceOf(std::string_view component);

// The device a unit of the device table reaches: the terminal is CON,
// COM1: COM1, LPT1: LPT1, and so on.
ReservedDevice ReservedDeviceOf(DeviceUnit unit);

// The device's own name: "NUL", "CON", "COM1", ... ("" for kNone).
std::string_view ReservedDeviceName(ReservedDevice device);

}  // namespace platform

#endif  // DROVALIN_PLATFORM_RESERVED_NAMES_H_
