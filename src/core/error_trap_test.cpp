/*
 * Runs lambdas that succeed or throw through Do and If, and checks which failures return to the
 * caller and which leave as UnhandledFailure. The fixture counts handler runs and drops of
 * transient state, so a test sees the side effects beside the result. Several tests install
 * another handler or begin the ending midway, so the order of their steps matters. The last test
 * needs no trap and checks how a place is printed as an address.
 */
#include "core/error_trap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/runtime_error.h"

namespace core {
namespace {

constexpr Procedure kPass{4, "BodyPass"};
constexpr Where kHere{&kPass, 4};

class ErrorTrapTest : public ::testing::Test {
 protected:
  // The callback touches dropped_, which is initialised after trap_; the constructor only stores
  // the callback, which first runs at a failure.
  ErrorTrapTest() : trap_([this] { ++dropped_; }) {
    trap_.Install([this] { ++handled_; });
  }

  ErrorTrap trap_;
  int handled_ = 0;
  int dropped_ = 0;  // times the statement's transient state was dropped
};

TEST_F(ErrorTrapTest, FailedStatementStopsWhereItFailedAndResumes) {
  std::string done;
  EXPECT_FALSE(trap_.Do(kHere, [&] {
    done += "a";
    throw RuntimeError(kDiskFull);
    done += "b";
  }));
  EXPECT_EQ(done, "a");
  EXPECT_EQ(handled_, 1);
  EXPECT_EQ(trap_.mode(), TrapMode::kArmed);
  EXPECT_EQ(trap_.pending_error(), 0);
  // Every later failure is handled alike.
  EXPECT_FALSE(trap_.Do(kHere, [] { throw RuntimeError(5); }));
  EXPECT_TRUE(trap_.Do(kHere, [] {}));
  EXPECT_EQ(handled_, 2);
}

TEST_F(ErrorTrapTest, FailedConditionEntersItsBlock) {
  EXPECT_TRUE(trap_.If(kHere, [] { return true; }));
  EXPECT_FALSE(trap_.If(kHere, [] { return false; }));
  // The throw skips the assignment inside If, so its initial true stands. The lambda needs its
  // return type spelled out, since a body that only throws would deduce void.
  EXPECT_TRUE(trap_.If(kHere, []() -> bool { throw RuntimeError(52); }));
  EXPECT_EQ(handled_, 1);
}

TEST_F(ErrorTrapTest, EveryFailureDropsTheTransientStateBeforeTheHandler) {
  int dropped_when_handled = -1;
  // Copies the count as the handler runs: 1 shows that the drop came first.
  trap_.Install([&] { dropped_when_handled = dropped_; });
  trap_.Do(kHere, [] {});
  EXPECT_EQ(dropped_, 0);
  trap_.Do(kHere, [] { throw RuntimeError(kDeviceIoError); });
  EXPECT_EQ(dropped_when_handled, 1);
  // Also a failure the trap does not take.
  trap_.BeginEnding();
  EXPECT_THROW(trap_.Do(kHere, [] { throw RuntimeError(5); }),
               UnhandledFailure);
  // An untaken failure drops twice, in Deliver and again in Unhandled, so the count goes from 1 to
  // 3.
  EXPECT_GT(dropped_, 1);
}

TEST_F(ErrorTrapTest, UnhandledFailures) {
  // A failure inside the handler.
  trap_.Install([] { throw RuntimeError(kOutOfStringSpace); });
  try {
    trap_.Do(kHere, [] { throw RuntimeError(5); });
    FAIL() << "not unhandled";
  } catch (const UnhandledFailure& f) {
    // The text is that of the handler's own failure, 14, not of the 5 that started it; the place
    // is still the statement's.
    EXPECT_EQ(f.message, "Out of string space");
    EXPECT_EQ(f.where.statement, 4);
  }
  // A failure of the program's own machinery.
  trap_.Install([] {});
  try {
    // Do passes this straight to Unhandled, so it ends the program although Install has just armed
    // the trap again.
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
    // Deliver throws before it changes the mode, so the ending stays in force.
    EXPECT_EQ(trap_.mode(), TrapMode::kEnding);
  }
}

class RecordingObserver : public FailureObserver {
 public:
  void OnTrapped(const TrappedFailure& failure) override {
    // The message is a view of a string local to Deliver, so it is copied to outlive the call.
    seen.push_back(std::to_string(failure.number) + " " +
                   std::string(failure.message) + " at " +
                   failure.where.procedure->name + " " +
                   std::to_string(failure.where.statement));
  }
  std::vector<std::string> seen;
};

// The observer sees each failure the trap takes, in order, and none it does
// not take; with no observer the trap behaves as before.
TEST_F(ErrorTrapTest, ObserverSeesEveryTrappedFailureInOrder) {
  constexpr Procedure kMain{1, "main sequence"};
  RecordingObserver observer;
  trap_.SetObserver(&observer);
  trap_.Do(Where{&kMain, 7}, [] { throw RuntimeError(kFileNotFound); });
  trap_.Do(Where{&kMain, 8}, [] {});
  trap_.If(kHere, []() -> bool { throw RuntimeError(kDiskFull); });
  trap_.Do(Where{&kMain, 12}, [] { throw RuntimeError(200); });
  trap_.BeginEnding();
  EXPECT_THROW(
      trap_.Do(Where{&kMain, 13}, [] { throw RuntimeError(kDiskFull); }),
      UnhandledFailure);
  EXPECT_EQ(observer.seen, (std::vector<std::string>{
                               "53 File not found at main sequence 7",
                               "61 Disk full at BodyPass 4",
                               "200 Unprintable error at main sequence 12",
                           }));
  // Statements 7 and 12 and the condition were handled; statement 13 failed after the ending
  // began.
  EXPECT_EQ(handled_, 3);

  trap_.SetObserver(nullptr);
  // Installing again arms the trap, which BeginEnding had turned off.
  trap_.Install([this] { ++handled_; });
  trap_.Do(kHere, [] { throw RuntimeError(kDiskFull); });
  EXPECT_EQ(observer.seen.size(), 3u);
  EXPECT_EQ(handled_, 4);
}

TEST(AddressOfTest, ProcedureAndStatementInHexadecimal) {
  constexpr Procedure kSplit{2, "SplitCommandTail"};
  EXPECT_EQ(AddressOf(Where{&kSplit, 13}), "0002:000D");
  // Only the low 16 bits of the statement number are printed: 1ABCDh gives ABCD.
  EXPECT_EQ(AddressOf(Where{&kPass, 0x1ABCD}), "0004:ABCD");
  EXPECT_EQ(AddressOf(Where{}), "0000:0000");
}

}  // namespace
}  // namespace core
