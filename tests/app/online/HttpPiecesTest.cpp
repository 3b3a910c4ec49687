// The layer's pure pieces: reading reply headers, the address rule, origins
// and the log form of an address.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "online/PEHttpAddress.h"
#include "online/PEHttpHeaderLines.h"

namespace {

using Headers = std::map<std::string, std::string>;

// Passes the length explicitly, so a zero byte inside the text does not end it.
Headers parse(const std::string& bytes) { return parseHttpHeaderLines(bytes.data(), bytes.size()); }

// Each row gives raw header bytes and the whole map expected from them, so an extra entry fails as
// surely as a missing one.
TEST(HttpHeaderLinesTest, LinesAreReadByTheirFirstColon) {
  struct Case {
    const char* what;
    std::string bytes;
    Headers expected;
  };
  // This space takes three bytes in UTF-8, so a trim that knows only ASCII white space would leave
  // it in place.
  const std::string ideographicSpace = "\xe3\x80\x80";
  // Only LF ends a line: "A: 1\rB: 2\r\n" gives the single entry A with the value "1\rB: 2". All
  // header blocks of a redirect chain fill one map, so X-Hop from the last block replaces the
  // first, while Location, sent only once, stays. The zero-byte row gives its length of 8 because
  // a string built from the bare literal would stop at the zero.
  const std::vector<Case> cases = {
      {"empty", "", {}},
      {"status line skipped", "HTTP/1.1 200 OK\r\nA: 1\r\n\r\n", {{"A", "1"}}},
      {"colons stay in the value", "Date: Tue, 15 Nov 1994 08:12:31 GMT\r\n", {{"DATE", "Tue, 15 Nov 1994 08:12:31 GMT"}}},
      {"names upper-cased, later wins", "x-api-token: one\r\nX-Api-Token: two\r\n", {{"X-API-TOKEN", "two"}}},
      {"empty value kept", "X-API-TOKEN:\r\n", {{"X-API-TOKEN", ""}}},
      {"white space and CR trimmed", "  Name \t:  value \r\r\n", {{"NAME", "value"}}},
      {"ideographic spaces trimmed", ideographicSpace + "N:" + ideographicSpace + "v" + ideographicSpace + "\n",
       {{"N", "v"}}},
      {"CR-only line ends are one line", "A: 1\rB: 2\r\n", {{"A", "1\rB: 2"}}},
      {"last line without LF", "A: 1\nB: 2", {{"A", "1"}, {"B", "2"}}},
      {"redirect chain: final values win",
       "HTTP/1.1 301 Moved\r\nLocation: /b\r\nX-Hop: 1\r\n\r\nHTTP/1.1 200 OK\r\nX-Hop: 2\r\n\r\n",
       {{"LOCATION", "/b"}, {"X-HOP", "2"}}},
      {"empty name", ": value\r\n", {{"", "value"}}},
      {"zero byte inside", std::string("A: x\0y\r\n", 8), {{"A", std::string("x\0y", 3)}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    EXPECT_EQ(parse(test.bytes), test.expected);
  }
  // A null pointer gives an empty map even with a length of 5, so the length alone must not lead
  // to a read.
  EXPECT_TRUE(parseHttpHeaderLines(nullptr, 5).empty());
}

// The two answers are separate: https to a named host is permitted without being loopback, while
// plain http is permitted only where the host is loopback.
TEST(HttpAddressTest, RequestsLeaveOnlyOverHttpsOrToLoopbackOverHttp) {
  struct Case {
    std::string url;
    bool permitted;
    bool loopback;
  };
  const std::vector<Case> cases = {
      {"https://api.example.com/api/v1", true, false},
      {"HTTPS://api.example.com/", true, false},
      {"https://127.0.0.1:8443/", true, true},
      {"http://127.0.0.1:8080/api/v1", true, true},
      {"http://127.255.1.2/", true, true},
      {"http://[::1]:9000/x", true, true},
      {"http://api.example.com/", false, false},
      {"http://192.168.1.10/", false, false},
      {"http://localhost:8080/", false, false},
      {"http://127.1/", false, false},
      {"http://0x7f.0.0.1/", false, false},
      {"http://[::ffff:127.0.0.1]/", false, false},
      {"http://127.0.0.1@api.example.com/", false, false},
      {"http://api.example.com#@127.0.0.1/", false, false},
      {"http://127.0.0.1 .example.com/", false, false},
      {"http://127.0.0.1\\@example.com/", false, false},
      {"ftp://127.0.0.1/", false, false},
      {"file:///etc/passwd", false, false},
      {"127.0.0.1:80/x", false, false},
      {"", false, false},
      {"https://", false, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.url);
    EXPECT_EQ(isPermittedHttpAddress(test.url), test.permitted);
    EXPECT_EQ(isLoopbackHttpAddress(test.url), test.loopback);
  }
}

TEST(HttpAddressTest, OriginsAreSchemeHostAndPort) {
  struct Case {
    std::string first;
    std::string second;
    bool same;
  };
  const std::vector<Case> cases = {
      {"https://api.example.com/api/v1", "https://api.example.com/other?q=1", true},
      {"https://API.example.com/", "https://api.example.com:443/", true},
      {"http://127.0.0.1/", "http://127.0.0.1:80/a", true},
      {"http://127.0.0.1:8080/", "http://127.0.0.1:8081/", false},
      {"http://127.0.0.1:8080/", "http://127.0.0.2:8080/", false},
      {"http://api.example.com/", "https://api.example.com/", false},
      {"https://api.example.com.evil.test/", "https://api.example.com/", false},
      {"", "", false},
      {"api.example.com", "api.example.com", false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.first + " / " + test.second);
    EXPECT_EQ(isSameHttpOrigin(test.first, test.second), test.same);
  }
}

TEST(HttpAddressTest, TheLogShowsNoQueryAndNoTokenSegment) {
  struct Case {
    std::string url;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"https://a.test/api/v1/works?per_page=15&page=2", "https://a.test/api/v1/works"},
      {"https://a.test/api/v1/apps/TOKEN/works/featured?page=1", "https://a.test/api/v1/apps/***/works/featured"},
      {"https://a.test/api/v1/works/deliver/WORK", "https://a.test/api/v1/works/deliver/***"},
      {"https://a.test/api/v1/apps/T/works/deliver/W#frag", "https://a.test/api/v1/apps/***/works/deliver/***"},
      {"https://a.test/api/v1/apps/", "https://a.test/api/v1/apps/***"},
      {"https://a.test/x/apps/A/y/apps/B", "https://a.test/x/apps/***/y/apps/***"},
      {"https://a.test/api/v1/users/sign_in", "https://a.test/api/v1/users/sign_in"},
      {"", ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.url);
    EXPECT_EQ(httpLogAddress(test.url), test.shown);
  }
}

}  // namespace
