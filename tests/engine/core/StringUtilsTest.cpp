/*
 * Exercises the text helpers through tables and single calls: formatting, character classes,
 * trimming, index search and UTF-8 counting. Most inputs sit at a boundary, such as a buffer
 * length, the end of a character range, an empty container or a cut-off byte sequence. The cases
 * share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/StringUtils.h"

namespace engine {
namespace {

TEST(StringUtilsTest, FormatAroundTheFirstPassLength) {
  // Neighbouring lengths such as 511, 512 and 513 catch a result that loses or gains one character
  // when the terminator no longer fits.
  for (size_t length : {0u, 1u, 511u, 512u, 513u, 767u, 768u, 5000u, 100000u}) {
    SCOPED_TRACE(length);
    std::string text(length, 'x');
    // A distinct last character shows whether the end of the text survived. The guard is needed
    // because back() on an empty string is undefined.
    if (length > 0) text.back() = 'E';
    std::string result = StringUtils::format("%s", text.c_str());
    EXPECT_EQ(result.size(), length);
    EXPECT_EQ(result, text);
  }
  const char* empty = "";
  EXPECT_EQ(StringUtils::format(empty, 0), "");
  EXPECT_EQ(StringUtils::format("%d-%s-%.2f", 42, "b", 0.5), "42-b-0.50");
}

TEST(StringUtilsTest, FormatLongTextWithArgumentsAfterIt) {
  // The arguments are read again for the second pass.
  std::string head(600, 'h');
  // The long head is 600 characters and the rest adds 7, so the result has 607. A second pass that
  // continued from used-up arguments would garble the number and the tail.
  EXPECT_EQ(StringUtils::format("%s|%d|%s", head.c_str(), 7, "tail"), head + "|7|tail");
}

// The three properties are independent: U+2060 is non-breaking but no space, U+3000 is both space
// and CJK, and U+00A0 is a space that must not break. Pairs such as 0x9FBF and 0x9FC0 pin the last
// member of a range and the first value after it.
TEST(StringUtilsTest, Classification) {
  struct Case {
    char32_t ch;
    bool space;
    bool nonBreaking;
    bool cjk;
  };
  Case cases[] = {
      {U' ', true, false, false},    {U'\t', true, false, false},    {U'\r', true, false, false},
      {0x0085, true, false, false},  {0x00A0, true, true, false},    {0x1680, true, false, false},
      {0x2000, true, false, false},  {0x200A, true, false, false},   {0x200B, false, false, false},
      {0x2007, true, true, false},   {0x2028, true, false, false},   {0x202F, true, true, false},
      {0x205F, true, false, false},  {0x2060, false, true, false},   {0x3000, true, false, true},
      {U'a', false, false, false},   {0x2E80, false, false, true},   {0x2FE0, false, false, false},
      {0x3042, false, false, true},  {0x9FBF, false, false, true},   {0x9FC0, false, false, false},
      {0xAC00, false, false, true},  {0xD7AF, false, false, true},   {0xF900, false, false, true},
      {0xFE30, false, false, true},  {0xFF01, false, false, false},  {0x1F004, false, false, true},
      {0x1F600, false, false, true}, {0x1F683, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.ch));
    EXPECT_EQ(StringUtils::isUnicodeSpace(c.ch), c.space);
    EXPECT_EQ(StringUtils::isUnicodeNonBreaking(c.ch), c.nonBreaking);
    EXPECT_EQ(StringUtils::isCJKUnicode(c.ch), c.cjk);
  }
}

// Only the end is trimmed, so a leading space stays, and text made up of spaces becomes empty.
TEST(StringUtilsTest, TrimTrailingSpaces) {
  struct Case {
    std::u32string in;
    std::u32string out;
  };
  Case cases[] = {
      {U"a b\u3000 ", U"a b"}, {U" a", U" a"}, {U"   ", U""}, {U"", U""}, {U"x\t\n", U"x"},
  };
  for (const Case& c : cases) {
    std::vector<char32_t> v32(c.in.begin(), c.in.end());
    StringUtils::trimTrailingSpaces32(v32);
    EXPECT_EQ(std::u32string(v32.begin(), v32.end()), c.out);
    // Each sample character fits in one 16-bit unit, so copying element by element is enough and
    // both widths must end at the same length.
    std::vector<char16_t> v16(c.in.begin(), c.in.end());
    StringUtils::trimTrailingSpaces16(v16);
    EXPECT_EQ(v16.size(), c.out.size());
  }
}

TEST(StringUtilsTest, LastIndexNotChar16AndVectors) {
  // Scans for the last element that differs from the given one. In x, a, a that is index 0; -1
  // means there is none, which also covers the empty vector.
  EXPECT_EQ(StringUtils::lastIndexNotChar16({u'x', u'a', u'a'}, u'a'), 0);
  EXPECT_EQ(StringUtils::lastIndexNotChar16({u'a', u'a', u'a'}, u'a'), -1);
  EXPECT_EQ(StringUtils::lastIndexNotChar16({}, u'a'), -1);
  EXPECT_EQ(StringUtils::lastIndexNotChar16({u'a', u'b'}, u'a'), 1);
  EXPECT_EQ(StringUtils::toChar16Vector(u"h\u00e9"), (std::vector<char16_t>{u'h', 0x00E9}));
}

// Counts code points, not bytes: the third input has 1 + 2 + 3 = 6 bytes and gives 3. Malformed
// input, such as a cut-off sequence or a stray continuation byte, gives 0 for the whole string,
// not the count so far.
TEST(StringUtilsTest, CountUTF8Characters) {
  EXPECT_EQ(StringUtils::countUTF8Characters(""), 0);
  EXPECT_EQ(StringUtils::countUTF8Characters("abc"), 3);
  EXPECT_EQ(StringUtils::countUTF8Characters("a\xc3\xb1\xe6\x97\xa5"), 3);
  EXPECT_EQ(StringUtils::countUTF8Characters("ab\xe3"), 0);
  EXPECT_EQ(StringUtils::countUTF8Characters("a\x80"), 0);
  // The explicit length of 4 keeps the bytes from the NUL on in the string. The invalid 0xFF would
  // turn the result into 0 if it were reached.
  EXPECT_EQ(StringUtils::countUTF8Characters(std::string("ab\0\xff", 4)), 2) << "counting stops at NUL";
}

}  // namespace
}  // namespace engine
