/*
 * Compares the bytes that reach the fake's standard output, and the column kept beside them, with
 * what each text should give. Some tests drive a stream directly, to set the graphics mode or read
 * the column. The others go through a Console, which must be started before it is written to.
 */
#include "textio/console/console_stream.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "textio/console/console.h"

namespace textio {
namespace {

TEST(ConsoleStreamTest, ConsoleLineBytes) {
  struct Case {
    std::string text;
    std::string bytes;
  };
  // Bytes from 80h up are negative where char is signed, yet must pass unchanged; FFh passes too,
  // as this stream is not in a graphics mode.
  const std::string high = "\x80\xa0\xfe\xff";
  const std::vector<Case> cases = {
      {"ABC", "ABC\r\n"},
      {"", "\r\n"},
      {"A\nB", "A\r\nB\r\n"},
      {"A\rB", "A\r\nB\r\n"},
      {std::string("A\0B", 3), "AB\r\n"},
      {"\t\a\x0b\x0c\x1a\x1b" + high, "\t\a\x0b\x0c\x1a\x1b" + high + "\r\n"},
      {std::string(300, 'x'), std::string(300, 'x') + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    platform::fake::FakePlatform fake;
    Console console(fake);
    console.StartUp();
    console.WriteLine(c.text);
    EXPECT_EQ(fake.Stdout(), c.bytes);
  }
}

TEST(ConsoleStreamTest, GraphicsModeDropsFFh) {
  platform::fake::FakePlatform fake;
  ConsoleStream stream(fake, 80, /*drop_ff=*/true);
  // The literal is split because B is a hex digit and would be read as part of the escape.
  stream.Put(
      "A\xff"
      "B\r");
  EXPECT_EQ(fake.Stdout(), "AB\r\n");
}

TEST(ConsoleStreamTest, ColumnFollowsTheBytes) {
  platform::fake::FakePlatform fake;
  ConsoleStream stream(fake, 80);
  stream.Put("ABC");
  EXPECT_EQ(stream.Column(), 4);
  stream.Put(std::string("\0", 1));
  EXPECT_EQ(stream.Column(), 4);
  // The byte is passed on like a plain one, but puts the column back to 1 instead of moving it by
  // one.
  stream.Put("\x0c");
  EXPECT_EQ(stream.Column(), 1);
  stream.Put("X\n");
  EXPECT_EQ(stream.Column(), 1);
}

// A line that does not fit the rest of the row starts on a new one; a line
// that begins at column 1 never does.
TEST(ConsoleTest, WidthCheckAddsAnEndOfLineOnlyAfterAPartialRow) {
  platform::fake::FakePlatform fake;
  Console console(fake);
  console.StartUp();
  // Leaves the column at 71, so 70 columns count as used when the next line is checked.
  console.WriteText(std::string(70, 'a'));
  console.WriteLine(std::string(10, 'b'));  // fits: 70 + 10 = 80
  console.WriteText(std::string(70, 'a'));
  // 70 + 11 = 81, so an end of line goes out before the text.
  console.WriteLine(std::string(11, 'c'));  // does not fit
  // A text this long fits only in an empty row, which the end of the line before has left.
  console.WriteLine(std::string(300, 'd'));
  EXPECT_EQ(fake.Stdout(), std::string(70, 'a') + std::string(10, 'b') +
                               "\r\n" + std::string(70, 'a') + "\r\n" +
                               std::string(11, 'c') + "\r\n" +
                               std::string(300, 'd') + "\r\n");
}

}  // namespace
}  // namespace textio
