// Names the host resolves to a character device: one byte per call, and
// their own rules for refusals and short writes.
#include <gtest/gtest.h>

#include "platform/fake/fake_display.h"
#include "platform/fake/fake_platform.h"
#include "test_support/text_files_fixture.h"
#include "textio/console/screen.h"

namespace textio {
namespace {

using platform::Condition;
using platform::fake::Op;
using test_support::ErrorOf;

constexpr char kDevice[] = "C:\\WORK\\TTY";

class CharacterDeviceTest : public test_support::TextFilesTest {};

TEST_F(CharacterDeviceTest, RefusedReadsAndWrites) {
  struct Case {
    std::string what;
    FileMode mode;
    Op op;
    Condition condition;
    int error;
  };
  const std::vector<Case> cases = {
      {"read refused", FileMode::kInput, Op::kRead, Condition::kUnknownReason,
       core::kDeviceIoError},
      {"read not ready", FileMode::kInput, Op::kRead, Condition::kNotReady,
       core::kDeviceTimeout},
      {"write refused", FileMode::kOutput, Op::kWrite, Condition::kAccessDenied,
       core::kDeviceIoError},
      {"write fault", FileMode::kOutput, Op::kWrite, Condition::kWriteFault,
       core::kDeviceFault},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake_.AddCharacterDevice(kDevice, "AB\r\n");
    files_.Open("TTY", 1, c.mode);
    fake_.FailCall(c.op, 1, c.condition);
    if (c.mode == FileMode::kInput) {
      EXPECT_EQ(ErrorOf([&] { ReadLine(); }), c.error);
    } else {
      EXPECT_EQ(ErrorOf([&] { WriteLine("x", 1); }), c.error);
    }
    EXPECT_TRUE(files_.IsOpen(1));  // a refusal leaves the device open
    files_.Close(1);
  }
}

// A statement's bytes go to the device in one call when it takes them all.
// When it comes up short, the outcome is the byte step's, one byte a call:
// the bytes before the short one are delivered; the console's output loses
// that byte and goes on with the next, in a call of its own; any other
// device is closed with 57 and gets nothing more.
TEST_F(CharacterDeviceTest, AStatementInOneCallAndShortWritesAsByteByByte) {
  struct Short {
    int nth;              // write call of the statement
    std::size_t missing;  // bytes it takes fewer than given
  };
  struct Case {
    std::string what;
    bool console;
    std::vector<Short> shorts;
    std::string delivered;
    std::vector<std::size_t> write_sizes;
    int error;  // 0: none, the device stays open
  };
  const std::vector<Case> cases = {
      {"taken whole", false, {}, "ABC\r\n", {5}, 0},
      {"console, B short", true, {{1, 4}}, "AC\r\n", {5, 3}, 0},
      {"console, B then C short",
       true,
       {{1, 4}, {2, 3}},
       "A\r\n",
       {5, 3, 2},
       0},
      {"console, the LF short", true, {{1, 1}}, "ABC\r", {5}, 0},
      {"console, nothing taken", true, {{1, 5}}, "BC\r\n", {5, 4}, 0},
      {"device, B short", false, {{1, 4}}, "A", {5}, core::kDeviceIoError},
      {"device, the LF short",
       false,
       {{1, 1}},
       "ABC\r",
       {5},
       core::kDeviceIoError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::fake::FakePlatform fake;
    fake.AddCharacterDevice(kDevice, "", c.console);
    Console console(fake);
    console.StartUp();
    TextFiles files(fake, console);
    files.Open("TTY", 2, FileMode::kOutput);
    for (const Short& s : c.shorts) fake.ShortenWrite(s.nth, s.missing);
    const int error = ErrorOf([&] {
      files.SelectForWriting(2);
      files.WriteLine(
          "A\x1a"
          "BC");
    });
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(fake.Contents(kDevice), c.delivered);
    std::vector<std::size_t> sizes;
    for (const auto& w : fake.CallsOf(Op::kWrite)) sizes.push_back(w.size);
    EXPECT_EQ(sizes, c.write_sizes);
    EXPECT_EQ(files.IsOpen(2), c.error == 0);
    if (c.error != 0) {
      EXPECT_EQ(fake.open_handles(), 0);
      EXPECT_EQ(ErrorOf([&] { files.SelectForWriting(2); }),
                core::kBadFileNameOrNumber);
    }
    files.CloseAll();
  }
}

TEST_F(CharacterDeviceTest, ClosingWritesNothingAndCutsNothing) {
  fake_.AddCharacterDevice(kDevice, "");
  OpenOutput("TTY");
  WriteLine("AB");
  const std::size_t writes = fake_.CallsOf(Op::kWrite).size();
  files_.Close(2);
  EXPECT_EQ(fake_.CallsOf(Op::kWrite).size(), writes);
  for (const auto& w : fake_.CallsOf(Op::kWrite))
    EXPECT_NE(w.size, 0u);  // no cut
}

// The terminal the console's screen draws on, named as the output file: its
// lines are drawn by the screen, each on the row below the one before, and
// the device itself gets no byte.
TEST(ScreenTerminalTest, IsWrittenThroughTheScreen) {
  platform::fake::FakePlatform fake;
  fake.SetStdoutConsole(true);
  platform::fake::FakeDisplay& display = fake.AddDisplay(80, 25);
  fake.AddCharacterDevice("C:\\WORK\\CON", "", /*console=*/true);
  Console console(fake);
  console.StartUp();
  TextFiles files(fake, console);
  files.Open("CON", 2, FileMode::kOutput);
  auto to_file = [&](const std::string& text) {
    files.SelectForWriting(2);
    files.WriteLine(text);
  };
  console.WriteLine("EAST");
  to_file("EAST");
  to_file(std::string("A\x1a\r\nB\nC", 7));
  console.WriteLine("WEST");
  EXPECT_EQ(display.Text(1), "EAST");
  EXPECT_EQ(display.Text(2), "EAST");
  EXPECT_EQ(display.Text(3), "A");  // 1Ah dropped, CR LF one line end
  EXPECT_EQ(display.Text(4), "B");
  EXPECT_EQ(display.Text(5), "C");
  EXPECT_EQ(display.Text(6), "WEST");
  EXPECT_EQ(console.screen()->Row(), 7);
  EXPECT_EQ(fake.Contents("C:\\WORK\\CON"), "");
  files.Close(2);
}

// Without the screen (standard output redirected), the terminal gets the
// bytes as any device does.
TEST(ScreenTerminalTest, WithoutTheScreenGetsTheBytes) {
  platform::fake::FakePlatform fake;
  fake.AddDisplay(80, 25);
  fake.AddCharacterDevice("C:\\WORK\\CON", "", /*console=*/true);
  Console console(fake);
  console.StartUp();
  TextFiles files(fake, console);
  files.Open("CON", 2, FileMode::kOutput);
  files.SelectForWriting(2);
  files.WriteLine("EAST");
  EXPECT_EQ(fake.Contents("C:\\WORK\\CON"), "EAST\r\n");
  EXPECT_EQ(fake.display().Text(1), "");
  files.Close(2);
}

}  // namespace
}  // namespace textio
