/*
 * Tests link splitting, e-mail matching and URL encoding, first on fixed examples and then against
 * std::regex. The regular expressions below serve as the reference on short generated texts, and a
 * separate test feeds very long texts to the functions alone.
 */
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

#include "utils/PELinkUtils.h"

namespace {

using Pieces = std::vector<std::string>;

const char* const kLinkPattern = R"(https?://[\w!\?/\+\-_~=;\.,\*&@#\$%(\)'[\]]+)";
const char* const kEmailPattern = R"((\w|\.|\+|-)+@((\w|-)+)(\.((\w|-)+))+)";

TEST(SplitUrlsTest, PlainPiecesAndLinksInOrder) {
  EXPECT_EQ(splitUrls("See https://example.com/a?b=1 and http://x.org."),
            (Pieces{"See ", "https://example.com/a?b=1", " and ", "http://x.org."}));
  EXPECT_EQ(splitUrls("https://a.b/c d"), (Pieces{"https://a.b/c", " d"}));
  EXPECT_EQ(splitUrls("no links here"), (Pieces{"no links here"}));
  EXPECT_EQ(splitUrls(""), Pieces{});
  EXPECT_EQ(splitUrls("https://a.b/[x](y)'z'"), (Pieces{"https://a.b/[x](y)'z'"}));
  EXPECT_EQ(splitUrls("ftp://a.b"), (Pieces{"ftp://a.b"}));
  EXPECT_EQ(splitUrls("http:// https://x"), (Pieces{"http:// ", "https://x"}));
  EXPECT_EQ(splitUrls("httphttps://x"), (Pieces{"http", "https://x"}));
}

TEST(EmailTest, WholeTextMustMatch) {
  EXPECT_TRUE(isEmailAddress("first.last+tag@mail.example.com"));
  EXPECT_TRUE(isEmailAddress("a-b@c-d.ef"));
  EXPECT_FALSE(isEmailAddress("user@localhost"));
  EXPECT_FALSE(isEmailAddress("user@@example.com"));
  EXPECT_FALSE(isEmailAddress(" user@example.com"));
  EXPECT_FALSE(isEmailAddress("user@example.com."));
  EXPECT_FALSE(isEmailAddress("user@example..com"));
  EXPECT_FALSE(isEmailAddress("@example.com"));
  EXPECT_FALSE(isEmailAddress(""));
}

// The matchers must agree with the patterns they stand for; short texts are
// safe to give to std::regex.
TEST(LinkUtilsTest, AgreeWithThePatternsOnGeneratedTexts) {
  const std::regex link(kLinkPattern);
  const std::regex email(kEmailPattern);
  const std::string alphabet = "ahpts:/@._+-x [)'\xE6";
  std::mt19937 generator(12345);
  std::uniform_int_distribution<size_t> length(0, 14);
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  // Random characters would seldom spell a scheme or an address, so three of every four texts
  // start with one of these prefixes.
  const std::string seeds[] = {"", "http://", "https://", "a@b."};
  for (int i = 0; i < 20000; ++i) {
    std::string text = seeds[i % 4];
    for (size_t n = length(generator); n > 0; --n) text.push_back(alphabet[pick(generator)]);

    Pieces expected;
    // Marks the end of the last link. Text between it and the next match becomes a plain piece,
    // but only when it is not empty, so adjacent pieces never have an empty string between them.
    auto plainEnd = text.cbegin();
    for (std::sregex_iterator match(text.begin(), text.end(), link), end; match != end; ++match) {
      auto start = text.cbegin() + match->position();
      if (start != plainEnd) expected.emplace_back(plainEnd, start);
      expected.push_back(match->str());
      plainEnd = start + match->length();
    }
    if (plainEnd != text.cend()) expected.emplace_back(plainEnd, text.cend());
    ASSERT_EQ(splitUrls(text), expected) << text;
    ASSERT_EQ(isEmailAddress(text), std::regex_match(text, email)) << text;
  }
}

TEST(LinkUtilsTest, LongTextsDoNotExhaustTheStack) {
  // A matcher that recursed once per character would run out of stack at this length.
  std::string longLink = "https://" + std::string(200000, 'a');
  EXPECT_EQ(splitUrls("see " + longLink), (Pieces{"see ", longLink}));
  EXPECT_TRUE(isEmailAddress(std::string(200000, 'a') + "@b.c"));
}

TEST(UrlEncodeTest, SpacesBecomePlus) { EXPECT_EQ(urlEncode("a b&c"), "a+b%26c"); }

}  // namespace
