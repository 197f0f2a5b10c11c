#include "check/name_on_host.h"

#include <algorithm>
#include <cstdio>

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
    if (name.device_code != textio::kPipe) {
      name.entry = platform.LookUpDevice(textio::FindDevice(given)->unit);
      name.has_entry = true;
    }
    return name;
  }
  try {
    name.full_name = textio::FullName(platform, given, &name.report);
  } catch (const core::RuntimeError& e) {
    name.refused = e.number;
    return name;
  }
  name.entry = platform.LookUp(name.full_name);
  name.has_entry = true;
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

const char* KindWords(platform::EntryKind kind) {
  switch (kind) {
    case platform::EntryKind::kMissing:
      return "not there";
    case platform::EntryKind::kFile:
      return "a disk file";
    case platform::EntryKind::kFolder:
      return "a folder";
    case platform::EntryKind::kPipe:
      return "a FIFO or socket";
    case platform::EntryKind::kDevice:
      return "a device";
    case platform::EntryKind::kTerminal:
      return "the terminal";
    case platform::EntryKind::kNullDevice:
      return "the null device";
    case platform::EntryKind::kDescriptor:
      return "a descriptor this process holds";
  }
  return "";
}

bool DataForeseeable(const NameOnHost& name) {
  if (name.device_code != textio::kFileName) return false;
  switch (name.entry.kind) {
    case platform::EntryKind::kPipe:
    case platform::EntryKind::kDevice:
    case platform::EntryKind::kTerminal:
    case platform::EntryKind::kDescriptor:
      return false;
    default:
      return true;
  }
}

bool OutputForeseeable(const NameOnHost& name) {
  if (name.device_code != textio::kFileName) return false;
  const platform::EntryKind kind =
      name.entry.kind == platform::EntryKind::kDescriptor ? name.entry.held
                                                          : name.entry.kind;
  switch (kind) {
    case platform::EntryKind::kPipe:
    case platform::EntryKind::kDevice:
    case platform::EntryKind::kTerminal:
      return false;
    default:
      return true;
  }
}

std::string DosSpelling(std::string_view full_name) {
  std::string text(full_name);
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

namespace {

// The length of the UTF-8 sequence at `at` when it is a whole one for a
// character that is no control (U+00A0 and above), 0 otherwise.
std::size_t PrintableSequence(std::string_view text, std::size_t at) {
  const auto b = static_cast<unsigned char>(text[at]);
  const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
  if (length == 0 || b > 0xF4 || at + length > text.size()) return 0;
  char32_t code = b & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[at + i]);
    if ((c & 0xC0) != 0x80) return 0;
    code = (code << 6) | (c & 0x3F);
  }
  static constexpr char32_t kLeast[] = {0, 0, 0xA0, 0x800, 0x10000};
  if (code < kLeast[length] || code > 0x10FFFF ||
      (code >= 0xD800 && code <= 0xDFFF)) {
    return 0;
  }
  return length;
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b >= 0x20 && b < 0x7F) {
      out += text[i++];
      continue;
    }
    if (const std::size_t n = PrintableSequence(text, i); n > 0) {
      out.append(text.substr(i, n));
      i += n;
      continue;
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", b);
    out += hex;
    ++i;
  }
  return out;
}

}  // namespace check
