// The host device nodes behind DOS device names: the reserved names that
// stand for a device in any folder (NUL, CON, AUX, PRN, COM1 to COM4, LPT1 to
// LPT3, with any extension), and the units of the device names.
#ifndef DROVALIN_PLATFORM_POSIX_DOS_DEVICE_NODES_H_
#define DROVALIN_PLATFORM_POSIX_DOS_DEVICE_NODES_H_

#include <string_view>

#include "platform/platform.h"

namespace platform::posix {

// The node a last component names ("NUL", "COM1.TXT"), or nullptr when it
// names no device. The component is in upper case.
const char* ReservedNameNode(std::string_view component);

// The node of a device name's unit ("COM1:" is /dev/ttyS0).
const char* DeviceUnitNode(DeviceUnit unit);

}  // namespace platform::posix

#endif  // DROVALIN_PLATFORM_POSIX_DOS_DEVICE_NODES_H_
