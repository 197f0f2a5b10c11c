// Text between the program, whose bytes are code page 437, and Windows,
// whose text is UTF-16: always through the project's own table, never
// through the user's ANSI or console code page.
#ifndef DROVALIN_PLATFORM_WIN32_CONSOLE_TEXT_H_
#define DROVALIN_PLATFORM_WIN32_CONSOLE_TEXT_H_

#include <string>
#include <string_view>

namespace platform::win32 {

// Stands for a character that code page 437 cannot show. Below 20h, it can
// be part of no name the program builds, so a name holding one is refused
// whole and never becomes the name of another file.
constexpr char kSubstitute = 0x1A;

// The bytes of host text: each character its byte, kSubstitute for one
// that has none (a character beyond 16 bits, two units, is one).
std::string TextBytes(std::wstring_view text);

// The bytes of a name or path as host text: each byte its glyph.
std::wstring NameText(std::string_view bytes);

// A byte written to a console as a stream: CR, LF, tab and bell act, every
// other byte shows its glyph, so no byte of a report is ever taken for a
// console's control sequence.
wchar_t ConsoleGlyph(char byte);
void AppendConsoleGlyphs(std::wstring& out, std::string_view bytes);

}  // namespace platform::win32

#endif  // DROVALIN_PLATFORM_WIN32_CONSOLE_TEXT_H_
