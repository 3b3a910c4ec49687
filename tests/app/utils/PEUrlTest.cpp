/*
 * Checks how a URL text is taken apart and how texts are escaped for use in one. Parsing runs as a
 * parameterised test, so each URL is reported as its own case with every part compared. Parsing
 * leaves percent escapes as they are, and turning them into bytes is the separate step of
 * unescape(). The file URL and escape tests use tables, and the escape table is run in both
 * directions.
 */
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "utils/PEUrl.h"

namespace {

using Params = std::map<std::string, std::string>;
using Segments = std::vector<std::string>;

// The cases below fill these fields by position, so a changed order or a new field has to be
// carried into each of them.
struct UrlCase {
  std::string text;
  bool valid;
  std::string scheme, host, port, path, query, fragment;
  Segments segments;
  Params params;
};

// The test framework finds this by argument lookup, so it has to stay in the namespace of UrlCase.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const UrlCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class PEUrlParseTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(PEUrlParseTest, KeepsThePartsAsWritten) {
  const UrlCase& c = GetParam();
  PEUrl url(c.text);
  // The text is kept even when parsing fails, while the parts of an invalid URL stay empty.
  EXPECT_EQ(url.text, c.text);
  EXPECT_EQ(url.valid, c.valid);
  EXPECT_EQ(url.scheme, c.scheme);
  EXPECT_EQ(url.host, c.host);
  EXPECT_EQ(url.port, c.port);
  EXPECT_EQ(url.path, c.path);
  EXPECT_EQ(url.query, c.query);
  EXPECT_EQ(url.fragment, c.fragment);
  // Segments are the path cut at its slashes, with empty ones kept: "/a/b/" gives "a", "b" and "".
  // With a scheme and an empty host the list starts with an extra empty segment, which a bare path
  // does not have.
  EXPECT_EQ(url.segments, c.segments);
  // A piece without "=" stays in the query and gets no entry here. A repeated name keeps its last
  // value, so "a=1&a=2" leaves "2". A value ends at the next "=", so "a=b=c" leaves "b".
  EXPECT_EQ(url.params, c.params);
}

// The scheme is put in lower case and the host keeps its case. User and password are left out of
// the host, and so are the brackets of an IPv6 address. A bare relative path gets a leading slash.
// A space in the host makes the URL invalid, while a space in the path is accepted. Empty text is
// valid with empty parts.
INSTANTIATE_TEST_SUITE_P(
    Urls, PEUrlParseTest,
    ::testing::Values(UrlCase{"app://open?k=v&id=123&x",
                              true,
                              "app",
                              "open",
                              "",
                              "",
                              "k=v&id=123&x",
                              "",
                              {},
                              {{"k", "v"}, {"id", "123"}}},
                      UrlCase{"HTTP://Host:8080/a/b/?q=1#top",
                              true,
                              "http",
                              "Host",
                              "8080",
                              "/a/b/",
                              "q=1",
                              "top",
                              {"a", "b", ""},
                              {{"q", "1"}}},
                      UrlCase{"file:///Users/me/My Work.png",
                              true,
                              "file",
                              "",
                              "",
                              "/Users/me/My Work.png",
                              "",
                              "",
                              {"", "Users", "me", "My Work.png"},
                              {}},
                      UrlCase{"/tmp/a.png", true, "", "", "", "/tmp/a.png", "", "", {"tmp", "a.png"}, {}},
                      UrlCase{"a/b", true, "", "", "", "/a/b", "", "", {"a", "b"}, {}},
                      UrlCase{
                          "halcy://p?a=1&a=2", true, "halcy", "p", "", "", "a=1&a=2", "", {}, {{"a", "2"}}},
                      UrlCase{"s://h?a=b=c&&=e&f=",
                              true,
                              "s",
                              "h",
                              "",
                              "",
                              "a=b=c&&=e&f=",
                              "",
                              {},
                              {{"a", "b"}, {"", "e"}, {"f", ""}}},
                      UrlCase{"x://h/My%20Work.png?n=a%26b",
                              true,
                              "x",
                              "h",
                              "",
                              "/My%20Work.png",
                              "n=a%26b",
                              "",
                              {"My%20Work.png"},
                              {{"n", "a%26b"}}},
                      UrlCase{"http://user:pw@[::1]:80/", true, "http", "::1", "80", "/", "", "", {""}, {}},
                      UrlCase{"http://bad host/", false, "", "", "", "", "", "", {}, {}},
                      UrlCase{"", true, "", "", "", "", "", "", {}, {}}));

TEST(PEUrlTest, FileUrlsEscapeEachPartOfThePath) {
  struct Case {
    std::string path, url;
  };
  // The path is cut into parts, each part is escaped and the parts are joined with single slashes,
  // so doubled slashes vanish and a relative path becomes absolute. A backslash separates like a
  // slash. The colon of a drive stays plain in the first part and becomes %3A further down. A
  // space is %20 here, not the "+" that escape() writes.
  const Case cases[] = {
      {"/tmp/a.halcyproj", "file:///tmp/a.halcyproj"},
      {"/tmp/My Works/a b.halcyproj", "file:///tmp/My%20Works/a%20b.halcyproj"},
      {"/tmp/#1?.halcyproj", "file:///tmp/%231%3F.halcyproj"},
      {"/tmp/100%.halcyproj", "file:///tmp/100%25.halcyproj"},
      {"/tmp/a+b.halcyproj", "file:///tmp/a%2Bb.halcyproj"},
      {"/tmp/さく.halcyproj", "file:///tmp/%E3%81%95%E3%81%8F.halcyproj"},
      {"C:\\Users\\kai\\Cat.halcyproj", "file:///C:/Users/kai/Cat.halcyproj"},
      // Only the first part can name a drive.
      {"/tmp/C:/a", "file:///tmp/C%3A/a"},
      {"//tmp//a.halcyproj", "file:///tmp/a.halcyproj"},
      {"relative/a.halcyproj", "file:///relative/a.halcyproj"},
      {"", "file://"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PEUrl::fileUrlFromPath(c.path), c.url) << c.path;
  }
}

TEST(PEUrlTest, EscapeAndUnescape) {
  struct Case {
    std::string plain, escaped;
  };
  // A space becomes "+", so a real plus sign has to become %2B or it would come back as a space.
  // Other bytes are escaped one at a time, three for the Japanese character.
  const Case cases[] = {
      {"a b&c", "a+b%26c"},
      {"AZaz09-._~", "AZaz09-._~"},
      {"\xE6\x97\xA5", "%E6%97%A5"},
      {"line\nbreak", "line%0Abreak"},
      {"", ""},
      {"100%", "100%25"},
      {"a+b", "a%2Bb"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PEUrl::escape(c.plain), c.escaped) << c.plain;
    EXPECT_EQ(PEUrl::unescape(c.escaped), c.plain) << c.escaped;
  }
  // Seven characters shrink to five, because %26 is a single byte.
  EXPECT_EQ(PEUrl::unescape("a+b%26c").size(), 5u);
  // A NUL byte is escaped like any other, and the text after it is kept.
  EXPECT_EQ(PEUrl::escape(std::string("a\0b c", 5)), "a%00b+c");
  // The length is given because a literal that begins with NUL would make an empty string.
  EXPECT_EQ(PEUrl::escape(std::string("\0\0", 2)), "%00%00");
}

TEST(PEUrlTest, UnescapeLeavesBreaksAndBrokenEscapes) {
  EXPECT_EQ(PEUrl::unescape("a%0D%0Ab"), "a\r\nb");
  // "zz" is not hexadecimal and "%4" ends before its second digit. Both are copied as they are,
  // and nothing after the end is read.
  EXPECT_EQ(PEUrl::unescape("%zz%4"), "%zz%4");
}

TEST(PEUrlTest, CopiesAreIndependent) {
  PEUrl original("app://open?k=v");
  PEUrl copy = original;
  // The parameters belong to the copy, so writing here must leave the original's map alone.
  copy.params["k"] = "w";
  EXPECT_EQ(original.params.at("k"), "v");
}

}  // namespace
