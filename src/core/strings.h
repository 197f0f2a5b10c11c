// The string operations the procedures use, with their failures. Strings are
// bytes with a 16-bit length of at most 32,767; positions count from 1.
#ifndef DROVALIN_CORE_STRINGS_H_
#define DROVALIN_CORE_STRINGS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "core/string_variable.h"

namespace core {

constexpr int kMaxStringLength = 32767;

inline int Len(std::string_view text) { return static_cast<int>(text.size()); }
// Raises 5 for a negative length or a start below 1.
std::string Mid(std::string_view text, std::int16_t start, std::int16_t length);
// The same substring as Mid, as a view of `text` rather than a copy: for a
// statement that assigns it at once, so that no new string is made.
std::string_view MidView(std::string_view text, std::int16_t start,
                         std::int16_t length);
// The string of the one byte `code`; raises 5 outside 0 to 255.
std::string Chr(int code);
// Equal length and equal bytes.
bool Equal(const std::string& a, const std::string& b);
// variable = text. A text that is the start of the variable itself, as a
// substring from position 1 is, only shortens it.
void Assign(std::string& variable, std::string_view text);
inline void Assign(StringVariable& variable, std::string_view text) {
  variable.Assign(text);
}
// Raises 5 when the result would pass 32,767 bytes.
std::string Concat(const std::string& a, const std::string& b);

}  // namespace core

#endif  // DROVALIN_CORE_STRINGS_H_
