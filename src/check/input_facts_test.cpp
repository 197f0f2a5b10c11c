#include "check/input_facts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/input_lines.h"
#include "check/input_walk.h"
#include "core/strings.h"
#include "filter/report_filter.h"
#include "platform/fake/fake_platform.h"
#include "textio/console/console.h"
#include "textio/files/text_files.h"

namespace check {
namespace {

const std::string kIn = "C:\\WORK\\IN.TXT";

// The lines the filter's own reader takes from `bytes`, while the
// end-of-file test gives 0.
std::vector<std::string> ReaderLines(const std::string& bytes) {
  platform::fake::FakePlatform fake;
  fake.AddFile(kIn, bytes);
  textio::Console console(fake);
  textio::TextFiles files(fake, console);
  files.Open(kIn, 1, textio::FileMode::kInput);
  std::vector<std::string> lines;
  while (files.EndOfFile(1) == 0) {
    std::string line;
    files.SelectForReading(1);
    files.ReadLine(line);
    lines.push_back(line);
  }
  return lines;
}

InputFacts FactsOf(const std::string& bytes) {
  platform::fake::FakePlatform fake;
  fake.AddFile(kIn, bytes);
  InputLines lines;
  EXPECT_EQ(WalkLines(fake, kIn, lines), 0);
  return lines.facts().Facts();
}

// The line rules, as the reader's own table has them: the facts count and
// classify exactly the lines the reader takes.
TEST(InputFactsTest, LinesAreTheReadersLines) {
  const std::vector<std::string> cases = {
      "",
      "\x1A",
      "AB",
      "AB\r\n",
      "AB\r\nCD",
      "AB\rCD\r\n",
      "AB\nCD\r\n",
      "AB\n\rCD\r\n",
      "AB\n\r\rCD",
      "AB\r\r\nCD",
      std::string("A\0B\r\n", 5),
      std::string("\0 H\r\nAB\r\nCDEF\r\nX\r\n", 19),
      "AB\x1A"
      "CD\r\n",
      "AB\r\n\x1A\r\n",
      "\r\n",
      "\n",
      "\n\r\n",
      "AB\r\n\n",
      " H\r\n \r\n\r\nABCDEF\r\nAB\r\nX\r\n",
      " H\r\n\tT\r\nABCDEF\r\n",
      " A\r\n B\r\n C\r\n",
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    const std::vector<std::string> lines = ReaderLines(bytes);
    const InputFacts facts = FactsOf(bytes);
    // What follows an end mark is never read.
    const std::size_t mark = bytes.find('\x1A');
    EXPECT_EQ(facts.size_bytes,
              mark == std::string::npos ? bytes.size() : mark + 1);
    ASSERT_EQ(facts.lines, lines.size());
    std::size_t heading = 0;
    while (heading < lines.size() && !lines[heading].empty() &&
           lines[heading][0] == ' ') {
      ++heading;
    }
    EXPECT_EQ(facts.heading_lines, heading);
    std::size_t short_line = 0;
    for (std::size_t i = heading; i + 1 < lines.size(); ++i) {
      if (lines[i].size() < static_cast<std::size_t>(filter::kTrimCount)) {
        short_line = i + 1;
        EXPECT_EQ(facts.short_line_bytes, lines[i].size());
        break;
      }
    }
    EXPECT_EQ(facts.short_line, short_line);
  }
}

TEST(InputFactsTest, LineEndsAndTheEndMark) {
  struct Case {
    std::string bytes;
    std::uint64_t cr_lf, cr_alone, lf_alone;
    bool mark;
    std::uint64_t mark_offset, mark_line;
  };
  const std::vector<Case> cases = {
      {"A\r\nB\r\n", 2, 0, 0, false, 0, 0},
      {"A\rB\r", 0, 2, 0, false, 0, 0},
      {"A\nB\n", 0, 0, 2, false, 0, 0},
      {"A\r\nB\rC\n", 1, 1, 1, false, 0, 0},
      // A LF before a CR keeps the CR in the line: no line end at all.
      {"A\n\rB", 0, 0, 1, false, 0, 0},
      // Nothing from the mark on counts.
      {"A\r\nB\x1A\r\n\n", 1, 0, 0, true, 4, 2},
      {"A\r\n\x1A", 1, 0, 0, true, 3, 2},
      {"\x1A"
       "A\r\n",
       0, 0, 0, true, 0, 1},
      // A CR right before the mark is a CR alone.
      {"A\r\x1A\n", 0, 1, 0, true, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    const InputFacts f = FactsOf(c.bytes);
    EXPECT_EQ(f.cr_lf, c.cr_lf);
    EXPECT_EQ(f.cr_alone, c.cr_alone);
    EXPECT_EQ(f.lf_alone, c.lf_alone);
    EXPECT_EQ(f.has_end_mark, c.mark);
    EXPECT_EQ(f.end_mark_offset, c.mark_offset);
    EXPECT_EQ(f.end_mark_line, c.mark_line);
  }
}

// Lines as long as a string can be and longer, across the reader's blocks:
// a line whose read fails part-way counts once.
TEST(InputFactsTest, TheFirstLineTooLongForAString) {
  const std::string fits(static_cast<std::size_t>(core::kMaxStringLength), 'L');
  const InputFacts f = FactsOf("AB\r\n" + fits + "\r\n" + fits + "L\r\n" +
                               fits + "LL\r\nEND\r\n");
  EXPECT_EQ(f.lines, 5u);
  EXPECT_EQ(f.long_line, 3u);
  EXPECT_EQ(FactsOf(fits + "\r\nX\r\n").long_line, 0u);
}

// The last line is read but never trimmed: a short last line stops
// nothing; a line of exactly three bytes is trimmed to nothing, and is no
// short line either.
TEST(InputFactsTest, WhatIsAShortLine) {
  EXPECT_EQ(FactsOf("ABCDEF\r\nAB\r\n").short_line, 0u);
  EXPECT_EQ(FactsOf("ABCDEF\r\nAB\r\nC").short_line, 2u);
  EXPECT_EQ(FactsOf("ABCDEF\r\nXYZ\r\nGH\r\nIJ").short_line, 3u);
}

}  // namespace
}  // namespace check
