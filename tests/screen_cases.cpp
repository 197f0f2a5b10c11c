/*
 * Builds the table of expected screens and plays each case against a terminal emulator. A case's
 * earlier bytes are fed to the emulator first, the program then runs on it with the report as
 * in.txt, and the rows, colours and cursor left behind are compared with the table. Helpers work
 * out the longer expected screens by row arithmetic. The emulator carries the state from one step
 * to the next, so the feed, the run and the checks must keep that order.
 */
#include "screen_cases.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "drovalin_runner.h"

namespace e2e {

namespace {

// " H", then L101 to L130 less their "xyz", then END, which is not shown.
std::string ManyLines() {
  std::string many = " H\r\n";
  for (int i = 1; i <= 30; ++i)
    many += "L" + std::to_string(100 + i) + "xyz\r\n";
  return many + "END\r\n";
}

// The last `rows` lines of ManyLines as shown, from row 1 down.
std::map<int, std::string> LastLines(int rows) {
  std::map<int, std::string> shown;
  // The number rises with the row and ends at L130: with 8 rows, row 1 is 130 - 8 + 1, L123, and
  // row 8 is L130.
  for (int row = 1; row <= rows; ++row)
    shown[row] = "L" + std::to_string(130 - rows + row);
  return shown;
}

}  // namespace

std::string MoveTo(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

std::string OldScreen(int rows, int row, int column) {
  std::string bytes = "\x1b[41m";
  // Each row is addressed directly, since a line feed on the last row would scroll the screen. The
  // red is never reset, so blank rows scrolled in later would show it if the program kept the pen.
  for (int r = 1; r <= rows; ++r)
    bytes += MoveTo(r, 1) + "old " + std::to_string(r);
  return bytes + MoveTo(row, column);
}

std::vector<ScreenCase> ScreenCases() {
  // On 25 rows the window is rows 1 to 24, and its last row is left blank for the cursor, so 23
  // lines remain: L108 to L130. Row 25 lies outside the window and keeps its old text.
  std::map<int, std::string> many_shown = LastLines(23);
  many_shown[25] = "old 25";
  // Assumed on the bottom row, the window moves up once before the line and
  // once after it.
  std::map<int, std::string> unanswered_shown{{23, " H"}, {25, "old 25"}};
  // Two scrolls lift the old text by two rows: row 1 shows "old 3" and row 22 "old 24".
  for (int row = 1; row <= 22; ++row)
    unanswered_shown[row] = "old " + std::to_string(row + 2);

  // In the first case, the blank and 79 x fill 80 columns exactly and cost one row, while the
  // blank and 80 y need 81, so a single y wraps to row 4. The tab after " A" moves to column 9.
  return {
      {"lines, wrap, tab and glyphs",
       25,
       80,
       "",
       " ABC\r\n " + std::string(79, 'x') + "\r\n " + std::string(80, 'y') +
           "\r\n A\tB\r\n "
           "\xb0\xb1\xb2\xdb\xc9\xcd\xbb\x01\x08\x1b\x7f\xe1\xff!\r\n"
           "BODYxyz\r\nEND\r\n",
       {{1, " ABC"},
        {2, " " + std::string(79, 'x')},
        {3, " " + std::string(79, 'y')},
        {4, "y"},
        {5, " A      B"},
        {6, " ░▒▓█╔═╗☺◘←⌂ß\u00a0!"},
        {7, "BODY"}},
       8,
       1},
      {"from the top, the window scrolls and the bottom row stays blank", 10,
       40, "", ManyLines(), LastLines(8), 9, 1},
      {"start on the bottom row: the window scrolls, the bottom row stays", 25,
       80, OldScreen(25, 25, 1), ManyLines(), many_shown, 24, 1},
      {"a two-row screen blanks its one-row window",
       2,
       40,
       OldScreen(2, 1, 1),
       " H\r\nABCDEF\r\nEND\r\n",
       {{2, "old 2"}},
       1,
       1},
      {"no answer: the start is column 1 of the bottom row", 25, 80,
       OldScreen(25, 5, 1), " H\r\nEND\r\n", unanswered_shown, 24, 1,
       /*answer=*/false},
      {"standard input elsewhere: the answer still comes",
       25,
       80,
       MoveTo(3, 1),
       " H\r\nEND\r\n",
       {{3, " H"}},
       4,
       1,
       true,
       /*stdin_redirected=*/true},
      TerminalAsOutput("con"),
      TerminalAsOutput("con.txt"),
      TerminalAsOutput("cons:"),
  };
}

ScreenCase TerminalAsOutput(const std::string& output) {
  // The heading goes to the console alone and so appears once; each body line takes two rows,
  // which puts the cursor on row 6.
  ScreenCase c{"the terminal as the output: " + output,
               25,
               80,
               "",
               " H\r\nEAST 100.00xyz\r\nWEST 7.50xyz\r\nEND\r\n",
               {{1, " H"},
                {2, "EAST 100.00"},
                {3, "EAST 100.00"},
                {4, "WEST 7.50"},
                {5, "WEST 7.50"}},
               6,
               1};
  c.output = output;
  return c;
}

// A case that only moves the cursor first, as the one starting on row 3, does not count, though
// its screen is blank.
bool StartsBlankAtTheTopLeft(const ScreenCase& c) { return c.before.empty(); }

namespace {

TerminalRunResult RunScreenCase(Emulator& terminal, TempDir& dir,
                                const ScreenCase& c,
                                const test_support::Launcher& launcher) {
  TerminalRunOptions options;
  options.launcher = launcher;
  options.answer = c.answer;
  if (c.stdin_redirected) {
    options.in_child = [] {
      const int null_fd = ::open("/dev/null", O_RDONLY);
      ::dup2(null_fd, 0);
    };
  }
  return RunInTerminal(terminal, dir.path(), {"in.txt", c.output}, options);
}

void ExpectScreen(const ScreenCase& c, Emulator& terminal,
                  const TerminalRunResult& run, TempDir& dir) {
  EXPECT_EQ(run.status, 0);
  for (int row = 1; row <= c.rows; ++row) {
    // A row missing from the map is expected to be blank, so stray output anywhere fails the case.
    const auto it = c.shown.find(row);
    const std::string expected = it == c.shown.end() ? "" : it->second;
    EXPECT_EQ(terminal.Row(row), expected) << "row " << row;
    // What the program wrote or scrolled in is in the default colours.
    if (expected.rfind("old ", 0) != 0) {
      EXPECT_TRUE(terminal.DefaultColours(row)) << "row " << row;
    }
  }
  EXPECT_EQ(terminal.CursorRow(), c.cursor_row);
  EXPECT_EQ(terminal.CursorColumn(), c.cursor_column);
  // With a device as the output, in.txt must remain the folder's only file.
  if (c.output != "out.txt") {
    EXPECT_EQ(dir.Files().size(), 1u) << "a device name created a file";
  }
  ExpectTerminalUsable(terminal, run);
}

}  // namespace

void ExpectScreenCase(const ScreenCase& c,
                      const test_support::Launcher& launcher) {
  SCOPED_TRACE(c.name);
  TempDir dir;
  dir.Write("in.txt", c.report);
  const std::vector<std::string> args = {"in.txt", c.output};
  const auto never_started =
      launcher ? launcher(dir.path(), args).never_started : nullptr;
  for (int start = 1;; ++start) {
    // A fresh emulator for each start keeps output of a failed start off the compared screen; the
    // folder is shared by all starts.
    Emulator terminal(c.rows, c.columns);
    terminal.Feed(c.before);
    const TerminalRunResult run = RunScreenCase(terminal, dir, c, launcher);
    // The last permitted start is judged even if the program was never reached, so the loop ends
    // and the case fails on its checks.
    if (start < test_support::kMostStarts && never_started &&
        never_started(run.status, run.out)) {
      continue;
    }
    ExpectScreen(c, terminal, run, dir);
    return;
  }
}

void ExpectTerminalUsable(Emulator& terminal, const TerminalRunResult& run) {
  EXPECT_TRUE(terminal.CursorVisible());
  EXPECT_TRUE(run.modes_kept);
  EXPECT_TRUE(terminal.AutowrapOn());
  EXPECT_TRUE(terminal.WholeScreenScrolls());
}

}  // namespace e2e
