/*
 * Checks how the byte colours and the float colour are built, converted, compared and calculated
 * with, mostly through tables of inputs and expected results. Floats become bytes by scaling with
 * 255 and truncating, and the forms differ in what happens outside 0 to 255: Color4B clamps, while
 * Color3B keeps the low eight bits. Comparisons between forms depend on the operand order, so both
 * orders are tested. The constants of BlendFunc are checked here too. The tests share no state and
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Types.h"

namespace engine {
namespace {

// Works for any type with r, g and b. Alpha is not looked at, so a test that cares about it
// compares it separately.
template <typename C>
void expectBytes(const C& c, int r, int g, int b) {
  EXPECT_EQ(c.r, r);
  EXPECT_EQ(c.g, g);
  EXPECT_EQ(c.b, b);
}

TEST(ColorTest, DefaultsAreTransparentBlack) {
  expectBytes(Color3B(), 0, 0, 0);
  const Color4B b;
  expectBytes(b, 0, 0, 0);
  EXPECT_EQ(b.a, 0);
  const Color4F f;
  EXPECT_EQ(f.r + f.g + f.b + f.a, 0.0f);
}

TEST(ColorTest, NamedColoursInAllThreeForms) {
  struct Case {
    const char* name;
    Color3B c3;
    Color4B c4;
    Color4F f;
    Color3B bytes;
    // The float form has its own expected values because it can't be derived from the bytes:
    // ORANGE has 127 beside 0.5, and GRAY has 166 beside 0.65, though 0.65 * 255 is 165.75.
    float r, g, b;
  };
  const Case cases[] = {
      {"WHITE", Color3B::WHITE, Color4B::WHITE, Color4F::WHITE, {255, 255, 255}, 1, 1, 1},
      {"YELLOW", Color3B::YELLOW, Color4B::YELLOW, Color4F::YELLOW, {255, 255, 0}, 1, 1, 0},
      {"GREEN", Color3B::GREEN, Color4B::GREEN, Color4F::GREEN, {0, 255, 0}, 0, 1, 0},
      {"BLUE", Color3B::BLUE, Color4B::BLUE, Color4F::BLUE, {0, 0, 255}, 0, 0, 1},
      {"RED", Color3B::RED, Color4B::RED, Color4F::RED, {255, 0, 0}, 1, 0, 0},
      {"MAGENTA", Color3B::MAGENTA, Color4B::MAGENTA, Color4F::MAGENTA, {255, 0, 255}, 1, 0, 1},
      {"BLACK", Color3B::BLACK, Color4B::BLACK, Color4F::BLACK, {0, 0, 0}, 0, 0, 0},
      {"ORANGE", Color3B::ORANGE, Color4B::ORANGE, Color4F::ORANGE, {255, 127, 0}, 1, 0.5f, 0},
      {"GRAY", Color3B::GRAY, Color4B::GRAY, Color4F::GRAY, {166, 166, 166}, 0.65f, 0.65f, 0.65f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.c3 == c.bytes);
    // The named four-component colours are opaque: the same bytes with alpha 255.
    EXPECT_TRUE(c.c4 == Color4B(c.bytes, 255));
    EXPECT_TRUE(c.f == Color4F(c.r, c.g, c.b, 1));
  }
}

TEST(ColorTest, BlendFunctionConstants) {
  using backend::BlendFactor;
  struct Case {
    BlendFunc func;
    uint32_t src, dst;
  };
  const Case cases[] = {
      {BlendFunc::DISABLE, 1, 0},
      {BlendFunc::ALPHA_PREMULTIPLIED, 1, 5},
      {BlendFunc::ALPHA_NON_PREMULTIPLIED, 4, 5},
      {BlendFunc::ADDITIVE, 4, 1},
  };
  for (const Case& c : cases) {
    // The factors are compared as plain numbers, so renumbering the enum fails here even if every
    // name stays the same.
    EXPECT_EQ(static_cast<uint32_t>(c.func.src), c.src);
    EXPECT_EQ(static_cast<uint32_t>(c.func.dst), c.dst);
  }
  EXPECT_TRUE(BlendFunc::DISABLE != BlendFunc::ADDITIVE);
}

TEST(ColorTest, ByteConversionsFromFloats) {
  struct Case {
    Color4F f;
    Color4B saturated;  // Color4B(Color4F): truncated then clamped
    Color3B wrapped;    // Color3B(Color4F): truncated, low eight bits
  };
  // Worked values: 0.5 * 255 = 127.5 gives 127, and 0.999 * 255 = 254.745 gives 254, never rounded
  // up. 2 gives 510, which clamps to 255 but wraps to 254; -1 gives -255, which clamps to 0 but
  // wraps to 1. NaN becomes 0 in both forms, and 1e30 saturates in one and ends as 0 in the other.
  const Case cases[] = {
      {{1, 0.5f, 0, 1}, {255, 127, 0, 255}, {255, 127, 0}},
      {{1, 0.5f, 0.999f, 1}, {255, 127, 254, 255}, {255, 127, 254}},
      {{1.5f, -0.2f, 0, 1}, {255, 0, 0, 255}, {126, 205, 0}},  // 382 & 255, -51 & 255
      {{2, -1, NAN, 0.25f}, {255, 0, 0, 63}, {254, 1, 0}},
      {{1e30f, -1e30f, 0.0039f, 0}, {255, 0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Color4B b(c.f);
    expectBytes(b, c.saturated.r, c.saturated.g, c.saturated.b);
    EXPECT_EQ(b.a, c.saturated.a);
    expectBytes(Color3B(c.f), c.wrapped.r, c.wrapped.g, c.wrapped.b);
  }
}

TEST(ColorTest, ConversionsBetweenForms) {
  expectBytes(Color3B(Color4B(1, 2, 3, 4)), 1, 2, 3);
  const Color4B withAlpha(Color3B(5, 6, 7), 8);
  expectBytes(withAlpha, 5, 6, 7);
  EXPECT_EQ(withAlpha.a, 8);

  const Color4F fromThree(Color3B(255, 51, 0), 0.25f);
  EXPECT_EQ(fromThree.r, 1.0f);
  // 51 / 255 is a fifth, and the quotient rounds to the same float as 0.2f, so an exact comparison
  // holds.
  EXPECT_EQ(fromThree.g, 0.2f);
  EXPECT_EQ(fromThree.b, 0.0f);
  EXPECT_EQ(fromThree.a, 0.25f);
  const Color4F fromFour(Color4B(0, 255, 102, 51));
  EXPECT_EQ(fromFour.g, 1.0f);
  EXPECT_EQ(fromFour.b, 102.0f / 255.0f);
  EXPECT_EQ(fromFour.a, 0.2f);
}

TEST(ColorTest, MixedComparisons) {
  // Byte forms: a Color3B counts as opaque.
  EXPECT_TRUE(Color3B::WHITE == Color4B::WHITE);
  EXPECT_TRUE(Color4B::WHITE == Color3B::WHITE);
  // The three colour bytes agree; alpha 254 against the implied 255 is enough to make them differ.
  EXPECT_FALSE(Color3B::WHITE == Color4B(255, 255, 255, 254));
  EXPECT_TRUE(Color3B::WHITE != Color4B(255, 255, 255, 254));
  EXPECT_FALSE(Color4B(255, 255, 255, 254) == Color3B::WHITE);

  // Byte against float: exact byte / 255 one way, truncation the other.
  EXPECT_TRUE(Color3B::WHITE == Color4F::WHITE);
  EXPECT_FALSE(Color3B::ORANGE == Color4F::ORANGE);  // 127/255 is not 0.5
  EXPECT_TRUE(Color4F::ORANGE == Color3B::ORANGE);   // trunc(127.5) is 127
  EXPECT_FALSE(Color3B::WHITE == Color4F(1, 1, 1, 0.5f));
  EXPECT_FALSE(Color4F(1, 1, 1, 0.5f) == Color3B::WHITE);
  EXPECT_TRUE(Color4F(1, 1, 1, 0.5f) != Color3B::WHITE);

  // With four components the roles are swapped compared with Color3B: a float colour on the left
  // compares against 127 / 255, about 0.498, and fails, while a byte colour on the left truncates
  // 127.5 to 127 and matches. Swapping the operands in calling code can therefore change the
  // result.
  EXPECT_FALSE(Color4F(0.5f, 0.5f, 0.5f, 1) == Color4B(127, 127, 127, 255));
  EXPECT_TRUE(Color4B(127, 127, 127, 255) == Color4F(0.5f, 0.5f, 0.5f, 1));
  EXPECT_TRUE(Color4F(0.5f, 0.5f, 0.5f, 1) != Color4B(127, 127, 127, 255));
  // Color4B == Color4F keeps the low eight bits of the truncated value.
  EXPECT_TRUE(Color4B(126, 0, 0, 255) == Color4F(1.5f, 0, 0, 1));
  // A conversion to bytes turns NaN into 0, but a comparison must not take NaN for black.
  EXPECT_FALSE(Color4F(NAN, 0, 0, 1) == Color3B::BLACK);

  // Same-type comparisons are exact.
  EXPECT_TRUE(Color4F(0.1f, 0.2f, 0.3f, 0.4f) == Color4F(0.1f, 0.2f, 0.3f, 0.4f));
  // There is no tolerance: a difference of 0.00001 in alpha alone counts.
  EXPECT_TRUE(Color4F(0.1f, 0.2f, 0.3f, 0.4f) != Color4F(0.1f, 0.2f, 0.3f, 0.40001f));
  EXPECT_TRUE(Color3B(1, 2, 3) != Color3B(1, 2, 4));
  EXPECT_TRUE(Color4B(1, 2, 3, 4) != Color4B(1, 2, 3, 5));
}

// The operands are powers of two, so each result is exact and can be compared with ==.
TEST(ColorTest, FloatArithmeticIsComponentwiseAndUnclamped) {
  const Color4F a(0.5f, 0.25f, 1, 0.5f);
  const Color4F b(1, 0.5f, 0.5f, 0.25f);
  EXPECT_TRUE(a + b == Color4F(1.5f, 0.75f, 1.5f, 0.75f));
  EXPECT_TRUE(a - b == Color4F(-0.5f, -0.25f, 0.5f, 0.25f));
  EXPECT_TRUE(a * b == Color4F(0.5f, 0.125f, 0.5f, 0.125f));
  EXPECT_TRUE(a / b == Color4F(0.5f, 0.5f, 2, 2));
  // A scalar applies to alpha as well: 0.5 * 4 gives 2, with no limit at 1.
  EXPECT_TRUE(a * 4 == Color4F(2, 1, 4, 2));
  EXPECT_TRUE(a / 0.5f == Color4F(1, 0.5f, 2, 1));

  Color4F c = a;
  // Adding and subtracting b, then multiplying and dividing by it, leads back to a. The last two
  // steps make 2 / 4, so half of a remains.
  c += b;
  c -= b;
  c *= b;
  c /= b;
  c *= 2;
  c /= 4;
  EXPECT_TRUE(c == Color4F(0.25f, 0.125f, 0.5f, 0.25f));

  // Division by zero is not caught; it follows floating-point rules and gives infinity in all four
  // components.
  const Color4F inf = Color4F(0.2f, 0.4f, 0.6f, 1) / 0.0f;
  EXPECT_TRUE(std::isinf(inf.r) && std::isinf(inf.g) && std::isinf(inf.b) && std::isinf(inf.a));
}

}  // namespace
}  // namespace engine
