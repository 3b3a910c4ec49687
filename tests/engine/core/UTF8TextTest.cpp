/*
 * Checks a text class that splits UTF-8 into whole characters, so its lengths and positions count
 * characters and not bytes. Texts are built, edited and turned back into strings, with illegal
 * input and out-of-range positions in between.
 */
#include <gtest/gtest.h>

#include "engine/base/UTF8Text.h"

namespace engine::StringUtils {
namespace {

const std::string kThree = "a\xc3\xb1\xe6\x97\xa5";  // a, U+00F1, U+65E5: 1, 2 and 3 bytes

TEST(UTF8TextTest, SplitsIntoWholeCharacters) {
  UTF8Text text(kThree);
  EXPECT_EQ(text.length(), 3u);
  EXPECT_EQ(text.toString(), kThree);
  EXPECT_EQ(text.toString(1), "\xc3\xb1\xe6\x97\xa5");
  EXPECT_EQ(text.toString(3), "");
  EXPECT_EQ(text.toString(9), "");
  EXPECT_EQ(text.toString(1, 1), "\xc3\xb1");
  EXPECT_EQ(text.toString(2, 10), "\xe6\x97\xa5");
  EXPECT_EQ(text.toString(3, 1), "");
}

TEST(UTF8TextTest, AnIllegalByteAnywhereGivesAnEmptyText) {
  for (const std::string& source :
       {std::string("\xff") + kThree, kThree + "\x80", std::string("ab\xe3"), std::string("")}) {
    // Starts with content so that a rejected source is seen to clear it, not just to add nothing.
    UTF8Text text("previous");
    text.assign(source);
    EXPECT_EQ(text.length(), 0u);
  }
  // The explicit length 5 keeps the NUL inside the std::string; the text ends there.
  UTF8Text stopsAtNul(std::string("ab\0cd", 5));
  EXPECT_EQ(stopsAtNul.toString(), "ab");
}

TEST(UTF8TextTest, InsertAndErase) {
  UTF8Text text(kThree);
  EXPECT_FALSE(text.insert(4, "x"));
  EXPECT_EQ(text.length(), 3u);
  EXPECT_TRUE(text.insert(3, "z"));
  EXPECT_EQ(text.toString(), kThree + "z");
  EXPECT_TRUE(text.insert(0, "\xf0\x9f\x98\x80"));
  EXPECT_EQ(text.length(), 5u);
  EXPECT_EQ(text.toString(0, 1), "\xf0\x9f\x98\x80");
  EXPECT_TRUE(text.insert(2, "\xff")) << "an illegal text inserts nothing but still succeeds";
  EXPECT_EQ(text.length(), 5u);

  // With five characters, 5 is a valid place to insert but not to erase.
  EXPECT_FALSE(text.eraseChar(5));
  EXPECT_TRUE(text.eraseChar(2));
  EXPECT_EQ(text.toString(),
            "\xf0\x9f\x98\x80"
            "a\xe6\x97\xa5z");

  // Source and target are the same object: its four characters go in after the first, giving 1 + 4
  // + 3 = 8.
  EXPECT_TRUE(text.insert(1, text));
  EXPECT_EQ(text.length(), 8u);
  EXPECT_EQ(text.toString(1, 4),
            "\xf0\x9f\x98\x80"
            "a\xe6\x97\xa5z");
}

}  // namespace
}  // namespace engine::StringUtils
