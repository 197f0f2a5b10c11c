/*
 * Converts between code page 437 bytes and UTF-16 one character at a time through the Cp437 table
 * functions, with no state kept between calls.
 */
#include "platform/win32/console_text.h"

#include "platform/cp437.h"

namespace platform::win32 {

namespace {

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::string TextBytes(std::wstring_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A full pair is one character and so gives one substitute; the extra increment skips its
    // second half. A surrogate without its partner goes to the table lookup by itself.
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() &&
        IsLowSurrogate(text[i + 1])) {
      ++i;
      bytes += kSubstitute;
      continue;
    }
    const int b = Cp437Byte(static_cast<char16_t>(text[i]));
    // A negative result means the character has no byte.
    bytes += b < 0 ? kSubstitute : static_cast<char>(b);
  }
  return bytes;
}

std::wstring NameText(std::string_view bytes) {
  std::wstring text;
  text.reserve(bytes.size());
  for (const char b : bytes) {
    // Without the cast to unsigned char, bytes from 80h up could turn negative where char is
    // signed.
    text += static_cast<wchar_t>(Cp437CodePoint(static_cast<unsigned char>(b)));
  }
  return text;
}

wchar_t ConsoleGlyph(char byte) {
  if (byte == '\r' || byte == '\n' || byte == '\t' || byte == '\a')
    return static_cast<wchar_t>(byte);
  return static_cast<wchar_t>(Cp437CodePoint(static_cast<unsigned char>(byte)));
}

void AppendConsoleGlyphs(std::wstring& out, std::string_view bytes) {
  for (const char b : bytes) out += ConsoleGlyph(b);
}

}  // namespace platform::win32
