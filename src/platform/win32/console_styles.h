// UTF-8 text with the usual colour sequences (ESC [ ... m) as a console
// shows it without VT processing: runs of UTF-16 characters, each with the
// console's own text attribute. The colours are the eight of the usual
// sequences in the console's order (blue, green and red bits), bold is the
// bright half, faint the dark one, and 0 (or none) the attribute the console
// had. Any other sequence is dropped; a byte that begins no whole UTF-8
// character is its code page 437 glyph, so nothing is lost from sight.
#ifndef DROVALIN_PLATFORM_WIN32_CONSOLE_STYLES_H_
#define DROVALIN_PLATFORM_WIN32_CONSOLE_STYLES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::win32 {

struct StyledRun {
  std::wstring text;
  std::uint16_t attributes = 0;

  bool operator==(const StyledRun&) const = default;
};

// The runs of `text` on a console whose attribute is `plain` at first. A
// line feed comes as CR LF, as a console takes a line end.
std::vector<StyledRun> StyledRuns(std::string_view text, std::uint16_t plain);

// The characters alone, the colour sequences kept, for a console in VT mode.
std::wstring ConsoleCharacters(std::string_view text);

}  // namespace platform::win32

#endif  // DROVALIN_PLATFORM_WIN32_CONSOLE_STYLES_H_
