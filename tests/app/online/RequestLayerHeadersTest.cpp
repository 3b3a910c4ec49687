// What goes with every request: the identification, the API token and the
// language; and how reply headers are read.
#include <optional>
#include <string>
#include <vector>

#include "RequestLayerFixture.h"
#include "platform/Platform.h"
#include "shell/AppDelegate.h"
#include "utils/PELinkUtils.h"

namespace onlinetest {
namespace {

// The names of the pairs of a cookie value, in order.
std::vector<std::string> pairNames(const std::string& cookie) {
  // Splits on ampersands and drops empty pieces, so the leading ampersand of a cookie without an
  // app id yields no name: "&device=x&os=mac" gives device and os.
  std::vector<std::string> names;
  size_t start = 0;
  while (start < cookie.size()) {
    size_t end = cookie.find('&', start);
    // The last pair has no ampersand behind it. Ending it at the size puts start one past the end,
    // which stops the loop.
    if (end == std::string::npos) end = cookie.size();
    const std::string pair = cookie.substr(start, end - start);
    // A piece without an equals sign is kept whole as a name, since find then returns npos and
    // substr takes the rest.
    if (!pair.empty()) names.push_back(pair.substr(0, pair.find('=')));
    start = end + 1;
  }
  return names;
}

TEST_F(RequestLayerTest, TheCookieWithoutAppIdOrTokenStartsWithTheDevice) {
  Answer answer = sendAndWait(make(PEHttpRequest::GET, "/api/v1/users/inquiry_token"));
  EXPECT_EQ(answer.status, 200);
  ASSERT_EQ(server.journalSize(), 1u);
  const ApiRequest seen = server.journal()[0];
  ASSERT_EQ(seen.headerCount("X-Cookiez"), 1u);
  const std::string cookie = seen.header("X-Cookiez");
  // rfind with position 0 can match only at the very start, so this is a prefix test. The
  // ampersand belongs to the device pair and is there although nothing comes before it.
  EXPECT_EQ(cookie.rfind("&device=", 0), 0u) << cookie;
  EXPECT_EQ(pairNames(cookie), (std::vector<std::string>{"device", "app_ver", "build", "model_name", "os", "os_ver"}));
  EXPECT_EQ(seen.cookiez.at("os"), "mac");
  EXPECT_EQ(seen.cookiez.at("device"), AppDelegate::getInstance()->getDeviceId(false));
  EXPECT_EQ(seen.cookiez.at("app_ver"), platform::getAppVersion());
  EXPECT_EQ(seen.cookiez.at("model_name"), platform::getDeviceName());
  // Nothing after the system version.
  const std::string tail = "&os_ver=" + urlEncode(platform::getOsVersion());
  EXPECT_EQ(cookie.substr(cookie.size() - tail.size()), tail);
}

TEST_F(RequestLayerTest, AnAppIdIsEncodedAtTheStartOfTheCookie) {
  client->setApp("my app&co");
  // The space becomes a plus and the ampersand %26. A bare ampersand would end the pair early, and
  // the server would read "my app" and a stray "co".
  EXPECT_EQ(nextCookie().rfind("app=my+app%26co&device=", 0), 0u) << nextCookie();
  sendAndWait(make(PEHttpRequest::GET, "/api/v1/works/mine"));
  EXPECT_EQ(server.journal().at(0).cookiez.at("app"), "my app&co");
}

TEST_F(RequestLayerTest, TheApiTokenIsRenewedRemovedAndKeptByReplies) {
  struct Step {
    const char* what;
    halcytest::HeaderPairs replyHeaders;
    std::string expectedTail;  // of the next request's cookie; "" for no token
  };
  // The steps build on each other: each begins with the token the previous reply left behind, so
  // they cannot be reordered or run alone. A missing header and an empty one differ, as the first
  // keeps the token and the second drops it.
  const std::vector<Step> steps = {
      {"lower-case header on the wire", {{"x-api-token", "tok en/1"}}, "&api_token=tok+en%2F1"},
      {"a reply without the header keeps it", {}, "&api_token=tok+en%2F1"},
      {"a new value replaces it", {{"X-API-TOKEN", "second"}}, "&api_token=second"},
      {"an empty value removes it", {{"X-API-TOKEN", ""}}, ""},
      {"and without the header it stays removed", {}, ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    ApiReply reply = ApiReply::json("{}");
    reply.headers = step.replyHeaders;
    server.script("POST", "/api/v1/users/sign_in", reply, 1);
    Answer answer = sendAndWait(make(PEHttpRequest::POST, "/api/v1/users/sign_in"));
    EXPECT_EQ(answer.status, 200);
    // Read after the reply has been handled, so it shows what that reply did to the token and not
    // what the request carried.
    const std::string cookie = nextCookie();
    if (step.expectedTail.empty()) {
      EXPECT_EQ(cookie.find("api_token"), std::string::npos) << cookie;
      EXPECT_EQ(client->getApiToken(), "");
    } else {
      // The sizes are unsigned. A cookie shorter than the tail would wrap the subtraction below
      // and make substr throw instead of failing the check.
      ASSERT_GE(cookie.size(), step.expectedTail.size());
      EXPECT_EQ(cookie.substr(cookie.size() - step.expectedTail.size()), step.expectedTail) << cookie;
    }
  }
  // The token went out with the requests after the renewal, never before.
  const std::vector<ApiRequest> seen = server.journal();
  // One journal entry for each step also shows that nextCookie reaches no server. Each request
  // carries the token of the reply before it: seen[1] has the value from the first reply, seen[3]
  // the one from the third, and seen[4] none because the fourth reply emptied it.
  ASSERT_EQ(seen.size(), steps.size());
  EXPECT_EQ(seen[0].cookiez.count("api_token"), 0u);
  EXPECT_EQ(seen[1].cookiez.at("api_token"), "tok en/1");
  EXPECT_EQ(seen[3].cookiez.at("api_token"), "second");
  EXPECT_EQ(seen[4].cookiez.count("api_token"), 0u);
}

TEST_F(RequestLayerTest, TheTokenIsTakenBeforeTheCallbackRuns) {
  ApiReply reply = ApiReply::json("{}");
  reply.headers = {{"X-API-TOKEN", "fresh"}};
  server.script("POST", "/api/v1/users/sign_in", reply, 1);
  // Filled inside the callback, because a look at the headers after the wait could not tell
  // whether the token was stored before or after the callback ran.
  std::string cookieInCallback;
  PEHttpRequest* request = make(PEHttpRequest::POST, "/api/v1/users/sign_in");
  bool called = false;
  request->request(
      [&](PEHttpResponse*) {
        called = true;
        cookieInCallback = client->defaultHeaders["X-Cookiez"];
      },
      10);
  ASSERT_TRUE(runFramesUntil([&] { return called; }));
  EXPECT_NE(cookieInCallback.find("&api_token=fresh"), std::string::npos);
}

TEST_F(RequestLayerTest, SetServerTakesOnlyAddressesWithAHost) {
  struct Case {
    std::string baseUrl;
    bool changes;
  };
  // The last three have no host: a bare name without a scheme, an empty string, and a scheme with
  // nothing behind it.
  for (const Case& test : {Case{"https://api.example.com", true}, Case{"http://127.0.0.1:8080/api", true},
                           Case{"api.example.com", false}, Case{"", false}, Case{"https:", false}}) {
    SCOPED_TRACE(test.baseUrl);
    client->setServer("before", server.baseUrl());
    // Set after the first setServer, since an accepted address clears the token. In the other
    // order there would be nothing held to lose or keep.
    client->setApiToken("held");
    client->setServer("after", test.baseUrl);
    // A refused address changes nothing at all: the app id passed with it is dropped too, and the
    // token stays.
    EXPECT_EQ(client->getAppId(), test.changes ? "after" : "before");
    EXPECT_EQ(client->getApiToken(), test.changes ? "" : "held");
    EXPECT_EQ(nextCookie().find("api_token") == std::string::npos, test.changes);
  }
}

TEST_F(RequestLayerTest, AcceptLanguageIsSentOnlyAfterALanguageSwitch) {
  // The switches go through the application delegate, as the language menu's do.
  AppDelegate* app = AppDelegate::getInstance();
  // Fixes the starting language, so that the step which asks for English again is no real change
  // and still sends no header.
  app->setLanguage(engine::LanguageType::ENGLISH);
  using Language = engine::LanguageType;
  struct Step {
    std::optional<Language> switchTo;  // none: no switch before the request
    std::string expected;              // "" for no header
  };
  // The last two steps show that the header stays once a real switch has happened: going back to
  // English sends "en" and does not return to sending nothing.
  for (const Step& step : {Step{std::nullopt, ""}, Step{Language::ENGLISH, ""}, Step{Language::JAPANESE, "ja"},
                           Step{Language::ENGLISH, "en"}}) {
    if (step.switchTo) app->setLanguage(*step.switchTo);
    // Emptied for each step so that entry 0 is this step's request.
    server.clearJournal();
    sendAndWait(make(PEHttpRequest::GET, "/api/v1/works/mine"));
    ASSERT_EQ(server.journalSize(), 1u);
    const ApiRequest seen = server.journal()[0];
    EXPECT_TRUE(seen.hasCookiez);
    if (step.expected.empty()) {
      EXPECT_FALSE(seen.hasHeader("Accept-Language"));
    } else {
      EXPECT_EQ(seen.headerCount("Accept-Language"), 1u);
      EXPECT_EQ(seen.header("Accept-Language"), step.expected);
    }
  }
  // Every code but Japanese asks for English.
  for (const char* code : {"ja", "fr", ""}) {
    // Here the client is called directly, past the delegate, so that codes outside the delegate's
    // language type, even an empty one, can be tried.
    client->setLanguage(code);
    EXPECT_EQ(client->defaultHeaders["Accept-Language"], std::string(code) == "ja" ? "ja" : "en") << code;
  }
}

TEST_F(RequestLayerTest, HeaderLinesFollowTheDefaultsThenTheRequestsOwnEachInNameOrder) {
  client->setLanguage("ja");
  PEHttpRequest* request = make(PEHttpRequest::GET, "/api/v1/works/mine");
  request->headers["If-Modified-Since"] = "Tue, 15 Nov 1994 08:12:31 GMT";
  request->headers["Accept-Language"] = "en";
  // A value that would add a line of its own is not sent.
  request->headers["X-From-Reply"] = "x\r\nX-Injected: 1";
  // Builds the engine's request without sending it, so the order of the lines can be checked
  // before the server sees them. The same request is sent further down.
  engine::network::HttpRequest* built = request->createEngineRequest(10);
  const std::vector<std::string>& lines = built->getHeaders();
  // Two defaults and two of the request's own three; the value with the line break is left out.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Accept-Language: ja");
  EXPECT_EQ(lines[1].rfind("X-Cookiez: ", 0), 0u);
  EXPECT_EQ(lines[2], "Accept-Language: en") << "a name in both maps is sent twice";
  EXPECT_EQ(lines[3], "If-Modified-Since: Tue, 15 Nov 1994 08:12:31 GMT");
  // The test owns the built request and gives it back here. The lines are a reference into it and
  // must not be read afterwards.
  built->release();
  sendAndWait(request);
  ASSERT_EQ(server.journalSize(), 1u);
  // Neither name arrives, so the header is dropped whole and not cut off at the line break.
  EXPECT_FALSE(server.journal()[0].hasHeader("X-Injected"));
  EXPECT_FALSE(server.journal()[0].hasHeader("X-From-Reply"));
}

TEST_F(RequestLayerTest, ReplyHeadersAreReadByUpperCasedNameWithTheLastValue) {
  ApiReply reply = ApiReply::json("{}");
  reply.headers = {{"Date-Like", "Tue, 15 Nov 1994 08:12:31 GMT"},
                   {"X-Twice", "first"},
                   {"X-Twice", "second"},
                   {"Set-Cookie", "a=1; Path=/"},
                   {"Set-Cookie", "b=2; Path=/"}};
  server.script("GET", "/api/v1/works/mine", reply);
  Answer answer = sendAndWait(make(PEHttpRequest::GET, "/api/v1/works/mine"));
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.headers["DATE-LIKE"], "Tue, 15 Nov 1994 08:12:31 GMT");
  EXPECT_EQ(answer.headers["X-TWICE"], "second");
  // Repeated headers are not joined, so of two cookies only the last can be read here.
  EXPECT_EQ(answer.headers["SET-COOKIE"], "b=2; Path=/");
  EXPECT_EQ(answer.headers.count("Date-Like"), 0u);
  // The status line that precedes the headers must not end up in the map as a name.
  for (const auto& [name, value] : answer.headers) EXPECT_EQ(name.find("HTTP/"), std::string::npos) << name;
}

TEST_F(RequestLayerTest, ARedirectedReplyKeepsTheFinalHeaders) {
  ApiReply moved = ApiReply::json("", 301);
  moved.headers = {{"Location", "/api/v1/works/favorites"}, {"X-Hop", "first"}, {"X-Only-First", "yes"}};
  server.script("GET", "/api/v1/works/featured", moved);
  ApiReply landed = ApiReply::json("[]");
  landed.headers = {{"X-Hop", "second"}};
  server.script("GET", "/api/v1/works/favorites", landed);
  Answer answer = sendAndWait(make(PEHttpRequest::GET, "/api/v1/works/featured"));
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, "[]");
  // The headers of both replies go into one map in order of arrival. The later X-Hop replaces the
  // earlier one, while names found only in the first reply, Location among them, survive. A header
  // in the answer therefore need not come from the final reply, unlike the status and the body.
  EXPECT_EQ(answer.headers["X-HOP"], "second");
  EXPECT_EQ(answer.headers["X-ONLY-FIRST"], "yes");
  EXPECT_EQ(answer.headers["LOCATION"], "/api/v1/works/favorites");
  ASSERT_EQ(server.journalSize(), 2u);
  EXPECT_TRUE(server.journal()[1].hasCookiez) << "the redirect stayed on the API's origin";
}

}  // namespace
}  // namespace onlinetest
