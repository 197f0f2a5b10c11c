#include "check/name_on_host.h"

#include <cstdio>

#include "core/runtime_error.h"
#include "textio/names/device_table.h"
#include "textio/names/full_name.h"

namespace check {

NameOnHost LookUpName(platform::Platform& platform, const HostView& view,
                      const std::string& given) {
  NameOnHost name;
  name.given = given;
  if (given.empty()) return name;
  name.device_code = textio::DeviceCodeOf(given);
  if (name.device_code != textio::kFileName) {
    if (name.device_code != textio::kPipe) {
      name.device_condition =
          view.LookDevice(textio::FindDevice(given)->unit, &name.device_node);
    }
    return name;
  }
  try {
    name.full_name = textio::FullName(platform, given);
  } catch (const core::RuntimeError& e) {
    name.refused = e.number;
    return name;
  }
  name.entry = view.Look(name.full_name);
  return name;
}

std::string Subject(const NameOnHost& name, int file_number) {
  if (name.given.empty()) {
    return "file " + std::to_string(file_number) + " (no name)";
  }
  const std::string shown =
      Printable(name.full_name.empty() ? name.given : name.full_name);
  const std::string& host =
      name.device_code != 0 ? name.device_node : name.entry.host_path;
  return host.empty() ? shown : shown + " (" + Printable(host) + ")";
}

std::string Printable(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace check
