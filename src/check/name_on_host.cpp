/*
 * Sorts a name into empty, device, pipe or file and asks the host about it, stopping at the first
 * step that settles it. Subject then turns the result into the text shown to people.
 */
#include "check/name_on_host.h"

#include "check/printable.h"
#include "core/runtime_error.h"
#include "textio/names/device_table.h"

namespace check {

NameOnHost LookUpName(platform::HostPlatform& platform,
                      const std::string& given) {
  NameOnHost name;
  name.given = given;
  if (given.empty()) return name;
  name.device_code = textio::DeviceCodeOf(given);
  if (name.device_code != textio::kFileName) {
    // A pipe gets no host entry, so has_entry stays false.
    if (name.device_code != textio::kPipe) {
      name.entry = platform.LookUpDevice(textio::FindDevice(given)->unit);
      name.has_entry = true;
    }
    return name;
  }
  try {
    // When FullName throws, nothing is assigned: full_name stays empty and Subject falls back to
    // the name as given.
    name.full_name = textio::FullName(platform, given, &name.report);
  } catch (const core::RuntimeError& e) {
    name.refused = e.number;
    return name;
  }
  name.entry = platform.LookUp(name.full_name);
  name.has_entry = true;
  std::string path;
  name.drive_there = platform.CurrentDirectory(name.full_name[0], &path) ==
                     platform::Condition::kOk;
  return name;
}

std::string Subject(const NameOnHost& name, int file_number) {
  if (name.given.empty()) {
    return "file " + std::to_string(file_number) + " (no name)";
  }
  const std::string shown = Printable(
      name.full_name.empty() ? name.given : DosSpelling(name.full_name));
  const std::string& host = name.entry.host_name;
  return host.empty() ? shown : shown + " (" + Printable(host) + ")";
}

}  // namespace check
