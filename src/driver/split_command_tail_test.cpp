/*
 * Checks the way from raw tail to names with two tables of cases: first the copy alone, then the
 * split, which makes its own copy of the tail the fake platform supplies.
 */
#include "driver/split_command_tail.h"

#include <gtest/gtest.h>

#include "driver/command_tail.h"
#include "platform/fake/fake_platform.h"
#include "textio/console/console.h"
#include "textio/files/text_files.h"

namespace driver {
namespace {

TEST(CommandTailTest, Copy) {
  struct Case {
    std::string tail;
    std::string copy;
  };
  // The embedded NUL needs an explicit length of 4; a plain literal would end at it.
  const std::vector<Case> cases = {
      {"\r", ""},
      {"  a\tb  \r", "A\tB  "},
      {"\ta b\r", "\tA B"},
      {"in.txt out.txt\rignored", "IN.TXT OUT.TXT"},
      {std::string("a\0b\r", 4), "A"},
      {"x\xe9y\r", "X\xe9Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.tail));
    EXPECT_EQ(CopyCommandTail(c.tail), c.copy);
  }
}

TEST(SplitCommandTailTest, Names) {
  struct Case {
    std::string tail;  // as typed, before the CR
    float count;
    std::string first;
    std::string second;
  };
  const std::vector<Case> cases = {
      {"", 0, "", ""},
      {" \t \t", 0, "", ""},
      {"in", 1, "IN", ""},
      {"in out", 2, "IN", "OUT"},
      {"  \t in \t\t out  ", 2, "IN", "OUT"},
      {"a b c", 2, "A", "B"},
      {"a,b c", 2, "A,B", "C"},
      {"  a\tb  ", 2, "A", "B"},
      {"\"x;y\" /z", 2, "\"X;Y\"", "/Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    platform::fake::FakePlatform fake;
    fake.SetCommandTail(c.tail);
    textio::Console console(fake);
    textio::TextFiles files(fake, console);
    core::ErrorTrap trap([&] { files.DropCurrentFile(); });
    trap.Install([] {});
    // A junk start value shows that the count is reset, not added to.
    float count = -5;
    float limit = 2;
    // New for each case, because the split appends to entries and does not clear them.
    NameArray names;
    SplitCommandTail(count, names, limit, trap, fake);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(names[1], c.first);
    EXPECT_EQ(names[2], c.second);
    // Entry 0 stays unused since count is raised before it serves as the index.
    EXPECT_EQ(names[0], "");
    EXPECT_EQ(names[3], "");
  }
}

}  // namespace
}  // namespace driver
