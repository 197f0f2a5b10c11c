// Names the host resolves to a character device: one byte per call, and
// their own rules for refusals and short writes.
#include <gtest/gtest.h>

#include "test_support/text_files_fixture.h"

namespace textio {
namespace {

using platform::Condition;
using platform::fake::Op;
using test_support::ErrorOf;

// The full name that the short name TTY resolves to; the fake is set up and read back under it.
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
  // The condition picks the error: not ready becomes a timeout and a write fault a device fault,
  // while an unknown reason and a denied access both end as an I/O error.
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
      // The number is passed because this case opened 1, not the 2 that OpenOutput uses.
      EXPECT_EQ(ErrorOf([&] { WriteLine("x", 1); }), c.error);
    }
    EXPECT_TRUE(files_.IsOpen(1));  // a refusal leaves the device open
    // Frees number 1, which the next case opens again.
    files_.Close(1);
  }
}

// Each byte is a write of its own, so the shortened second write is that of B: A has arrived, B is
// lost, and C, CR and LF still follow.
TEST_F(CharacterDeviceTest, ShortWriteOfTheConsoleLosesOneByteOnly) {
  fake_.AddCharacterDevice("C:\\WORK\\CON", "", /*console=*/true);
  OpenOutput("CON");
  fake_.ShortenWrite(2, 1);
  WriteLine("ABC");
  EXPECT_EQ(fake_.Contents("C:\\WORK\\CON"), "AC\r\n");
  EXPECT_TRUE(files_.IsOpen(2));
}

// The same shortage stops the line here: only A arrives and the handle is closed. Number 2 is then
// free, so a later line fails for its number and not for the device.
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
  // This covers the line's own writes as well as those of Close. DOS cuts a file by a write of
  // zero bytes, which would fail here.
  for (const auto& w : fake_.CallsOf(Op::kWrite))
    EXPECT_EQ(w.size, 1u);  // no cut
}

}  // namespace
}  // namespace textio
