/*
 * Encodes numbers into rows of modules and decodes them again with a digit table of its own, so
 * the encoder is not measured against itself. Rows are turned into texts of '1' and '0', cut at
 * the fixed places of guards and digits, and each group of seven is looked up in the three sets.
 * Rejected texts must leave the caller's row untouched.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "utils/PEEan13.h"

namespace {

using Row = std::array<uint8_t, 113>;

// The seven modules of each digit in the L set as printed in the barcode
// standard; the R set swaps bars and spaces, the G set is R read backwards.
const char* const kL[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                            "0110001", "0101111", "0111011", "0110111", "0001011"};

// Any value but 0 counts as a bar. The range must stay within the 113 modules.
std::string modules(const Row& row, int from, int count) {
  std::string text;
  for (int i = from; i < from + count; ++i) text += row[i] ? '1' : '0';
  return text;
}

std::string inverted(std::string text) {
  for (char& c : text) c = c == '1' ? '0' : '1';
  return text;
}

// Reads a digit and its set ('L', 'G' or 'R') back from seven modules.
std::pair<int, char> readDigit(const std::string& seven) {
  // No pattern occurs in two sets, so the order of the checks does not matter. For 0, L is
  // 0001101, R is 1110010 and G is 0100111.
  for (int d = 0; d < 10; ++d) {
    const std::string r = inverted(kL[d]);
    if (seven == kL[d]) return {d, 'L'};
    if (seven == r) return {d, 'R'};
    if (seven == std::string(r.rbegin(), r.rend())) return {d, 'G'};
  }
  return {-1, '?'};
}

TEST(Ean13Test, RowsDecodeBackToTheirDigitsAndParity) {
  struct Case {
    const char* digits;
    int check;
    const char* leftSets;
  };
  // The sets of the left half stand for the first digit, which has no bars of its own: 4 gives
  // LGLLGG. The last two texts have thirteen digits; the thirteenth is ignored, so a wrong 9 still
  // yields 1.
  const Case cases[] = {
      {"400638133393", 1, "LGLLGG"},  {"000000000000", 0, "LLLLLL"},  {"590123412345", 7, "LGGLLG"},
      {"978020137962", 4, "LGGLGL"},  {"123456789012", 8, "LLGLGG"},  {"999999999999", 4, "LGGLGL"},
      {"4006381333931", 1, "LGLLGG"}, {"4006381333939", 1, "LGLLGG"},
  };
  for (const Case& c : cases) {
    Row row;
    // A module the encoder failed to write would stay 7 and read as a bar, which shows up in the
    // quiet zones.
    row.fill(7);
    ASSERT_EQ(getEan13ModuleCount(), 113);
    EXPECT_EQ(encodeEan13(c.digits, row.data()), c.check) << c.digits;
    EXPECT_EQ(modules(row, 0, 9), "000000000") << c.digits;
    EXPECT_EQ(modules(row, 9, 3), "101") << c.digits;
    EXPECT_EQ(modules(row, 54, 5), "01010") << c.digits;
    EXPECT_EQ(modules(row, 101, 3), "101") << c.digits;
    EXPECT_EQ(modules(row, 104, 9), "000000000") << c.digits;
    std::string digits, sets;
    for (int i = 0; i < 6; ++i) {
      // Digits start after 9 quiet modules and 3 of the guard. Six of them end at 12 + 42 = 54,
      // where the middle guard begins; the right half starts at 59.
      const auto [digit, set] = readDigit(modules(row, 12 + 7 * i, 7));
      digits += static_cast<char>('0' + digit);
      sets += set;
    }
    for (int i = 0; i < 6; ++i) {
      const auto [digit, set] = readDigit(modules(row, 59 + 7 * i, 7));
      digits += static_cast<char>('0' + digit);
      EXPECT_EQ(set, 'R') << c.digits;
    }
    EXPECT_EQ(sets, c.leftSets) << c.digits;
    // The bars hold the second to twelfth digits and then the check digit.
    EXPECT_EQ(digits, std::string(c.digits + 1, 11) + static_cast<char>('0' + c.check)) << c.digits;
  }
}

TEST(Ean13Test, TwelveZerosGiveTheWholeRowOfTheStandard) {
  Row row{};
  ASSERT_EQ(encodeEan13("000000000000", row.data()), 0);
  std::string expected = "000000000101";
  for (int i = 0; i < 6; ++i) expected += "0001101";
  expected += "01010";
  for (int i = 0; i < 6; ++i) expected += "1110010";
  expected += "101000000000";
  EXPECT_EQ(modules(row, 0, 113), expected);
}

TEST(Ean13Test, NonDigitsAndShortTextsLeaveTheRowAlone) {
  for (const char* text : {"40063813339x", "4006381333", "", "40063 133393", "-00638133393"}) {
    Row row;
    // The 7s must survive, so a text has to be checked in full before the first module is written:
    // "40063813339x" goes wrong at its last character.
    row.fill(7);
    EXPECT_EQ(encodeEan13(text, row.data()), -1) << text;
    for (uint8_t module : row) ASSERT_EQ(module, 7) << text;
  }
}

}  // namespace
