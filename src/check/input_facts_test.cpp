#include "check/input_facts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  return ReadInputFacts(fake, kIn);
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
    EXPECT_EQ(facts.size_bytes, bytes.size());
    ASSERT_EQ(facts.lines, lines.size());
    std::size_t heading = 0;
    while (heading < lines.size() && !lines[heading].empty() &&
           lines[heading][0] == ' ') {
      ++heading;
    }
    EXPECT_EQ(facts.heading_lines, heading);
    std::size_t short_line = 0;
    for (std::size_t i = heading; i + 1 < lines.size(); ++i) {
      if (lines[i].size() < kTrim) {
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

// Lines of kLongestLine bytes and one more, across the reader's blocks and
// the facts' own chunks.
TEST(InputFactsTest, TheFirstLineTooLongForAString) {
  const std::string fits(kLongestLine, 'L');
  const InputFacts f = FactsOf("AB\r\n" + fits + "\r\n" + fits + "L\r\n" +
                               fits + "LL\r\nEND\r\n");
  EXPECT_EQ(f.lines, 5u);
  EXPECT_EQ(f.long_line, 3u);
  EXPECT_EQ(FactsOf(fits + "\r\nX\r\n").long_line, 0u);
}

// The last line is read but never trimmed: a short last line stops
// nothing. A device's bytes are not read at all.
TEST(InputFactsTest, WhatIsNotAShortLineOrNotReadable) {
  EXPECT_EQ(FactsOf("ABCDEF\r\nAB\r\n").short_line, 0u);
  EXPECT_EQ(FactsOf("ABCDEF\r\nAB\r\nC").short_line, 2u);

  platform::fake::FakePlatform fake;
  fake.AddCharacterDevice("C:\\WORK\\DEV", "AB\r\nCD\r\n");
  const InputFacts device = ReadInputFacts(fake, "C:\\WORK\\DEV");
  EXPECT_TRUE(device.device);
  EXPECT_EQ(device.lines, 0u);
  EXPECT_EQ(ReadInputFacts(fake, kIn).opened,
            platform::Condition::kFileNotFound);
}

// A run hands the bytes over in pieces of any size: the facts are those of
// one pass, wherever a piece ends, also between a CR and its LF.
TEST(InputFactsTest, PiecesGiveTheFactsOfOnePass) {
  for (const std::string& bytes :
       {std::string(" H\r\nAB\r\nCD\n\rE\r\r\nF\x1AG\r\n"),
        std::string("A\rB\nC\0D\r\n\r\n", 12)}) {
    const InputFacts whole = FactsOf(bytes);
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
      SCOPED_TRACE(testing::PrintToString(bytes) + " cut at " +
                   std::to_string(cut));
      InputScanner scanner;
      scanner.Add(bytes.data(), cut);
      // Asking in between changes nothing.
      scanner.Facts();
      scanner.Add(bytes.data() + cut, bytes.size() - cut);
      const InputFacts f = scanner.Facts();
      EXPECT_EQ(f.size_bytes, whole.size_bytes);
      EXPECT_EQ(f.lines, whole.lines);
      EXPECT_EQ(f.heading_lines, whole.heading_lines);
      EXPECT_EQ(f.cr_lf, whole.cr_lf);
      EXPECT_EQ(f.cr_alone, whole.cr_alone);
      EXPECT_EQ(f.lf_alone, whole.lf_alone);
      EXPECT_EQ(f.end_mark_offset, whole.end_mark_offset);
      EXPECT_EQ(f.short_line, whole.short_line);
    }
  }
}

}  // namespace
}  // namespace check
