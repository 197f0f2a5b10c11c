// Text for a person on one of the process's standard streams: drovalin-check's
// listing and notes, UTF-8 with the usual colour sequences (ESC [ ... m) in
// it. Each host writes it so that it shows as meant, and defines WriteText
// (posix/, win32/): Linux hands the bytes to the stream, whatever it is; on
// Windows a file or pipe gets the bytes too, and a console gets the
// characters, with their colours in VT mode where the console has one and in
// its own text attributes where it has not.
#ifndef DROVALIN_PLATFORM_TEXT_OUTPUT_H_
#define DROVALIN_PLATFORM_TEXT_OUTPUT_H_

#include <cstdio>
#include <string_view>

namespace platform {

// Writes `text` to `stream` (stdout or stderr), after what the stream holds.
void WriteText(std::FILE* stream, std::string_view text);

}  // namespace platform

#endif  // DROVALIN_PLATFORM_TEXT_OUTPUT_H_
