/*
 * Checks the string operations at the edges of their ranges: tables of cases drive the substring
 * tests, and ErrorOf turns an expected failure into its number for comparison. The Concat limit is
 * tested from both sides.
 */
#include "core/strings.h"

#include <gtest/gtest.h>

#include "core/runtime_error.h"
#include "test_support/error_of.h"

namespace core {
namespace {

using test_support::ErrorOf;

TEST(StringsTest, Mid) {
  struct Case {
    std::string text;
    int start;
    int length;
    std::string result;
  };
  // A length past the end is cut to what is there. Start 7 in six bytes gives offset 6, equal to
  // the size, and so an empty result.
  const std::vector<Case> cases = {
      {"ABCDEF", 1, 3, "ABC"},
      {"ABCDEF", 1, 0, ""},
      {"ABCDEF", 1, 6, "ABCDEF"},
      {"ABCDEF", 1, 99, "ABCDEF"},
      {"ABCDEF", 2, 2, "BC"},
      {"ABCDEF", 5, 9, "EF"},
      {"ABCDEF", 7, 1, ""},
      {"ABCDEF", 99, 0, ""},
      {"", 1, 1, ""},
      {"", 1, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " " + std::to_string(c.start) + " " +
                 std::to_string(c.length));
    EXPECT_EQ(Mid(c.text, static_cast<std::int16_t>(c.start),
                  static_cast<std::int16_t>(c.length)),
              c.result);
  }
}

TEST(StringsTest, MidRefusesNegativeLengthThenBadStart) {
  struct Case {
    std::string text;
    int start;
    int length;
  };
  // An empty text does not excuse a bad length: the arguments are checked before the text's size
  // is looked at.
  const std::vector<Case> cases = {
      {"AB", 1, -1}, {"", 1, -3}, {"AB", 0, 1}, {"AB", -1, 0}, {"AB", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.length));
    EXPECT_EQ(ErrorOf([&] {
                Mid(c.text, static_cast<std::int16_t>(c.start),
                    static_cast<std::int16_t>(c.length));
              }),
              kIllegalFunctionCall);
  }
}

TEST(StringsTest, ChrEqualConcat) {
  EXPECT_EQ(Chr(9), "\t");
  EXPECT_EQ(ErrorOf([] { Chr(256); }), kIllegalFunctionCall);
  EXPECT_FALSE(Equal("", " "));
  EXPECT_FALSE(Equal("a", "A"));
  EXPECT_TRUE(Equal("\xff", "\xff"));
  // Half is 16,383 bytes, so one added byte reaches exactly 32,767, and one on each side makes
  // 32,768, which is refused.
  const std::string half(kMaxStringLength / 2, 'x');
  EXPECT_EQ(Concat(half, half + "y").size(),
            static_cast<std::size_t>(kMaxStringLength));
  EXPECT_EQ(ErrorOf([&] { Concat(half + "y", half + "y"); }),
            kIllegalFunctionCall);
}

}  // namespace
}  // namespace core
