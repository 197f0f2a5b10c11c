#include "check/printable.h"

#include <algorithm>
#include <cstdio>

namespace check {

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

// How the byte at `at` is shown: itself (0), as a whole character (its
// length), or escaped (-1).
int Shown(std::string_view text, std::size_t at) {
  const auto b = static_cast<unsigned char>(text[at]);
  if (b >= 0x20 && b < 0x7F) return 0;
  const std::size_t n = PrintableSequence(text, at);
  return n > 0 ? static_cast<int>(n) : -1;
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') ||
         (c >= 'a' && c <= 'f');
}

// Whether a backslash before `at` could be read as the start of an escape:
// an escaped byte, "xNN" or another backslash follows it.
bool ReadsAsEscape(std::string_view text, std::size_t at) {
  if (at >= text.size()) return false;
  if (text[at] == '\\' || Shown(text, at) < 0) return true;
  return text[at] == 'x' && at + 2 < text.size() && IsHexDigit(text[at + 1]) &&
         IsHexDigit(text[at + 2]);
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const int shown = Shown(text, i);
    if (shown == 0) {
      out += text[i];
      if (text[i] == '\\' && ReadsAsEscape(text, i + 1)) out += '\\';
      ++i;
    } else if (shown > 0) {
      out.append(text.substr(i, static_cast<std::size_t>(shown)));
      i += static_cast<std::size_t>(shown);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X",
                    static_cast<unsigned char>(text[i]));
      out += hex;
      ++i;
    }
  }
  return out;
}

std::string DosSpelling(std::string_view full_name) {
  std::string text(full_name);
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

}  // namespace check
