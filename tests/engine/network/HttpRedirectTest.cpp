/*
 * Points the client at loopback servers whose handlers answer with redirects, then compares what
 * it delivers with what the servers recorded. A handler picks its reply from the request target,
 * sendAndWait returns the final answer, and requests() shows which hops were made and which header
 * lines went with them. The recorded count matters as much as the status, since it shows whether a
 * redirect was followed at all.
 */
#include "HttpClientFixture.h"

namespace networktest {
namespace {

// The body is not empty, so a test can tell whether the redirect's own body was delivered.
Reply redirectTo(const std::string& location, int status = 301) {
  return Reply{status, {{"Location", location}}, "moved"};
}

// The first two lines hold credentials and must be dropped when a redirect leaves the origin; the
// last two must survive it.
const std::vector<std::string> kHeaders = {"X-Cookiez: app=1&token=secret", "Authorization: Bearer secret",
                                           "Accept-Language: ja", "Content-Type: text/plain"};

TEST_F(HttpClientTest, ARedirectIsFollowedToItsAnswer) {
  TestHttpServer server([](const ReceivedRequest& request) {
    if (request.target == "/old") return redirectTo("/new");
    return Reply{200, {}, "the new page"};
  });
  Delivered got = sendAndWait(makeRequest(Type::GET, server.url("/old"), "moved", kHeaders));
  EXPECT_EQ(got.code, 200);
  EXPECT_TRUE(got.succeed);
  EXPECT_EQ(got.body, "the new page") << "the redirect's own body is not part of the answer";
  // The delivered header text spans the whole chain, so the redirect's status line has to come
  // before the final one.
  const size_t first = got.header.find("HTTP/1.1 301");
  const size_t second = got.header.find("HTTP/1.1 200");
  EXPECT_NE(first, std::string::npos) << got.header;
  EXPECT_NE(second, std::string::npos) << got.header;
  EXPECT_LT(first, second);
  EXPECT_EQ(got.effectiveUrl, server.url("/new"));

  std::vector<ReceivedRequest> seen = server.requests();
  // A fatal check, because seen[1] is read next and would be out of range if the redirect had not
  // been followed.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].target, "/new");
  EXPECT_EQ(seen[1].header("X-Cookiez"), "app=1&token=secret") << "same origin: every header line goes along";
}

TEST_F(HttpClientTest, ADeleteFollowsItsRedirectAsADelete) {
  TestHttpServer server([](const ReceivedRequest& request) {
    // By the HTTP standard a 307 must be repeated with the same method, so the second recorded
    // request has to be a DELETE again.
    if (request.target == "/old") return redirectTo("/new", 307);
    return Reply{204, {}, ""};
  });
  EXPECT_EQ(sendAndWait(makeRequest(Type::DELETE, server.url("/old"), "delete")).code, 204);
  ASSERT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(server.requests()[1].method, "DELETE");
}

TEST_F(HttpClientTest, PostAndPutAreNotRedirected) {
  TestHttpServer server([](const ReceivedRequest&) { return redirectTo("/elsewhere", 302); });
  for (Type type : {Type::POST, Type::PUT}) {
    Delivered got = sendAndWait(makeRequest(type, server.url("/form"), "form", {}, "body"));
    EXPECT_EQ(got.code, 302);
    EXPECT_FALSE(got.succeed);
  }
  // One request for POST and one for PUT; a followed redirect would come back to this same server
  // and raise the count.
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(HttpClientTest, LeavingTheOriginDropsHeaderLinesThatMayCarryCredentials) {
  // Each server needs the other's port, so one URL has to be filled in late. The handler holds
  // this string by reference: it must be declared before the servers, to outlive their threads,
  // and be set before the first request is sent.
  std::string firstUrl;
  TestHttpServer other([&](const ReceivedRequest& request) {
    if (request.target == "/hop") return redirectTo(firstUrl + "/back");
    return Reply{200, {}, "done"};
  });
  TestHttpServer first([&](const ReceivedRequest& request) {
    if (request.target == "/start") return redirectTo(other.url("/hop"), 302);
    // Reached by /back, the only other target the chain asks of this server.
    return redirectTo(other.url("/end"), 302);
  });
  firstUrl = first.url("");

  // first /start -> other /hop -> first /back -> other /end
  Delivered got = sendAndWait(makeRequest(Type::GET, first.url("/start"), "away", kHeaders));
  EXPECT_EQ(got.code, 200);
  EXPECT_EQ(got.body, "done");

  ASSERT_EQ(first.requests().size(), 2u);
  ASSERT_EQ(other.requests().size(), 2u);
  EXPECT_EQ(first.requests()[0].header("Authorization"), "Bearer secret");
  std::vector<ReceivedRequest> afterLeaving = {other.requests()[0], first.requests()[1], other.requests()[1]};
  for (const ReceivedRequest& request : afterLeaving) {
    SCOPED_TRACE(request.target);
    EXPECT_FALSE(request.hasHeader("X-Cookiez"));
    EXPECT_FALSE(request.hasHeader("Authorization"));
    EXPECT_EQ(request.header("Accept-Language"), "ja");
    EXPECT_EQ(request.header("Content-Type"), "text/plain");
  }
}

TEST_F(HttpClientTest, RedirectsAreLimitedInNumber) {
  // Each answer points back to the same target, so only the client's own limit can end the chain,
  // and the last 302 becomes the answer.
  TestHttpServer server([](const ReceivedRequest&) { return redirectTo("/again", 302); });
  Delivered got = sendAndWait(makeRequest(Type::GET, server.url("/again"), "loop"));
  EXPECT_EQ(got.code, 302);
  EXPECT_FALSE(got.succeed);
  EXPECT_NE(got.error.find("redirects"), std::string::npos) << got.error;
  EXPECT_EQ(server.requests().size(), 11u) << "the first request and ten redirects";
}

TEST_F(HttpClientTest, RedirectsToOtherSchemesAreRefused) {
  const std::vector<std::string> targets = {"file:///etc/passwd", "ftp://127.0.0.1/file",
                                            "gopher://127.0.0.1/"};
  // The digit in the target is the index: "/1" gives '1' - '0' = 1, the ftp entry. This holds for
  // one digit only, so the list can have at most ten entries.
  TestHttpServer server(
      [&](const ReceivedRequest& request) { return redirectTo(targets.at(request.target[1] - '0')); });
  for (size_t i = 0; i < targets.size(); ++i) {
    SCOPED_TRACE(targets[i]);
    Delivered got = sendAndWait(makeRequest(Type::GET, server.url("/" + std::to_string(i)), targets[i]));
    EXPECT_EQ(got.code, 301);
    EXPECT_FALSE(got.succeed);
    EXPECT_EQ(got.body, "moved") << "the answer is the refused redirect itself";
    EXPECT_NE(got.error.find("Refused redirect"), std::string::npos) << got.error;
  }
}

TEST_F(HttpClientTest, PlainHttpRedirectsAreFollowedOnlyToLoopbackAddresses) {
  // Refused before any connection: nothing leaves the machine.
  const std::vector<std::string> refused = {"http://192.0.2.1/x", "http://localhost:1/x", "http://example.test/x",
                                            "http://[::ffff:192.0.2.1]/x"};
  // The refused list covers a public address, two host names and an IPv4 address mapped into IPv6.
  // Even localhost is refused, so the rule goes by literal addresses and not by what a name
  // resolves to. The two named paths must be matched before the digit lookup, which would not
  // understand them.
  TestHttpServer server([&](const ReceivedRequest& request) {
    if (request.target == "/loopback") return redirectTo("http://127.0.0.2:1/x");
    if (request.target == "/ipv6") return redirectTo("http://[::1]:1/x");
    return redirectTo(refused.at(request.target[1] - '0'));
  });
  for (size_t i = 0; i < refused.size(); ++i) {
    SCOPED_TRACE(refused[i]);
    Delivered got = sendAndWait(makeRequest(Type::GET, server.url("/" + std::to_string(i)), refused[i]));
    EXPECT_EQ(got.code, 301);
    EXPECT_NE(got.error.find("plain http off this machine"), std::string::npos) << got.error;
  }
  // Loopback literals are followed (and fail to connect to the closed port).
  for (const char* path : {"/loopback", "/ipv6"}) {
    SCOPED_TRACE(path);
    Delivered got = sendAndWait(makeRequest(Type::GET, server.url(path), path));
    // Two checks tell following from refusing: the error must not speak of a refusal, and the code
    // is -1, where a refused redirect would have left 301.
    EXPECT_EQ(got.error.find("Refused redirect"), std::string::npos) << got.error;
    EXPECT_EQ(got.code, -1);
  }
}

TEST_F(HttpClientTest, ARedirectStatusWithoutLocationIsTheAnswer) {
  TestHttpServer server([](const ReceivedRequest&) { return Reply{302, {}, "nowhere to go"}; });
  Delivered got = sendAndWait(makeRequest(Type::GET, server.url("/"), "stay"));
  EXPECT_EQ(got.code, 302);
  EXPECT_FALSE(got.succeed);
  EXPECT_EQ(got.body, "nowhere to go");
  // The 302 makes the request unsuccessful, but without a target nothing was refused, so no error
  // text is expected.
  EXPECT_EQ(got.error, "");
}

}  // namespace
}  // namespace networktest
