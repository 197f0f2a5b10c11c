// drovalin.exe under wine at a console: wine gives a program a console only
// on a terminal, which it draws there. The screen cases that compare
// (screen_cases.h: those that start at the top left of a blank screen) give
// the same cells, colours and cursor as the Linux build's, and leave the
// terminal as usable. drovalin-check.exe --show lists in colour there.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "drovalin_runner.h"
#include "screen_cases.h"
#include "terminal_emulator.h"
#include "wine_launcher.h"

namespace e2e {
namespace {

TEST(WineScreenTest, ScreenAfterTheRun) {
  const test_support::Launcher launcher =
      wine::Launch(wine::ProgramOf("DROVALIN_EXE"));
  int compared = 0;
  for (const ScreenCase& c : ScreenCases()) {
    if (!StartsBlankAtTheTopLeft(c)) continue;
    ExpectScreenCase(c, launcher);
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

// --show on a console: the fates in colour unless NO_COLOR or --color says
// otherwise, each byte's glyph as a character, never a colour sequence as
// text, and every line of the listing on a row of its own: none wider than
// the window, none followed by an empty row.
TEST(WineScreenTest, ShowListsInColourWithinTheWidth) {
  struct Case {
    std::string name;
    std::vector<std::string> options;
    const char* no_color;
    bool colour;
  };
  const std::vector<Case> cases = {
      {"a console", {}, nullptr, true},
      {"NO_COLOR", {}, "1", false},
      {"--color=never", {"--color=never"}, nullptr, false},
  };
  constexpr int kColumns = 60;
  // Line 3 is a body line that in plain text, with its bar, would fill the
  // window exactly; line 4 one that is cut.
  const std::string report =
      " HEAD\r\nB\x82"
      "DYxyz\r\n" +
      std::string(26, 'w') + "xyz\r\n" + std::string(90, 'l') +
      "xyz\r\nLAST\r\n";
  const test_support::Launcher launcher =
      wine::Launch(wine::ProgramOf("DROVALIN_CHECK_EXE"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.Write("in.txt", report);
    std::vector<std::string> args = {"--show"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), {"in.txt", "out.txt"});
    Emulator terminal(25, kColumns);
    TerminalRunOptions options;
    options.launcher = launcher;
    options.in_child = [&c] {
      if (c.no_color != nullptr) ::setenv("NO_COLOR", c.no_color, 1);
    };
    const TerminalRunResult run =
        RunInTerminal(terminal, dir.path(), args, options);
    EXPECT_EQ(run.status, 0);
    // The heading, the five lines and the result, one row each.
    int top = 1;
    while (top < terminal.rows() &&
           terminal.Row(top) != "  line    offset fate     text") {
      ++top;
    }
    std::string shown;
    for (int row = 1; row <= top + 6; ++row) {
      shown += terminal.Row(row) + "\n";
      EXPECT_EQ(terminal.Row(row).find("[3"), std::string::npos) << row;
    }
    SCOPED_TRACE(shown);
    const std::vector<std::string> begins = {
        "     1         0 head      HEAD",
        c.colour ? "     2         7 body     B\u00e9DY"
                 : "     2         7 body     B\\x82DY",
        "     3        16 body     www", "     4        47 body     lll",
        "     5       142 last     LAST"};
    for (int line = 1; line <= 5; ++line) {
      EXPECT_EQ(terminal.Row(top + line).rfind(begins[line - 1], 0), 0u)
          << "line " << line;
    }
    EXPECT_EQ(terminal.Row(top + 6), "result: no failure would be trapped");
    EXPECT_EQ(terminal.DefaultColours(top + 1), !c.colour);
    EXPECT_TRUE(terminal.DefaultColours(top + 6));
    ExpectTerminalUsable(terminal, run);
  }
}

}  // namespace
}  // namespace e2e
