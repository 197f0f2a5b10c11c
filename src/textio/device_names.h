// The device names: "KYBD:", "SCRN:", "CONS:", "COM1:", "COM2:", "LPT1:" to
// "LPT3:" and "PIPE:", each followed by its option text. A name whose fifth
// character is a colon and whose first four characters name a device, in any
// letter case, is a device name; every other name is a file name.
#ifndef DROVALIN_TEXTIO_DEVICE_NAMES_H_
#define DROVALIN_TEXTIO_DEVICE_NAMES_H_

#include <optional>
#include <string_view>

#include "platform/platform.h"

namespace textio {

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
  int code;
  bool reads;
  bool writes;
  std::string_view line_end;  // written at the end of every line
  DeviceOptions options;
  platform::DeviceUnit unit;  // the host counterpart
};

// The device-name test: the device code of a name, kFileName for a file name.
int DeviceCodeOf(std::string_view name);

// The row of a device code other than kFileName.
const Device& DeviceOf(int code);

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

#endif  // DROVALIN_TEXTIO_DEVICE_NAMES_H_
