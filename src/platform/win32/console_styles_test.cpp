/*
 * Checks the conversion of coloured UTF-8 text for a console in both its forms. A table of cases
 * compares whole runs, text and attribute together, so a run split or left empty by mistake fails
 * too; a separate test covers the form that keeps the sequences.
 */
#include "platform/win32/console_styles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::win32 {
namespace {

// What --show writes, as a console without VT processing shows it, on the
// usual light grey on black (07h) and on a console of other colours.
TEST(ConsoleStylesTest, ColourSequencesBecomeAttributes) {
  struct Case {
    std::string name;
    std::string text;
    std::uint16_t plain;
    std::vector<StyledRun> runs;
  };
  // The attributes can be worked out by hand: bold red is 4 | 8 = 0Ch, and green on 1Fh keeps 10h
  // and adds 2, giving 12h. In the glyph case é comes twice, from C3 A9 and from the lone byte
  // 82h.
  const std::vector<Case> cases = {
      {"plain text, its line end as CR LF",
       "  line 1\n",
       0x07,
       {{L"  line 1\r\n", 0x07}}},
      {"a fate in cyan, then the console's own",
       "\x1b[36mhead\x1b[0m text",
       0x07,
       {{L"head", 0x03}, {L" text", 0x07}}},
      {"bold red is bright red; a reset with no number",
       "\x1b[1;31mstop 5\x1b[m.",
       0x07,
       {{L"stop 5", 0x0C}, {L".", 0x07}}},
      {"faint is dark grey, faint magenta dark magenta",
       "\x1b[2mxyz\x1b[0m\x1b[2;35m\\r\x1b[0m",
       0x07,
       {{L"xyz", 0x08}, {L"\\r", 0x05}}},
      {"the console's background stays",
       "\x1b[32mbody\x1b[0m",
       0x1F,
       {{L"body", 0x12}}},
      {"another sequence is dropped",
       "a\x1b[2Kb\x1b[1;2Hc",
       0x07,
       {{L"abc", 0x07}}},
      {"UTF-8 glyphs; a stray byte is its code page 437 glyph",
       "\xe2\x96\x91\xc3\xa9\x82\xf0\x9f\x98\x80",
       0x07,
       {{L"\u2591\u00e9\u00e9\U0001F600", 0x07}}},
      {"a sequence cut short is no sequence",
       "a\x1b[3",
       0x07,
       {{L"a\x1b[3", 0x07}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StyledRuns(c.text, c.plain), c.runs) << c.name;
  }
}

// The escape bytes pass unchanged, while é is still decoded and the line feed still gains its CR.
TEST(ConsoleStylesTest, InVtModeTheSequencesStay) {
  EXPECT_EQ(ConsoleCharacters("\x1b[36mh\xc3\xa9\x1b[0m\n"),
            L"\x1b[36mh\u00e9\x1b[0m\r\n");
}

}  // namespace
}  // namespace platform::win32
