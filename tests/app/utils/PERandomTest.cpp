/*
 * Draws 2000 numbers with the bounds given high first and expects to see every value from 1 to 5.
 */
#include <gtest/gtest.h>

#include <set>

#include "utils/PERandom.h"

namespace {

TEST(RandomTest, BothEndsIncludedInEitherOrder) {
  ASSERT_TRUE(seedRandom());
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int value = randomInt(5, 1);
    ASSERT_GE(value, 1);
    ASSERT_LE(value, 5);
    seen.insert(value);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(randomInt(7, 7), 7);
}

}  // namespace
