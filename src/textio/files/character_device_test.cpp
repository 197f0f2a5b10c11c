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

TEST_F(CharacterDeviceTest, ShortWriteOfTheConsoleLosesOneByteOnly) {
  fake_.AddCharacterDevice("C:\\WORK\\CON", "", /*console=*/true);
  OpenOutput("CON");
  fake_.ShortenWrite(2, 1);
  WriteLine("ABC");
  EXPECT_EQ(fake_.Contents("C:\\WORK\\CON"), "AC\r\n");
  EXPECT_TRUE(files_.IsOpen(2));
}

TEST_F(CharacterDeviceTest, ShortWriteOfAnotherDeviceClosesIt) {
  fake_.AddCharacterDevice(kDevice, "");
  OpenOutput("TTY");
  fake_.ShortenWrite(2, 1);
  EXPECT_EQ(ErrorOf([&] { WriteLine("ABC"); }), core::kDeviceIoError);
  EXPECT_EQ(fake_.Contents(kDevice), "A");
  EXPECT_FALSE(files_.IsOpen(2));
  EXPECT_EQ(fake_.open_handles(), 0);
  EXPECT_EQ(ErrorOf([&] { WriteLine("later"); }), core::kBadFileNameOrNumber);
}

TEST_F(CharacterDeviceTest, ClosingWritesNothingAndCutsNothing) {
  fake_.AddCharacterDevice(kDevice, "");
  OpenOutput("TTY");
  WriteLine("AB");
  const std::size_t writes = fake_.CallsOf(Op::kWrite).size();
  files_.Close(2);
  EXPECT_EQ(fake_.CallsOf(Op::kWrite).size(), writes);
  for (const auto& w : fake_.CallsOf(Op::kWrite))
    EXPECT_EQ(w.size, 1u);  // no cut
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
