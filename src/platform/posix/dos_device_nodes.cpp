#include "platform/posix/dos_device_nodes.h"

#include <array>
#include <utility>

namespace platform::posix {

namespace {

constexpr const char* kNull = "/dev/null";
constexpr const char* kTerminal = "/dev/tty";
constexpr std::array<const char*, 4> kSerial = {"/dev/ttyS0", "/dev/ttyS1",
                                                "/dev/ttyS2", "/dev/ttyS3"};
constexpr std::array<const char*, 3> kPrinter = {"/dev/lp0", "/dev/lp1",
                                                 "/dev/lp2"};

constexpr std::array<std::pair<std::string_view, const char*>, 11> kReserved = {
    {
        {"NUL", kNull},
        {"CON", kTerminal},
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

}  // namespace

const char* ReservedNameNode(std::string_view component) {
  const std::string_view base = component.substr(0, component.find('.'));
  for (const auto& [name, node] : kReserved) {
    if (name == base) return node;
  }
  return nullptr;
}

const char* DeviceUnitNode(DeviceUnit unit) {
  switch (unit) {
    case DeviceUnit::kTerminal:
      return kTerminal;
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
  return kTerminal;
}

}  // namespace platform::posix
