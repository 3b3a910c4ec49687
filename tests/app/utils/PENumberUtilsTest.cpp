/*
 * Tests the conversions between numbers and text, and rounding to a number of decimal places. Each
 * table lists an input with its exact result, and the cases sit around the points where the
 * behaviour changes, such as a unit switch or a sign.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "utils/PENumberUtils.h"

namespace {

TEST(ToIntTest, ReadsLikeStrtol) {
  struct Case {
    std::string text;
    int base;
    int expected;
  };
  const Case cases[] = {
      {"42", 10, 42},  {"  -12abc", 10, -12}, {"+7", 10, 7},   {"abc", 10, 0}, {"", 10, 0},
      {"ff", 16, 255}, {"0x1F", 16, 31},      {"777", 8, 511}, {"1.9", 10, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(toInt(c.text, c.base), c.expected) << c.text;
}

TEST(ToIntTest, SixtyFourBits) {
  EXPECT_EQ(toInt64("1576800000000"), 1576800000000LL);
  EXPECT_EQ(toInt64("-9223372036854775808"), LLONG_MIN);
  EXPECT_EQ(toInt64("x"), 0);
}

TEST(IsIntegerTest, WholeTextMustBeRead) {
  // Empty text passes because nothing is left unread. Leading space is skipped, while trailing
  // space counts as unread.
  EXPECT_TRUE(isInteger(""));
  EXPECT_TRUE(isInteger("12"));
  EXPECT_TRUE(isInteger(" -12"));
  EXPECT_FALSE(isInteger("12 "));
  EXPECT_FALSE(isInteger("1.5"));
  EXPECT_FALSE(isInteger("x"));
}

TEST(FormatCountTest, CutNotRounded) {
  struct Case {
    int64_t n;
    const char* text;
  };
  // Digits past the first decimal are dropped towards zero, so 999999 stays at 999.9K instead of
  // reaching 1.0M. M is the largest unit, hence 4000.0M.
  const Case cases[] = {
      {0, "0"},
      {999, "999"},
      {-999, "-999"},
      {1000, "1.0K"},
      {1999, "1.9K"},
      {-1500, "-1.5K"},
      {999999, "999.9K"},
      {-999999, "-999.9K"},
      {1000000, "1.0M"},
      {1999999, "1.9M"},
      {-2500000, "-2.5M"},
      {123456789, "123.4M"},
      {4000000000, "4000.0M"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatCount(c.n), c.text) << c.n;
}

TEST(TrimTrailingZerosTest, Cases) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Zeros are removed only after a decimal point, and a bare point goes with them.
  const Case cases[] = {
      {"1.500", "1.5"}, {"2.0", "2"},     {"0.000", "0"}, {"100", "100"},
      {"10.5", "10.5"}, {"1.05", "1.05"}, {"", ""},       {"100.00", "100"},
  };
  for (const Case& c : cases) EXPECT_EQ(trimTrailingZeros(c.text), c.expected) << c.text;
}

TEST(RoundingTest, ToDecimalPlaces) {
  EXPECT_DOUBLE_EQ(ceilTo(1.21, 1), 1.3);
  EXPECT_DOUBLE_EQ(floorTo(1.29, 1), 1.2);
  EXPECT_DOUBLE_EQ(roundTo(1.25, 0), 1.0);
  EXPECT_DOUBLE_EQ(roundTo(2.5, 0), 3.0);
  EXPECT_DOUBLE_EQ(roundTo(-2.5, 0), -3.0);
  EXPECT_DOUBLE_EQ(roundTo(1.2345, 2), 1.23);
  // Flooring goes towards minus infinity: -1.21 becomes -12.1, then -13, then -1.3.
  EXPECT_DOUBLE_EQ(floorTo(-1.21, 1), -1.3);
  // Negative places round left of the point: 12.34 hundreds become 12.
  EXPECT_DOUBLE_EQ(roundTo(1234.0, -2), 1200.0);
}

}  // namespace
