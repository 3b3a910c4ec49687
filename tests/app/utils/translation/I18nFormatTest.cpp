/*
 * Checks format, whose placeholders carry the argument number after the conversion letter, and
 * argumentsFit, which compares the placeholders of a translation with those of its id. The cases
 * run from plain filling and reordering to gaps, untouched text, printf-style options and the
 * length limit.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "translation/I18nFormat.h"

namespace {

using I18N::format;

TEST(I18nFormatTest, FillsNumberedPlaceholders) {
  EXPECT_EQ(format("Failed to open %s1", "A.txt"), "Failed to open A.txt");
  EXPECT_EQ(format("%d1 minutes left", 5), "5 minutes left");
  // The conversion ends at the f, so the 1 is the argument number and not part of the precision.
  EXPECT_EQ(format("Auto (%.2f1)", 0.5), "Auto (0.50)");
  EXPECT_EQ(format("[%5d1]", 42), "[   42]");
  EXPECT_EQ(format("%s1 has %d2 works", "Ann", 3), "Ann has 3 works");
}

TEST(I18nFormatTest, TranslationsMayReorderArguments) {
  EXPECT_EQ(format("%d1 of %d2", 3, 5), "3 of 5");
  EXPECT_EQ(format("%d2 - %d1", 3, 5), "5 - 3");
  EXPECT_EQ(format("%s2 %s1 %s3", "a", "b", "c"), "b a c");
}

TEST(I18nFormatTest, RepeatedNumbersShowOneValue) {
  EXPECT_EQ(format("%d1 and %d1", 7), "7 and 7");
  // The first placeholder of a number decides how its value is rendered.
  EXPECT_EQ(format("%s1 / %d1", "x"), "x / x");
  // Only the first way of writing a number is replaced.
  EXPECT_EQ(format("%s01 %s1", "v"), "v %s1");
}

TEST(I18nFormatTest, NumbersAreReadWhole) {
  // Read as 1 followed by a 2, this would give "twelve2".
  EXPECT_EQ(format("%s12", "twelve"), "%s12");
  // Zero is no argument number: the placeholder stays and uses up no value.
  EXPECT_EQ(format("%s0 %s1", "one"), "%s0 one");
}

// Values are taken in the order of the numbers present; the count of numbers
// decides which are filled.
TEST(I18nFormatTest, GapsAndMissingArguments) {
  // Two numbers are present, so 3 lies beyond the count and stays. In the next case there are
  // three, so 3 takes the second value and 4 stays.
  EXPECT_EQ(format("%s1 %s3", "first"), "first %s3");
  EXPECT_EQ(format("%s1 %s3 %s4", "first", "second"), "first second %s4");
  EXPECT_EQ(format("%s2 only", "unused"), "%s2 only");
}

TEST(I18nFormatTest, InsertedTextIsNotScannedAgain) {
  EXPECT_EQ(format("Are you sure to open %s1?", "%s1"), "Are you sure to open %s1?");
  // The first value looks like a placeholder, yet "b" goes only to the one in the format text.
  EXPECT_EQ(format("%s1 %s2", "%s2", "b"), "%s2 b");
}

TEST(I18nFormatTest, OrdinaryTextIsUnchanged) {
  // Unlike in printf, a doubled percent sign is kept as two.
  EXPECT_EQ(format("100%% and 50%"), "100%% and 50%");
  EXPECT_EQ(format("plain %d and %"), "plain %d and %");
  EXPECT_EQ(format("no placeholders"), "no placeholders");
  EXPECT_EQ(format(""), "");
  EXPECT_EQ(format(nullptr), "");
}

TEST(I18nFormatTest, FlagsWidthsPrecisionsAndModifiers) {
  EXPECT_EQ(format("%-4d1|", 7), "7   |");
  EXPECT_EQ(format("%+d1", 7), "+7");
  // 2.25 is exact in binary, so the tie rounds to the even digit, 2.2, and zeros pad it to five
  // characters.
  EXPECT_EQ(format("%05.1f1", 2.25), "002.2");
  EXPECT_EQ(format("%x1 %X2", 255, 255), "ff FF");
  EXPECT_EQ(format("%lld1", int64_t{1} << 40), "1099511627776");
  EXPECT_EQ(format("%zu1", int64_t{5}), "5");
  // The value is cut to the width of the modifier: 257 - 256 leaves 1, and below 65537 - 65536
  // does too.
  EXPECT_EQ(format("%hhd1", 257), "1");
  EXPECT_EQ(format("%hd1", 65537), "1");
  EXPECT_EQ(format("%Lf1", 1.5L), "1.500000");
  EXPECT_EQ(format("%c1%c2", 'o', 'k'), "ok");
  EXPECT_EQ(format("%ls1", L"wide"), "wide");
  EXPECT_EQ(format("%e1", 12345.0), "1.234500e+04");
}

TEST(I18nFormatTest, UndefinedCombinationsTakeTheTabledValue) {
  // "L" with an integer conversion and "h" with a float are read as int and double.
  EXPECT_EQ(format("%Ld1 %hf2", 3, 1.5), "3 1.500000");
  EXPECT_EQ(format("%hs1", "text"), "text");
}

TEST(I18nFormatTest, RenderingIsCutAtItsLimit) {
  std::string longText(200000, 'x');
  // The limit applies to the rendered value alone, as the closing bracket still follows it.
  EXPECT_EQ(format("<%s1>", longText.c_str()), "<" + std::string(102396, 'x') + ">");
  // A zero character ends the rendered text at once, so nothing is inserted.
  EXPECT_EQ(format("a%c1b", 0), "ab");
}

}  // namespace

TEST(I18nFormatTest, TranslationsFitWhenTheyReadTheIdsArgumentsAsTheSameTypes) {
  struct Case {
    const char* translation;
    const char* id;
    bool fits;
  };
  // A translation may reorder or drop arguments and change width or precision. It does not fit
  // when it uses a number the id lacks, or reads an argument as another type, such as %lld for %d.
  const Case cases[] = {
      {"%d2 of %d1", "%d1 of %d2", true},
      {"plain", "%s1 saved", true},
      {"%s1", "%s1 and %d2", true},
      {"%5.1f1", "%f1", true},
      {"%s2", "%s1", false},
      {"%ls1", "%s1", false},
      {"%s1 %s2", "%s1 %d2", false},
      {"%d1", "%s1", false},
      {"%lld1", "%d1", false},
      {"%s1", "no placeholder", false},
  };
  for (const Case& c : cases) {
    // The message names the pair, since all rows fail on this same line.
    EXPECT_EQ(I18N::argumentsFit(c.translation, c.id), c.fits) << c.translation << " for " << c.id;
  }
}
