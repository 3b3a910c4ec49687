#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PELinkUtils.h"

namespace {

TEST(SplitUrlsTest, PlainPiecesAndLinksInOrder) {
  using Pieces = std::vector<std::string>;
  EXPECT_EQ(splitUrls("See https://example.com/a?b=1 and http://x.org."),
            (Pieces{"See ", "https://example.com/a?b=1", " and ", "http://x.org."}));
  EXPECT_EQ(splitUrls("https://a.b/c d"), (Pieces{"https://a.b/c", " d"}));
  EXPECT_EQ(splitUrls("no links here"), (Pieces{"no links here"}));
  EXPECT_EQ(splitUrls(""), Pieces{});
  EXPECT_EQ(splitUrls("https://a.b/[x](y)'z'"), (Pieces{"https://a.b/[x](y)'z'"}));
  EXPECT_EQ(splitUrls("ftp://a.b"), (Pieces{"ftp://a.b"}));
}

TEST(EmailTest, WholeTextMustMatch) {
  EXPECT_TRUE(isEmailAddress("first.last+tag@mail.example.com"));
  EXPECT_TRUE(isEmailAddress("a-b@c-d.ef"));
  EXPECT_FALSE(isEmailAddress("user@localhost"));
  EXPECT_FALSE(isEmailAddress("user@@example.com"));
  EXPECT_FALSE(isEmailAddress(" user@example.com"));
  EXPECT_FALSE(isEmailAddress(""));
}

TEST(UrlEncodeTest, SpacesBecomePlus) { EXPECT_EQ(urlEncode("a b&c"), "a+b%26c"); }

}  // namespace
