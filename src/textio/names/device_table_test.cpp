/*
 * Checks which names count as devices, running spellings through DeviceCodeOf and comparing the
 * codes.
 */
#include "textio/names/device_table.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace textio {
namespace {

TEST(DeviceNameTest, WhichNamesAreDeviceNames) {
  // "KYBDX:" and "KYB:" have the colon one place too late or too early; "COM3:" has it in the
  // right place but matches no row.
  const std::vector<std::pair<std::string, int>> cases = {
      {"KYBD:", kKeyboard},
      {"kybd:", kKeyboard},
      {"Scrn:anything", kScreen},
      {"CONS:", kConsoleDevice},
      {"COM1:9600,N,8,1", kCom1},
      {"com2:", kCom2},
      {"LPT1:", kLpt1},
      {"lpt2:bin", kLpt2},
      {"LPT3: BIN ", kLpt3},
      {"PIPE:", kPipe},
      // File names.
      {"KYBD", kFileName},
      {"KYBD.TXT", kFileName},
      {"C:KYBD:", kFileName},
      {"KYBDX:", kFileName},
      {"KYB:", kFileName},
      {"COM3:", kFileName},
      {"NUL:", kFileName},
      {"", kFileName},
  };
  for (const auto& [name, code] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(DeviceCodeOf(name), code);
  }
}

}  // namespace
}  // namespace textio
