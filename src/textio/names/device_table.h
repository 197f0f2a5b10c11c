// The device table: the device names "KYBD:", "SCRN:", "CONS:", "COM1:",
// "COM2:", "LPT1:" to "LPT3:" and "PIPE:", what each device accepts, and the
// option text that may follow the colon. A name whose fifth character is a
// colon and whose first four characters name a device, in any letter case,
// is a device name; every other name is a file name.
#ifndef DROVALIN_TEXTIO_NAMES_DEVICE_TABLE_H_
#define DROVALIN_TEXTIO_NAMES_DEVICE_TABLE_H_

#include <optional>
#include <string_view>

#include "platform/platform.h"

namespace textio {

// A device's code, as a file record keeps it: 0 for a name that goes to the
// host's file services. The codes name devices; nothing is found by them.
enum DeviceCode : int {
  kFileName = 0,
  kKeyboard = -1,
  kScreen = -2,
  kConsoleDevice = -3,
  kCom1 = -4,
  kCom2 = -5,
  kLpt1 = -6,
  kLpt2 = -7,
  kLpt3 = -8,
  kPipe = -9,
};

constexpr int kPrinterWidth = 80;

enum class DeviceOptions { kIgnored, kPrinter, kSerial };

// One row of the device table.
struct Device {
  std::string_view name;  // without the colon
  DeviceCode code;
  bool reads;
  bool writes;
  std::string_view line_end;  // written at the end of every line
  DeviceOptions options;
  platform::DeviceUnit unit;  // the host counterpart
};

// The device-name test: the row of a device name, nullptr for a file name.
const Device* FindDevice(std::string_view name);

// The device code of a name, kFileName for a file name.
DeviceCode DeviceCodeOf(std::string_view name);

// The option text of a device name: what follows the colon.
std::string_view OptionText(std::string_view name);

// A printer accepts no option text or "BIN", in any letter case, with blanks
// around it.
bool ValidPrinterOptions(std::string_view text);

// A serial port's option text: speed, parity, data bits and stop bits, each
// optional, separated by commas ("9600,N,8,1", "1200", ",E,7"). Nothing for
// any other text.
std::optional<platform::SerialSettings> SerialOptions(std::string_view text);

}  // namespace textio

#endif  // DROVALIN_TEXTIO_NAMES_DEVICE_TABLE_H_
