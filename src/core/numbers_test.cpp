/*
 * Checks that halves go to the even neighbour, for either sign.
 */
#include "core/numbers.h"

#include <gtest/gtest.h>

namespace core {
namespace {

TEST(NumbersTest, RoundsTiesToEven) {
  EXPECT_EQ(ToInt16(2.5f), 2);
  EXPECT_EQ(ToInt16(3.5f), 4);
  EXPECT_EQ(ToInt16(-2.5f), -2);
  EXPECT_EQ(ToInt32(126.0f), 126);
  // -1 has every bit set, so its complement is 0.
  EXPECT_EQ(~ToInt32(-1.0f), 0);
}

}  // namespace
}  // namespace core
