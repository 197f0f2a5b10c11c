// The glyphs of code page 437, the character set of the PC display, as UTF-8
// for a terminal. 00h, which the display shows as an empty cell, is a blank.
#ifndef DROVALIN_PLATFORM_POSIX_CP437_H_
#define DROVALIN_PLATFORM_POSIX_CP437_H_

#include <string>
#include <string_view>

namespace platform::posix {

std::string_view Cp437Utf8(unsigned char byte);

// Console stream bytes as a terminal that cannot show the screen gets them:
// CR, LF, tab and bell act as on the screen, every other byte is its glyph,
// so no byte of a report ever makes an escape sequence. Appended to `out`.
void AppendStreamGlyphs(std::string& out, std::string_view bytes);

}  // namespace platform::posix

#endif  // DROVALIN_PLATFORM_POSIX_CP437_H_
