/*
 * Checks the string helpers on text held as plain bytes in std::string, so character counts and
 * byte counts differ on purpose. The UTF-8 tests share one constant with a character of every
 * encoded length, and one string whose last character is cut off. The other tests walk tables of
 * input and expected output, and most of them print the input on failure so that the failing row
 * can be found.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "utils/PEStringUtils.h"

namespace {

// Ten bytes for four characters: the letter at byte 0, then two bytes from 1, three from 3 and
// four from 6. A helper that counts or cuts by bytes gives a different answer on it.
const std::string kFourCharacters = "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80";  // a, é, 日, an emoji

TEST(Utf8Test, CountsCharactersByLeadByte) {
  EXPECT_EQ(utf8Length(kFourCharacters), 4);
  EXPECT_EQ(utf8Length(""), 0);
  // The length 5 is passed because the constructor would otherwise stop at the NUL itself. With
  // the NUL inside the string, a result of 2 shows that counting ends there.
  EXPECT_EQ(utf8Length(std::string("ab\0cd", 5)), 2);
}

TEST(Utf8Test, SequenceCutByTheEndIsNotReadPast) {
  // A 4-byte lead with one continuation byte: one character, never more bytes.
  std::string cut = "ab\xF0\x9F";
  // The two letters and the cut lead make 3.
  EXPECT_EQ(utf8Length(cut), 3);
  // Asks for five characters where one is left, and gets the two bytes that exist.
  EXPECT_EQ(utf8Substring(cut, 2, 5), "\xF0\x9F");
  // The lead byte decides the length class, so the cut character goes together with its
  // continuation byte.
  EXPECT_EQ(removeFourByteCharacters(cut), "ab");
  EXPECT_EQ(splitUtf8Characters(cut).size(), 3u);
}

TEST(Utf8Test, Substring) {
  struct Case {
    std::string text;
    int start;
    int count;
    std::string expected;
  };
  // A start at or past the end gives an empty text, and a count that is too large is clipped:
  // start 1 and count 10 on three letters leave "bc". Both numbers are in characters, so
  // characters 1 and 2 of the constant are its bytes 1 to 5.
  const Case cases[] = {
      {"abc", 5, 1, ""},
      {"abc", 1, 10, "bc"},
      {"abc", 3, 1, ""},
      {"abc", 0, 0, ""},
      {kFourCharacters, 1, 2, "\xC3\xA9\xE6\x97\xA5"},
      {kFourCharacters, 3, 1, "\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8Substring(c.text, c.start, c.count), c.expected) << c.text << " " << c.start;
  }
}

TEST(Utf8Test, TruncateWithDots) {
  // The limit counts the kept characters without the dots, so a limit of 4 gives a text of six. A
  // text exactly at the limit stays as it is.
  EXPECT_EQ(truncateWithDots("abcdef", 4), "abcd..");
  EXPECT_EQ(truncateWithDots("abcdef", 6), "abcdef");
  EXPECT_EQ(truncateWithDots(kFourCharacters, 2), "a\xC3\xA9..");
}

TEST(Utf8Test, RemoveFourByteCharactersKeepsTheOthersWhole) {
  EXPECT_EQ(removeFourByteCharacters(kFourCharacters), "a\xC3\xA9\xE6\x97\xA5");
}

TEST(Utf8Test, SplitIntoCharacters) {
  picojson::array characters = splitUtf8Characters(kFourCharacters);
  // An assertion that ends the test, since the indexing below needs four elements.
  ASSERT_EQ(characters.size(), 4u);
  EXPECT_EQ(characters[2].get<std::string>(), "\xE6\x97\xA5");
  EXPECT_EQ(characters[3].get<std::string>(), "\xF0\x9F\x98\x80");
}

TEST(CompareTest, StartsAndEndsWith) {
  EXPECT_TRUE(startsWith("abc", ""));
  EXPECT_TRUE(startsWith("abc", "ab"));
  EXPECT_FALSE(startsWith("ab", "abc"));
  EXPECT_TRUE(endsWith("abc", "bc"));
  EXPECT_TRUE(endsWith("abc", ""));
  // The suffix is longer than the text. Subtracting the sizes as size_t, 1 - 2, would wrap to a
  // huge offset, so this case needs its own answer.
  EXPECT_FALSE(endsWith("c", "bc"));
}

TEST(ReplaceAllTest, Cases) {
  struct Case {
    std::string text, from, to, expected;
  };
  // Matches are taken from the left without overlap: "aaaa" holds "aa" at 0 and 2, which gives
  // "bb" and not three replacements.
  const Case cases[] = {
      {"aaa", "a", "aa", "aaaaaa"},  // inserted text is never searched again
      {"abcabc", "bc", "", "aa"},
      {"abc", "", "x", "abc"},  // an empty pattern must return
      {"", "", "", ""},
      {"aaaa", "aa", "b", "bb"},
      {"xyz", "q", "r", "xyz"},
      {"a.b.c", ".", "..", "a..b..c"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(replaceAll(c.text, c.from, c.to), c.expected) << c.text << " " << c.from;
  }
}

TEST(NewlineTest, EveryKindOfBreakIsOneReplacement) {
  // A carriage return and a line feed in either order count as one break, so four letters are
  // joined by three replacements.
  EXPECT_EQ(replaceNewlines("a\r\nb\n\rc\rd", "R"), "aRbRcRd");
  EXPECT_EQ(replaceNewlines("\n\n", "R"), "RR");
  // Pairs form from the left. The line feed in the middle already belongs to the first pair and
  // must not join the carriage return after it, so the result is two.
  EXPECT_EQ(replaceNewlines("\r\n\r\n", "R"), "RR");
  EXPECT_EQ(replaceNewlines("", "R"), "");
}

TEST(NewlineTest, RemoveLeadingAndTrailing) {
  struct Case {
    std::string text, leading, trailing;
  };
  // One break is taken from the end in question, not a run of them: "\n\nx" keeps one line feed. A
  // two-byte break goes whole.
  const Case cases[] = {
      {"\r\nx\r\n", "x\r\n", "\r\nx"},
      {"\n\nx\n\n", "\nx\n\n", "\n\nx\n"},
      {"\rx\r", "x\r", "\rx"},
      {"\n\rx", "\rx", "\n\rx"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    // Two copies, so the second check starts from the full text even when the first call edits its
    // argument.
    std::string leading = c.text;
    std::string trailing = c.text;
    EXPECT_EQ(removeLeadingNewline(leading), c.leading);
    EXPECT_EQ(removeTrailingNewline(trailing), c.trailing);
  }
}

TEST(SplitTest, Cases) {
  using Pieces = std::vector<std::string>;
  struct Case {
    std::string text;
    char separator;
    int limit;
    Pieces expected;
  };
  // The limit is the largest number of pieces, and the last piece keeps the rest with its
  // separators: "a--b" with 2 gives "a" and "-b". Limits of 1 and below give the text back whole.
  // Empty pieces are kept, so empty text gives one empty piece.
  const Case cases[] = {
      {"a--b", '-', INT_MAX, {"a", "", "b"}},
      {"a--b", '-', 2, {"a", "-b"}},
      {"a-", '-', INT_MAX, {"a", ""}},
      {"-a", '-', INT_MAX, {"", "a"}},
      {"", '-', INT_MAX, {""}},
      {"a-b-c", '-', 1, {"a-b-c"}},
      {"a-b-c", '-', 0, {"a-b-c"}},
      {"a-b-c", '-', -5, {"a-b-c"}},
      {"a-b-c", '-', 3, {"a", "b", "c"}},
      {"abc", '-', INT_MAX, {"abc"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(split(c.text, c.separator, c.limit), c.expected) << c.text << " " << c.limit;
  }
}

TEST(TrimTest, SpacesAndIdeographicSpace) {
  struct Case {
    std::string text, left, right;
  };
  const std::string ideographic = "\xE3\x80\x80";
  // The ideographic space is three bytes and has to match as a unit. The rows with E3 alone, or E3
  // 80 without the last byte, fail if bytes are compared one by one.
  const Case cases[] = {
      {" \t\n\v\f\rx \t", "x \t", " \t\n\v\f\rx"},
      {ideographic + " x " + ideographic, "x " + ideographic, ideographic + " x"},
      {"\xE3x\xE3", "\xE3x\xE3", "\xE3x\xE3"},  // a lone lead byte is no space
      {"\xE3\x80x", "\xE3\x80x", "\xE3\x80x"},
      {"   ", "", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    std::string left = c.text;
    std::string right = c.text;
    EXPECT_EQ(trimLeft(left), c.left);
    EXPECT_EQ(trimRight(right), c.right);
  }
}

TEST(CaseTest, AsciiLettersOnly) {
  // The upper case of the last character would be C3 89. Its bytes stay C3 A9 in both directions.
  std::string text = "abcXYZ09\xC3\xA9";
  EXPECT_EQ(toUpperCase(text), "ABCXYZ09\xC3\xA9");
  EXPECT_EQ(toLowerCase(text), "abcxyz09\xC3\xA9");
}

}  // namespace
