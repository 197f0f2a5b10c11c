#include "textio/console/screen.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "textio/console/console.h"

namespace textio {
namespace {

using platform::fake::FakeDisplay;
using platform::fake::FakePlatform;

// The display as a program finds it: its size and the cursor.
struct Start {
  int columns = 80;
  int rows = 25;
  int row = 1;
  int column = 1;
  std::uint16_t shape = 0x0607;
};

// A machine whose standard output is the console, with a blank display but
// for its bottom row.
struct Machine {
  explicit Machine(const Start& start = {}) : rows(start.rows), console(fake) {
    fake.SetStdoutConsole(true);
    FakeDisplay& d = fake.AddDisplay(start.columns, start.rows);
    d.SetCursor(start.row, start.column, start.shape);
    d.Fill(rows, "bottom", 0x1F);
    console.StartUp();
  }
  FakeDisplay& display() { return fake.display(); }
  // What an earlier program left on every row, in another colour.
  void FillRows() {
    for (int row = 1; row <= rows; ++row) {
      display().Fill(row, "old " + std::to_string(row), 0x1F);
    }
  }
  void Lines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) console.WriteLine(line);
  }

  int rows;
  FakePlatform fake;
  Console console;
};

struct Cursor {
  int row;
  int column;
};

void ExpectCursor(Machine& m, Cursor expected) {
  ASSERT_NE(m.console.screen(), nullptr);
  EXPECT_EQ(m.console.screen()->Row(), expected.row);
  EXPECT_EQ(m.console.screen()->Column(), expected.column);
}

TEST(ScreenTest, ConsoleLines) {
  struct Case {
    std::string name;
    std::vector<std::string> lines;
    std::vector<std::string> rows;  // from row 1
    Cursor after;
  };
  const std::string a80(80, 'a');
  const std::vector<Case> cases = {
      {"80 characters fill one row", {a80, "b"}, {a80, "b"}, {3, 1}},
      {"81 characters wrap their last",
       {a80 + "a", "b"},
       {a80, "a", "b"},
       {4, 1}},
      {"an empty line", {"", "b"}, {"", "b"}, {3, 1}},
      {"tab after A, B", {"AB\tC"}, {"AB      C"}, {2, 1}},
      {"tab at column 1", {"\tC"}, {"        C"}, {2, 1}},
      {"tab at column 8", {"1234567\tC"}, {"1234567 C"}, {2, 1}},
      {"tab at column 9", {"12345678\tC"}, {"12345678        C"}, {2, 1}},
      {"tab in the pending wrap", {a80 + "\tC"}, {a80, "        C"}, {3, 1}},
      {"tab up to the last column",
       {std::string(78, 'a') + "\tC"},
       {std::string(78, 'a'), "C"},
       {3, 1}},
      {"backspace, escape, 1Ah are glyphs",
       {"A\bB\x1b\x1a"},
       {"A\bB\x1b\x1a"},
       {2, 1}},
      {"other glyphs below 20h",
       {std::string("\x00\x01\x06\x0e\x1b\x7f\xff", 7)},
       {std::string("\x00\x01\x06\x0e\x1b\x7f\xff", 7)},
       {2, 1}},
      {"a bell stores nothing", {"A\aB"}, {"AB"}, {2, 1}},
      {"0Ah is a next line", {"A\nB"}, {"A", "B"}, {3, 1}},
      {"0Dh is a next line", {"A\rB"}, {"A", "B"}, {3, 1}},
      {"home", {"ABC", "DEF", "\x0bX"}, {"XBC", "DEF"}, {2, 1}},
      {"clear window", {"ABC", "DEF", "\x0cX"}, {"X", ""}, {2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Machine m;
    m.Lines(c.lines);
    for (int row = 1; row < 25; ++row) {
      const std::size_t i = static_cast<std::size_t>(row - 1);
      EXPECT_EQ(m.display().Text(row), i < c.rows.size() ? c.rows[i] : "")
          << "row " << row;
    }
    EXPECT_EQ(m.display().Text(25), "bottom");
    ExpectCursor(m, c.after);
    EXPECT_EQ(m.display().At(1, 1).attribute, 0x07);
    for (const auto& s : m.display().scrolls())
      EXPECT_EQ(s.rows, 0);  // clears only
  }
}

// A display that gives up after many stores, so that a screen that never
// stops writing fails the test instead of hanging it.
class BoundedDisplay : public FakeDisplay {
 public:
  using FakeDisplay::FakeDisplay;
  void Store(int page, int row, int column, std::string_view glyphs,
             std::uint8_t attribute) override {
    if (++stores_ > kMaxStores) throw std::runtime_error("never stops");
    FakeDisplay::Store(page, row, column, glyphs, attribute);
  }

 private:
  static constexpr int kMaxStores = 10000;
  int stores_ = 0;
};

// On a screen narrower than a tab stop the column never reaches one: a tab
// writes at most one row of blanks there. From 8 columns on, the stops rule.
TEST(ScreenTest, ATabNeverWritesMoreThanOneRowOfBlanks) {
  struct Case {
    int columns;
    std::string text;
    Cursor marker;  // where the B after the tab goes
  };
  const std::vector<Case> cases = {
      {1, "\tB", {2, 1}},   {2, "A\tB", {2, 2}},       {7, "\tB", {2, 1}},
      {7, " A\tB", {2, 3}}, {7, "ABCDEFG\tB", {3, 1}}, {8, "\tB", {2, 1}},
      {8, " A\tB", {2, 1}}, {9, " A\tB", {1, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << " columns, "
                                    << testing::PrintToString(c.text));
    BoundedDisplay display(c.columns, 25);
    Screen screen(display);
    screen.StartUp();
    ASSERT_NO_THROW(screen.Put(c.text));
    EXPECT_EQ(display.At(c.marker.row, c.marker.column).glyph, 'B');
    EXPECT_EQ(screen.Row(), c.marker.row);
    EXPECT_EQ(screen.Column(), c.marker.column + 1);
  }
}

TEST(ScreenTest, BellSoundsWithoutMovingTheCursor) {
  Machine m;
  m.console.WriteText("AB\a");
  EXPECT_EQ(m.display().bells(), 1);
  ExpectCursor(m, {1, 3});
}

// The cursor controls at the window's edges on a 25-row screen: the window
// is rows 1 to 24. A marker shows where the cursor went; nothing scrolls.
TEST(ScreenTest, CursorControlsStopAtTheWindowsEdges) {
  struct Case {
    std::string name;
    Start start;
    std::string bytes;
    Cursor marker;
  };
  const std::vector<Case> cases = {
      {"right", {80, 25, 5, 10}, "\x1c*", {5, 11}},
      {"right from the last column", {80, 25, 5, 80}, "\x1c*", {6, 1}},
      {"right on the window's bottom row", {80, 25, 24, 80}, "\x1c*", {24, 80}},
      {"right from the pending wrap", {80, 25, 5, 80}, "a\x1c*", {6, 1}},
      {"left", {80, 25, 5, 10}, "\x1d*", {5, 9}},
      {"left from column 1", {80, 25, 5, 1}, "\x1d*", {4, 80}},
      {"left on the window's top row", {80, 25, 1, 1}, "\x1d*", {1, 1}},
      {"left from the pending wrap", {80, 25, 5, 80}, "a\x1d*", {5, 80}},
      {"up", {80, 25, 5, 10}, "\x1e*", {4, 10}},
      {"up on the window's top row", {80, 25, 1, 10}, "\x1e*", {1, 10}},
      {"down", {80, 25, 5, 10}, "\x1f*", {6, 10}},
      {"down on the window's bottom row", {80, 25, 24, 10}, "\x1f*", {24, 10}},
      {"right from the last column of 40", {40, 25, 5, 40}, "\x1c*", {6, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Machine m(c.start);
    m.console.WriteText(c.bytes);
    EXPECT_EQ(m.display().At(c.marker.row, c.marker.column).glyph, '*');
    EXPECT_TRUE(m.display().scrolls().empty());
  }
}

TEST(ScreenTest, StartOnTheBottomRowScrollsTheWindowFirst) {
  Machine m({80, 25, 25, 1});
  m.FillRows();
  EXPECT_FALSE(m.console.screen()->used());
  m.Lines({"first"});
  // The window moved up before the line, which went to row 24; its end of
  // line scrolled once more.
  EXPECT_EQ(m.display().Text(1), "old 3");
  EXPECT_EQ(m.display().Text(22), "old 24");
  EXPECT_EQ(m.display().Text(23), "first");
  EXPECT_EQ(m.display().Text(24), "");
  EXPECT_EQ(m.display().Text(25), "old 25");
  ExpectCursor(m, {24, 1});
}

// Many lines: only rows 1 to 24 scroll, each new row 24 blank with 07h.
TEST(ScreenTest, ManyLinesScrollTheWindowAndLeaveTheBottomRow) {
  struct Case {
    Start start;
    int lines;
  };
  for (const Case& c : {Case{{80, 25, 1, 1}, 100}, Case{{40, 25, 25, 1}, 30},
                        Case{{80, 2, 1, 1}, 5}, Case{{40, 2, 2, 1}, 5}}) {
    SCOPED_TRACE(testing::Message() << c.start.columns << "x" << c.start.rows
                                    << " from row " << c.start.row);
    Machine m(c.start);
    m.FillRows();
    for (int i = 1; i <= c.lines; ++i) m.Lines({"line " + std::to_string(i)});
    const int bottom = c.start.rows - 1;
    for (const auto& s : m.display().scrolls()) {
      EXPECT_EQ(s.window.top, 1);
      EXPECT_EQ(s.window.left, 1);
      EXPECT_EQ(s.window.bottom, bottom);
      EXPECT_EQ(s.window.right, c.start.columns);
      EXPECT_EQ(s.rows, 1);
      EXPECT_EQ(s.attribute, 0x07);
    }
    EXPECT_EQ(m.display().Text(c.start.rows),
              "old " + std::to_string(c.start.rows));
    EXPECT_EQ(m.display().Text(bottom), "");
    if (bottom > 1) {
      EXPECT_EQ(m.display().Text(bottom - 1),
                "line " + std::to_string(c.lines));
    }
    for (int row = 1; row <= bottom; ++row) {
      for (int column = 1; column <= c.start.columns; ++column) {
        ASSERT_EQ(m.display().At(row, column).attribute, 0x07)
            << row << "," << column;
      }
    }
    ExpectCursor(m, {bottom, 1});
  }
}

TEST(ScreenTest, FortyColumnsWrapAtForty) {
  Machine m({40, 25, 1, 1});
  m.Lines({std::string(41, 'x'), "y"});
  EXPECT_EQ(m.display().Text(1), std::string(40, 'x'));
  EXPECT_EQ(m.display().Text(2), "x");
  EXPECT_EQ(m.display().Text(3), "y");
  EXPECT_EQ(m.console.screen()->Width(), 40);
}

// The width check with the start cursor at column 30 of 80: a line that fits
// in the 51 columns left stays on the row, any other starts a new one.
TEST(ScreenTest, WidthCheckFromTheStartColumn) {
  struct Case {
    std::size_t length;
    Cursor text_at;
    Cursor after;
  };
  for (const Case& c : {Case{0, {0, 0}, {6, 1}}, Case{51, {5, 30}, {6, 1}},
                        Case{52, {6, 1}, {7, 1}}, Case{300, {6, 1}, {10, 1}}}) {
    SCOPED_TRACE(c.length);
    Machine m({80, 25, 5, 30});
    m.Lines({std::string(c.length, 'x')});
    if (c.length > 0) {
      EXPECT_EQ(m.display().At(c.text_at.row, c.text_at.column).glyph, 'x');
      if (c.text_at.column > 1) {
        EXPECT_EQ(m.display().At(c.text_at.row, c.text_at.column - 1).glyph,
                  ' ');
      }
    }
    ExpectCursor(m, c.after);
  }
}

TEST(ScreenTest, GraphicsModeStartsAtTheTop) {
  FakePlatform fake;
  fake.SetStdoutConsole(true);
  fake.AddDisplay().SetGraphics(true);
  fake.display().SetCursor(12, 40);
  Console console(fake);
  console.StartUp();
  console.WriteLine("A");
  EXPECT_EQ(fake.display().Text(1), "A");
}

TEST(ScreenTest, TextThatFitsIsStoredInOnePass) {
  Machine m;
  m.Lines({std::string(80, 'a')});
  EXPECT_EQ(m.display().stores(), 1);
}

TEST(ScreenTest, TheCursorIsHiddenFromTheFirstAccessToTheEnd) {
  struct Case {
    std::string name;
    std::string text;  // written without an end of line
    bool used;
  };
  const std::vector<Case> cases = {
      {"nothing", "", false},
      {"a bell", "\a", false},
      {"a glyph", "A", true},
      {"an end of line", "\r", true},
      {"home", "\x0b", true},
      {"clear window", "\x0c", true},
      {"a cursor control", "\x1f", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Machine m({80, 25, 25, 7, 0x0D0E});
    m.console.WriteText(c.text);
    EXPECT_EQ(m.console.screen()->used(), c.used);
    EXPECT_EQ(m.display().cursor_visible(), !c.used);
    // Scroll pending is carried out by the first access only.
    EXPECT_EQ(m.display().scrolls().empty(), !c.used);
    m.console.End();
    EXPECT_TRUE(m.display().cursor_visible());
    EXPECT_EQ(m.display().cursor().shape, 0x0D0E);
    if (!c.used) {
      EXPECT_EQ(m.display().cursor().row, 25);
      EXPECT_EQ(m.display().cursor().column, 7);
      EXPECT_TRUE(m.display().scrolls().empty());
      EXPECT_EQ(m.display().stores(), 0);
    }
  }
}

TEST(ScreenTest, AtTheEndTheCursorIsBelowTheLastLine) {
  Machine m({80, 25, 3, 1});
  m.Lines({"A", std::string(80, 'b')});
  m.console.End();
  EXPECT_EQ(m.display().cursor().row, 5);
  EXPECT_EQ(m.display().cursor().column, 1);
  EXPECT_TRUE(m.display().cursor_visible());
}

// A stopped job continued: the shell wrote on the display meanwhile, and the
// screen goes on from the cursor it left, as at start.
TEST(ScreenTest, GivenBackTheScreenStartsAgainBelowTheShell) {
  struct Case {
    std::string name;
    int shell_row;                    // the shell's line; its cursor below it
    std::map<int, std::string> rows;  // every other row of the window blank
    Cursor after;
  };
  const std::vector<Case> cases = {
      {"mid-screen",
       20,
       {{18, "A"}, {19, "B"}, {20, "$ fg"}, {21, "C"}, {22, "D"}},
       {23, 1}},
      // On the bottom row: the window moves up before the first line.
      {"on the bottom row",
       24,
       {{15, "A"}, {16, "B"}, {21, "$ fg"}, {22, "C"}, {23, "D"}},
       {24, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Machine m({80, 25, 18, 1});
    m.Lines({"A", "B"});
    m.display().Resume(c.shell_row, "$ fg");
    m.Lines({"C", "D"});
    for (int row = 1; row < 25; ++row) {
      const auto it = c.rows.find(row);
      EXPECT_EQ(m.display().Text(row), it == c.rows.end() ? "" : it->second)
          << "row " << row;
    }
    EXPECT_EQ(m.display().Text(25), "bottom");
    ExpectCursor(m, c.after);
    EXPECT_FALSE(m.display().cursor_visible());
    m.console.End();
    EXPECT_EQ(m.display().cursor().row, c.after.row);
    EXPECT_TRUE(m.display().cursor_visible());
  }
}

// Given back and never drawn on again: the cursor stays where the shell left
// it.
TEST(ScreenTest, GivenBackAndUnusedTheScreenIsLeftAlone) {
  Machine m({80, 25, 3, 1});
  m.Lines({"A"});
  m.display().Resume(10, "$ fg");
  const int stores = m.display().stores();
  m.console.End();
  EXPECT_EQ(m.display().cursor().row, 11);
  EXPECT_EQ(m.display().cursor().column, 1);
  EXPECT_TRUE(m.display().cursor_visible());
  EXPECT_EQ(m.display().stores(), stores);
}

TEST(ScreenTest, RedirectedOutputNeverTouchesTheDisplay) {
  FakePlatform fake;
  fake.AddDisplay().SetCursor(25, 1);
  Console console(fake);
  console.StartUp();
  console.WriteLine("A");
  console.End();
  EXPECT_EQ(console.screen(), nullptr);
  EXPECT_EQ(fake.Stdout(), "A\r\n");
  EXPECT_TRUE(fake.display().scrolls().empty());
  EXPECT_EQ(fake.display().stores(), 0);
  EXPECT_TRUE(fake.display().cursor_visible());
}

}  // namespace
}  // namespace textio
