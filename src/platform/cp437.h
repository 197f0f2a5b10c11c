// Code page 437, the character set of the PC display and of DOS names: the
// glyph of every byte, as a code point and as UTF-8 for a terminal, and the
// way back from a code point to its byte. 00h, which the display shows as an
// empty cell, is a blank.
#ifndef DROVALIN_PLATFORM_CP437_H_
#define DROVALIN_PLATFORM_CP437_H_

#include <string>
#include <string_view>

namespace platform {

// The glyph of a byte.
char16_t Cp437CodePoint(unsigned char byte);
std::string_view Cp437Utf8(unsigned char byte);

// The byte of a character of text: ASCII, its controls included, is itself;
// any other character is the byte whose glyph it is (U+00E9 is 82h, U+263A
// is 01h), or -1 when code page 437 has no such glyph.
int Cp437Byte(char16_t code_point);

// Console stream bytes as a terminal that cannot show the screen gets them:
// CR, LF, tab and bell act as on the screen, every other byte is its glyph,
// so no byte of a report ever makes an escape sequence. Appended to `out`.
void AppendStreamGlyphs(std::string& out, std::string_view bytes);

}  // namespace platform

#endif  // DROVALIN_PLATFORM_CP437_H_
