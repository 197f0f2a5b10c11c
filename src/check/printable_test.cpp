#include "check/printable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace check {
namespace {

// What reaches the terminal of a name: no byte a terminal could take for a
// control, whole UTF-8 characters as they are.
TEST(PrintableTest, LeavesNoControlByteAndReadsBackAsTheBytes) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"IN.TXT", "IN.TXT"},
      {"a\tb\r\x1b[31m", "a\\x09b\\x0D\\x1B[31m"},
      {"\x7f", "\\x7F"},
      {"\x9b[31m", "\\x9B[31m"},   // a C1 CSI on its own
      {"\xc2\x9b", "\\xC2\\x9B"},  // and as UTF-8
      {"\xc3\x9c"
       "berblick",
       "\xc3\x9c"
       "berblick"},                              // Ü
      {"\x82\xe9", "\\x82\\xE9"},                // code page 437 bytes
      {"\xe2\x82", "\\xE2\\x82"},                // a character cut short
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},  // beyond the first plane
      // A backslash that could begin an escape is one itself.
      {"C:\\X\\\x80", "C:\\X\\\\\\x80"},
      {"C:\\x41\\xyz", "C:\\\\x41\\xyz"},
      {"\\\\SERVER", "\\\\\\SERVER"},
      {"C:\\WORK\\IN.TXT", "C:\\WORK\\IN.TXT"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Printable(c.text), c.shown) << c.shown;
  }
}

}  // namespace
}  // namespace check
