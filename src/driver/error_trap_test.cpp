/*
 * Runs statements that throw on purpose through the trap, over a fake platform, and checks how
 * control and state stand afterwards. The fixture starts the console and arms the trap with a
 * counting handler, so handled_ tells how many failures were taken. The last test swaps that
 * handler out to reach the paths that throw UnhandledFailure.
 */
#include "driver/error_trap.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "textio/runtime_error.h"

namespace driver {
namespace {

using textio::RuntimeError;

class ErrorTrapTest : public ::testing::Test {
 protected:
  ErrorTrapTest() : console_(fake_), files_(fake_, console_), trap_(files_) {
    console_.StartUp();
    trap_.Install([this] { ++handled_; });
  }

  // Members initialise in this order, and each after the first is built from ones above it.
  platform::fake::FakePlatform fake_;
  textio::Console console_;
  textio::TextFiles files_;
  ErrorTrap trap_;
  int handled_ = 0;
};

constexpr Where kHere{Procedure::kBodyPass, 4};

TEST_F(ErrorTrapTest, FailedStatementStopsWhereItFailedAndResumes) {
  std::string done;
  EXPECT_FALSE(trap_.Do(kHere, [&] {
    done += "a";
    throw RuntimeError(textio::kDiskFull);
    done += "b";
  }));
  EXPECT_EQ(done, "a");
  EXPECT_EQ(handled_, 1);
  EXPECT_EQ(trap_.mode(), ErrorTrap::Mode::kArmed);
  EXPECT_EQ(trap_.pending_error(), 0);
  // Every later failure is handled alike.
  EXPECT_FALSE(trap_.Do(kHere, [] { throw RuntimeError(5); }));
  EXPECT_TRUE(trap_.Do(kHere, [] {}));
  EXPECT_EQ(handled_, 2);
}

TEST_F(ErrorTrapTest, FailedConditionEntersItsBlock) {
  EXPECT_TRUE(trap_.If(kHere, [] { return true; }));
  EXPECT_FALSE(trap_.If(kHere, [] { return false; }));
  // The throw comes before the lambda's result can replace the initial true in If.
  EXPECT_TRUE(trap_.If(kHere, []() -> bool { throw RuntimeError(52); }));
  EXPECT_EQ(handled_, 1);
}

TEST_F(ErrorTrapTest, FailureLeavesNoFileSelected) {
  fake_.AddFile("C:\\WORK\\OUT.TXT", "");
  files_.Open("OUT.TXT", 2, textio::kNoRecordLength, textio::Mode::kOutput);
  trap_.Do(kHere, [&] {
    files_.SelectForWriting(2);
    throw RuntimeError(textio::kDeviceIoError);
  });
  // File 2 is still open but no longer selected, so this line goes to the console.
  files_.WriteLine("shown");
  files_.Close(2);
  EXPECT_EQ(fake_.Stdout(), "shown\r\n");
  EXPECT_EQ(fake_.Contents("C:\\WORK\\OUT.TXT"), "");
}

TEST_F(ErrorTrapTest, UnhandledFailures) {
  // A failure inside the handler.
  trap_.Install([] { throw RuntimeError(textio::kOutOfStringSpace); });
  try {
    trap_.Do(kHere, [] { throw RuntimeError(5); });
    FAIL() << "not unhandled";
  } catch (const UnhandledFailure& f) {
    // The text comes from the handler's failure, not from 5; the place stays that of the statement
    // that started it.
    EXPECT_EQ(f.message, "Out of string space");
    EXPECT_EQ(f.where.statement, 4);
  }
  // A failure of the program's own machinery.
  trap_.Install([] {});
  // Installing also re-armed the trap, which the throw above had left in kHandling.
  try {
    trap_.Do(kHere, [] { throw InternalFailure{"String space corrupt"}; });
    FAIL() << "not unhandled";
  } catch (const UnhandledFailure& f) {
    EXPECT_EQ(f.message, "String space corrupt");
  }
  // Any failure once the end has begun.
  trap_.BeginEnding();
  try {
    trap_.Do(kHere, [] { throw RuntimeError(200); });
    FAIL() << "not unhandled";
  } catch (const UnhandledFailure& f) {
    EXPECT_EQ(f.message, "Unprintable error");
    EXPECT_EQ(trap_.mode(), ErrorTrap::Mode::kEnding);
  }
}

}  // namespace
}  // namespace driver
