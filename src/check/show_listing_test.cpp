#include "check/show_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace check {
namespace {

// The columns a row takes on a terminal: escape sequences take none, a
// UTF-8 character one.
int Columns(const std::string& row) {
  int columns = 0;
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (row[i] == '\x1b') {
      while (i < row.size() && row[i] != 'm') ++i;
      continue;
    }
    if ((static_cast<unsigned char>(row[i]) & 0xC0) != 0x80) ++columns;
  }
  return columns;
}

InputLine LineOf(const std::string& text, Fate fate, bool trimmed = false) {
  InputLine line;
  line.number = 1;
  line.length = text.size() + 2;
  line.end_bytes = 2;
  line.head = (text + "\r\n").substr(0, kHeadBytes);
  if (line.length > kHeadBytes) {
    line.tail = (text + "\r\n").substr(line.length - kTailBytes);
  }
  line.fate = fate;
  line.trimmed = trimmed;
  line.given = trimmed;
  line.written = trimmed;
  return line;
}

// No row is wider than the listing, in colour or not, whatever the line
// holds; one that fits the width is shown whole, as long as it is.
TEST(ShowListingTest, RowsFitTheWidthAndLinesThatFitAreWhole) {
  const std::vector<std::string> texts = {
      "",
      "AB",
      std::string(50, 'x'),
      std::string(200, 'y'),
      std::string(600, 'z'),
      std::string(1200, 'w'),
      std::string(300, '\x82'),
      std::string(40, '\\') + std::string(40, '\x01'),
  };
  for (const int width : {40, 80, 81, 200, 999, 1000}) {
    for (const bool color : {false, true}) {
      for (const std::string& text : texts) {
        for (const Fate fate : {Fate::kBody, Fate::kUnread, Fate::kStop}) {
          ListingStyle style;
          style.width = width;
          style.color = color;
          const InputLine line = LineOf(text, fate, fate == Fate::kBody);
          const std::string row = ListingLine(line, style, NumberColumns{});
          SCOPED_TRACE(std::to_string(width) + (color ? " colour " : " ") +
                       std::to_string(text.size()));
          EXPECT_LE(Columns(row), width) << row;
          const bool fits =
              26 + text.size() + 5 <= static_cast<std::size_t>(width);
          if (fits && !line.trimmed &&
              text.find_first_of("\\\x01\x82") == std::string::npos) {
            EXPECT_NE(row.find(text), std::string::npos) << row;
          }
        }
      }
    }
  }
}

// The number and offset columns are as wide as the report's largest, so
// that every row's fate stands in one column.
TEST(ShowListingTest, TheNumberColumnsGrowWithTheReport) {
  const NumberColumns columns = NumberColumns::For(1000000, 123456789012);
  EXPECT_EQ(columns.number, 7);
  EXPECT_EQ(columns.offset, 12);
  const NumberColumns small = NumberColumns::For(12, 300);
  EXPECT_EQ(small.number, 6);
  EXPECT_EQ(small.offset, 9);
  ListingStyle style;
  InputLine first = LineOf("ABCDEF", Fate::kBody, true);
  InputLine last = first;
  last.number = 1000000;
  last.offset = 123456789011;
  const std::string heading = ListingHeading(columns);
  const std::size_t fate = heading.find("fate");
  EXPECT_EQ(ListingLine(first, style, columns).find("body"), fate);
  EXPECT_EQ(ListingLine(last, style, columns).find("body"), fate);
  EXPECT_EQ(heading.find("line") + 4, columns.number + 0u);
}

// A body line whose bytes never reached the output is lost.
TEST(ShowListingTest, ALostLineSaysSo) {
  ListingStyle style;
  InputLine line = LineOf("ABCDEF", Fate::kBody, true);
  line.written = false;
  EXPECT_NE(ListingLine(line, style, NumberColumns{}).find(" lost "),
            std::string::npos);
}

}  // namespace
}  // namespace check
