/*
 * Turns a reserved DOS name or a device unit into a host path: both functions first obtain a
 * ReservedDevice and then index the one table, whose order must therefore follow that enum.
 */
#include "platform/posix/dos_device_nodes.h"

#include <array>

#include "platform/reserved_names.h"

namespace platform::posix {

namespace {

constexpr const char* kNull = "/dev/null";
constexpr const char* kTerminal = "/dev/tty";
constexpr std::array<const char*, 4> kSerial = {"/dev/ttyS0", "/dev/ttyS1",
                                                "/dev/ttyS2", "/dev/ttyS3"};
constexpr std::array<const char*, 3> kPrinter = {"/dev/lp0", "/dev/lp1",
                                                 "/dev/lp2"};

// By ReservedDevice, from kNul on.
constexpr std::array<const char*, 9> kReservedNode = {
    kNull,      kTerminal,   kSerial[0],  kSerial[1], kSerial[2],
    kSerial[3], kPrinter[0], kPrinter[1], kPrinter[2]};

}  // namespace

const char* ReservedNameNode(std::string_view component) {
  const ReservedDevice device = ReservedDeviceOf(component);
  if (device == ReservedDevice::kNone) return nullptr;
  // The table has no entry for kNone, so the index is the value less one: value 3 gives index 2,
  // /dev/ttyS0.
  return kReservedNode[static_cast<std::size_t>(device) - 1];
}

const char* DeviceUnitNode(DeviceUnit unit) {
  return kReservedNode[static_cast<std::size_t>(ReservedDeviceOf(unit)) - 1];
}

}  // namespace platform::posix
