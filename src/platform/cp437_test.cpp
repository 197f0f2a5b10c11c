#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace platform {
namespace {

// The code point of one UTF-8 character, or -1 when `s` is not exactly one.
long Decode(std::string_view s) {
  if (s.empty()) return -1;
  const auto b0 = static_cast<unsigned char>(s[0]);
  const std::size_t size = b0 < 0x80          ? 1
                           : (b0 >> 5) == 0x6 ? 2
                           : (b0 >> 4) == 0xE ? 3
                                              : 0;
  if (size == 0 || s.size() != size) return -1;
  long c = size == 1 ? b0 : size == 2 ? (b0 & 0x1F) : (b0 & 0x0F);
  for (std::size_t i = 1; i < size; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b >> 6) != 0x2) return -1;
    c = (c << 6) | (b & 0x3F);
  }
  return c;
}

TEST(Cp437Test, EveryByteIsOneGlyphAndNoTwoShareOne) {
  std::map<long, int> seen;
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const long c = Decode(Cp437Utf8(static_cast<unsigned char>(b)));
    ASSERT_GT(c, 0);
    if (b >= 0x20 && b < 0x7F) {
      EXPECT_EQ(c, b);
    }
    if (b != 0x20) {
      EXPECT_EQ(seen.count(c), 0u) << "also byte " << seen[c];
    }
    seen[c] = b;
  }
}

TEST(Cp437Test, Glyphs) {
  const std::map<int, std::string> glyphs = {
      {0x00, " "}, {0x01, "☺"}, {0x08, "◘"}, {0x1B, "←"},      {0x7F, "⌂"},
      {0x80, "Ç"}, {0x9E, "₧"}, {0xB0, "░"}, {0xC9, "╔"},      {0xDB, "█"},
      {0xE1, "ß"}, {0xE6, "µ"}, {0xFE, "■"}, {0xFF, "\u00a0"},
  };
  for (const auto& [byte, glyph] : glyphs) {
    EXPECT_EQ(Cp437Utf8(static_cast<unsigned char>(byte)), glyph) << byte;
  }
}

// Host names and text come back to the bytes whose glyphs they show.
TEST(Cp437Test, EveryGlyphLeadsBackToItsByte) {
  for (int b = 1; b < 256; ++b) {
    const char16_t glyph = Cp437CodePoint(static_cast<unsigned char>(b));
    EXPECT_EQ(Cp437Byte(glyph), b) << b;
  }
  EXPECT_EQ(Cp437CodePoint(0x00), u' ');
  // Text's own controls stay themselves; their glyphs are other characters.
  EXPECT_EQ(Cp437Byte(u'\t'), 0x09);
  EXPECT_EQ(Cp437Byte(u'\r'), 0x0D);
  EXPECT_EQ(Cp437Byte(u'\x7f'), 0x7F);
  // Characters code page 437 cannot show.
  // (0xD83D: half of a character beyond the 16-bit ones.)
  for (const int c : {0x0141, 0x20AC, 0x00A4, 0xD83D}) {
    EXPECT_EQ(Cp437Byte(static_cast<char16_t>(c)), -1) << c;
  }
}

TEST(Cp437Test, StreamGlyphsForATerminal) {
  std::string out = "x";
  AppendStreamGlyphs(out, std::string("A\r\n\t\a\x1b[2J\x08\x0c\xb0\xff", 13));
  EXPECT_EQ(out, "xA\r\n\t\a←[2J◘♀░\u00a0");
}

}  // namespace
}  // namespace platform
