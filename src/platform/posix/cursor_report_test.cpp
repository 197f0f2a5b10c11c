/*
 * Checks the parser alone, on fixed strings and without a terminal: reports among other input, and
 * input that holds no valid report.
 */
#include "platform/posix/cursor_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::posix {
namespace {

TEST(CursorReportTest, FindsTheReport) {
  struct Case {
    std::string input;
    int row;  // 0: no report
    int column;
  };
  // A row of 0 is well formed but refused, since positions count from 1; the cut-off report lacks
  // only its final R.
  const std::vector<Case> cases = {
      {"\x1b[12;34R", 12, 34},
      {"typed ahead\x1b[1;1R", 1, 1},
      {"\x1b[A\x1b[3;4R", 3, 4},  // a key's sequence before it
      {"\x1b[24;1Rmore", 24, 1},
      {"\x1b[12;34", 0, 0},
      {"\x1b[12R", 0, 0},
      {"\x1b[;5R", 0, 0},
      {"\x1b[0;5R", 0, 0},
      {"[12;34R", 0, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.input));
    const auto found = FindCursorReport(c.input);
    ASSERT_EQ(found.has_value(), c.row != 0);
    if (found) {
      EXPECT_EQ(found->row, c.row);
      EXPECT_EQ(found->column, c.column);
    }
  }
}

}  // namespace
}  // namespace platform::posix
