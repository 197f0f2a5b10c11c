/*
 * Decides whether a name means a device and checks the option text after its colon. FindDevice
 * does the matching against a fixed table, and DeviceCodeOf builds on it. OptionText relies on a
 * name that FindDevice accepted; its result goes to ValidPrinterOptions or SerialOptions,
 * according to the row's options.
 */
#include "textio/names/device_table.h"

#include <array>
#include <charconv>

namespace textio {

namespace {

using platform::DeviceUnit;

constexpr std::size_t kNameLength = 4;
constexpr std::size_t kColon = 4;

// FindDevice hands out pointers into this table, which stay valid for the whole run.
constexpr std::array<Device, 9> kDevices = {{
    {"KYBD", kKeyboard, true, false, "", DeviceOptions::kIgnored,
     DeviceUnit::kTerminal},
    {"SCRN", kScreen, false, true, "\r", DeviceOptions::kIgnored,
     DeviceUnit::kTerminal},
    {"CONS", kConsoleDevice, false, true, "\r\n", DeviceOptions::kIgnored,
     DeviceUnit::kTerminal},
    {"COM1", kCom1, true, true, "\r", DeviceOptions::kSerial,
     DeviceUnit::kSerial1},
    {"COM2", kCom2, true, true, "\r", DeviceOptions::kSerial,
     DeviceUnit::kSerial2},
    {"LPT1", kLpt1, false, true, "\r\n", DeviceOptions::kPrinter,
     DeviceUnit::kPrinter1},
    {"LPT2", kLpt2, false, true, "\r\n", DeviceOptions::kPrinter,
     DeviceUnit::kPrinter2},
    {"LPT3", kLpt3, false, true, "\r\n", DeviceOptions::kPrinter,
     DeviceUnit::kPrinter3},
    // Every use of PIPE: fails before its row is looked at further.
    {"PIPE", kPipe, false, false, "", DeviceOptions::kIgnored,
     DeviceUnit::kTerminal},
}};

constexpr std::array<int, 14> kSpeeds = {75,    110,   150,   300,   600,
                                         1200,  1800,  2400,  4800,  9600,
                                         19200, 38400, 57600, 115200};

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// A field of decimal digits and nothing else.
std::optional<int> Number(std::string_view field) {
  int value = 0;
  // "8x" gives 8 but leaves end before the x, so it is refused. An empty field or a value too
  // large for an int sets error.
  const auto [end, error] =
      std::from_chars(field.data(), field.data() + field.size(), value);
  if (error != std::errc() || end != field.data() + field.size())
    return std::nullopt;
  return value;
}

bool SetSpeed(std::string_view field, platform::SerialSettings& s) {
  const std::optional<int> speed = Number(field);
  for (const int known : kSpeeds) {
    // An empty optional equals no int, so a field that is not a number matches no speed.
    if (speed == known) {
      s.speed = known;
      return true;
    }
  }
  return false;
}

bool SetParity(std::string_view field, platform::SerialSettings& s) {
  if (field.size() != 1) return false;
  const char p = Upper(field[0]);
  if (std::string_view("NEOSM").find(p) == std::string_view::npos) return false;
  s.parity = p;
  return true;
}

bool SetDataBits(std::string_view field, platform::SerialSettings& s) {
  const std::optional<int> bits = Number(field);
  if (!bits || *bits < 5 || *bits > 8) return false;
  s.data_bits = *bits;
  return true;
}

bool SetStopBits(std::string_view field, platform::SerialSettings& s) {
  const std::optional<int> bits = Number(field);
  // An empty optional differs from both values and returns here, so the dereference below always
  // has a value.
  if (bits != 1 && bits != 2) return false;
  s.stop_bits = *bits;
  return true;
}

}  // namespace

const Device* FindDevice(std::string_view name) {
  // The length test comes first so that the fifth character exists. "C:KYBD:" fails because its
  // fifth character is B.
  if (name.size() <= kColon || name[kColon] != ':') return nullptr;
  for (const Device& d : kDevices) {
    if (SameLetters(name.substr(0, kNameLength), d.name)) return &d;
  }
  return nullptr;
}

DeviceCode DeviceCodeOf(std::string_view name) {
  const Device* device = FindDevice(name);
  return device != nullptr ? device->code : kFileName;
}

std::string_view OptionText(std::string_view name) {
  // The name must have at least five characters, or substr throws; "COM1:" gives an empty text.
  return name.substr(kColon + 1);
}

bool ValidPrinterOptions(std::string_view text) {
  text = Trimmed(text);
  return text.empty() || SameLetters(text, "BIN");
}

std::optional<platform::SerialSettings> SerialOptions(std::string_view text) {
  using Setter = bool (*)(std::string_view, platform::SerialSettings&);
  // The order is that of the fields in the text, since the field's position picks its setter.
  constexpr std::array<Setter, 4> kFields = {SetSpeed, SetParity, SetDataBits,
                                             SetStopBits};
  platform::SerialSettings settings;
  // Blank text is valid and leaves every setting at its default.
  if (Trimmed(text).empty()) return settings;
  std::size_t field = 0;
  for (;;) {
    const std::size_t comma = text.find(',');
    // In ",E,7" field 0 is empty and keeps the default speed, field 1 sets parity E and field 2
    // sets 7 data bits. No comma follows, so the stop bits keep their default.
    const std::string_view value = Trimmed(text.substr(0, comma));
    // Tested before the empty-field check, so the trailing comma in "9600,N,8,1," is refused too,
    // and kFields is not indexed past its end.
    if (field == kFields.size()) return std::nullopt;  // one field too many
    if (!value.empty() && !kFields[field](value, settings)) return std::nullopt;
    ++field;
    if (comma == std::string_view::npos) return settings;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace textio
