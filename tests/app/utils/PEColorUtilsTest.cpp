/*
 * Checks the conversions between colours, six-digit hexadecimal texts and packed numbers,
 * including what malformed texts turn into.
 */
#include <gtest/gtest.h>

#include <string>

#include "utils/PEColorUtils.h"

namespace {

void expectColor(const engine::Color3B& color, int r, int g, int b, const std::string& label) {
  EXPECT_EQ(color.r, r) << label;
  EXPECT_EQ(color.g, g) << label;
  EXPECT_EQ(color.b, b) << label;
}

TEST(ColorTest, HexTexts) {
  EXPECT_EQ(toHexColor(engine::Color3B(255, 128, 0)), "ff8000");
  EXPECT_EQ(toHexColor(engine::Color3B(0, 0, 0)), "000000");
  expectColor(parseHexColor("FF8000"), 255, 128, 0, "FF8000");
  expectColor(parseHexColor("0a0B0c"), 10, 11, 12, "0a0B0c");
  expectColor(parseHexColor("#FF8000"), 0, 0, 0, "with #");
  expectColor(parseHexColor("FF800"), 0, 0, 0, "too short");
  // Each pair is read up to its first character that is no hexadecimal digit: "zz" gives 0, "1z"
  // gives 1 and "9z" gives 9.
  expectColor(parseHexColor("zz1z9z"), 0, 1, 9, "partly hexadecimal");
}

TEST(ColorTest, PackedNumbers) {
  // Only the lowest three bytes change places; a top byte such as 0xAA stays where it is.
  EXPECT_EQ(swapRedBlue(0x123456u), 0x563412u);
  EXPECT_EQ(swapRedBlue(0xAA123456u), 0xAA563412u);
  expectColor(toColor3B(0xFF8001u), 255, 128, 1, "0xFF8001");
}

}  // namespace
