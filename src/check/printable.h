// Names and words as drovalin-check shows them to people: every byte that
// could be a control to a terminal, or is no text, escaped so that a line
// stays one line and reads back as the bytes it holds.
#ifndef DROVALIN_CHECK_PRINTABLE_H_
#define DROVALIN_CHECK_PRINTABLE_H_

#include <string>
#include <string_view>

namespace check {

// Bytes below 20h, 7Fh, and 80h and above that are not part of a whole
// UTF-8 character from U+00A0 on (a host's own names) as \xNN. A backslash
// that could be read as the start of an escape (one before an escaped byte,
// another backslash or "x" and two hex digits) is shown as \\: C:\X and
// the byte 80h read C:\X\\\x80.
std::string Printable(std::string_view text);

// A full name in the one spelling people read: '\' between its parts.
std::string DosSpelling(std::string_view full_name);

}  // namespace check

#endif  // DROVALIN_CHECK_PRINTABLE_H_
