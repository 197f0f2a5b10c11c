#include "core/string_variable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/strings.h"

namespace core {
namespace {

// A lender's bytes, which it overwrites after it has called KeepLent.
struct Lender {
  std::string bytes = "FIRST LINE";
  StringVariable* slot = nullptr;

  void Lend(StringVariable& variable, std::size_t size, bool plain = true) {
    variable.Lend(bytes.data(), size, plain, &slot);
  }
  void Overwrite() {
    KeepLent(slot);
    bytes.assign(bytes.size(), '#');
  }
};

TEST(StringVariableTest, LentBytesAreKeptBeforeTheLenderChangesThem) {
  Lender lender;
  StringVariable v;
  lender.Lend(v, 5);
  EXPECT_EQ(v.view(), "FIRST");
  EXPECT_EQ(v.view().data(), lender.bytes.data()) << "not lent but copied";
  // Shortening, as a substring from position 1 is, keeps it lent and plain.
  Assign(v, MidView(v, 1, 3));
  EXPECT_EQ(v.view().data(), lender.bytes.data());
  EXPECT_TRUE(v.plain());
  lender.Overwrite();
  EXPECT_EQ(v.view(), "FIR");
  EXPECT_TRUE(v.plain());
  EXPECT_EQ(lender.slot, nullptr);
}

TEST(StringVariableTest,
     AnotherAssignmentOwnsItsBytesAndForgetsThatTheyArePlain) {
  Lender lender;
  StringVariable v;
  lender.Lend(v, 10);
  Assign(v, MidView(v, 7, 4));  // not the start of the variable
  EXPECT_EQ(v.view(), "LINE");
  EXPECT_FALSE(v.plain());
  EXPECT_EQ(lender.slot, nullptr) << "the lender still names the variable";
  lender.Overwrite();
  EXPECT_EQ(v.view(), "LINE");
  std::string line = "GATHERED";
  v.Swap(line);
  EXPECT_EQ(v.view(), "GATHERED");
  EXPECT_EQ(line, "LINE");
}

// A lender never reaches a variable that is gone, or that shows another
// lender's bytes now.
TEST(StringVariableTest, TheLendersSlotIsClearedWhenTheVariableMovesOn) {
  Lender first;
  Lender second;
  second.bytes = "SECOND";
  StringVariable v;
  first.Lend(v, 5);
  second.Lend(v, 6, /*plain=*/false);
  EXPECT_EQ(first.slot, nullptr);
  EXPECT_EQ(second.slot, &v);
  EXPECT_FALSE(v.plain());
  first.Overwrite();
  EXPECT_EQ(v.view(), "SECOND");
  {
    auto gone = std::make_unique<StringVariable>();
    first.Lend(*gone, 3);
  }
  EXPECT_EQ(first.slot, nullptr);
  first.Overwrite();  // reaches nothing
}

}  // namespace
}  // namespace core
