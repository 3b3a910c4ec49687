/*
 * Checks the client's TLS behaviour against local servers that use freshly made certificates:
 * which servers it accepts, and which redirects between http and https it follows. Each test sets
 * the authority file on the fixture's client, sends a request and reads the servers' records to
 * see whether the request got through.
 */
#include "HttpClientFixture.h"
#include "TestCertificates.h"
#include "support/TestEnvironment.h"

namespace networktest {
namespace {

class HttpsTest : public HttpClientTest {
 protected:
  void SetUp() override {
    HttpClientTest::SetUp();
    // makeTestCertificates appends file names directly to this path, so it has to end with '/'.
    certificates = makeTestCertificates(halcytest::makeTemporaryFolder("tls"));
  }

  TestCertificates certificates;
};

TEST_F(HttpsTest, ServerCertificatesAreCheckedAgainstTheCertificateAuthorityFile) {
  TestHttpServer trusted(
      [](const ReceivedRequest&) {
        return Reply{200, {}, "secure"};
      },
      &certificates.server);
  TestHttpServer stranger(
      [](const ReceivedRequest&) {
        return Reply{200, {}, "who?"};
      },
      &certificates.stranger);
  struct Case {
    const char* name;
    bool useTestAuthority;
    TestHttpServer* server;
    bool succeed;
  };
  // The first two cases use the same server with different settings, so an earlier accepted
  // connection must not make the second one pass.
  const Case cases[] = {
      {"signed by the test authority", true, &trusted, true},
      {"test authority unknown to the system store", false, &trusted, false},
      {"self-signed stranger", true, &stranger, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    client->setSSLVerification(c.useTestAuthority ? certificates.caFile : "");
    EXPECT_EQ(client->getSSLVerification(), c.useTestAuthority ? certificates.caFile : "");
    Delivered got = sendAndWait(makeRequest(Type::GET, c.server->url("/"), c.name));
    EXPECT_EQ(got.succeed, c.succeed) << got.error;
    if (c.succeed) {
      EXPECT_EQ(got.code, 200);
      EXPECT_EQ(got.body, "secure");
    } else {
      // The handshake fails before any HTTP answer exists, hence -1 and not a status.
      EXPECT_EQ(got.code, -1);
      EXPECT_NE(got.error, "");
    }
  }
  // The server records a request only after the handshake and a complete read, so of the two
  // attempts on this server just the accepted one shows up.
  EXPECT_EQ(trusted.requests().size(), 1u);
  EXPECT_TRUE(stranger.requests().empty());
}

TEST_F(HttpsTest, RedirectsMayGoUpToHttpsButNeverDownToHttp) {
  client->setSSLVerification(certificates.caFile);
  TestHttpServer plain([](const ReceivedRequest&) { return Reply{200, {}, "plain"}; });
  // The URLs are stored before the servers that redirect to them start, because the handlers
  // capture these strings by reference and run on other threads.
  std::string plainUrl = plain.url("/target");
  TestHttpServer secure(
      [&](const ReceivedRequest& request) {
        if (request.target == "/down") return Reply{301, {{"Location", plainUrl}}, ""};
        return Reply{200, {}, "secure"};
      },
      &certificates.server);
  std::string secureUrl = secure.url("/up-target");
  TestHttpServer upgrading([&](const ReceivedRequest&) { return Reply{302, {{"Location", secureUrl}}, ""}; });

  Delivered up = sendAndWait(makeRequest(Type::GET, upgrading.url("/up"), "up"));
  EXPECT_EQ(up.code, 200);
  EXPECT_EQ(up.body, "secure");

  Delivered down = sendAndWait(makeRequest(Type::GET, secure.url("/down"), "down"));
  EXPECT_EQ(down.code, 301);
  EXPECT_FALSE(down.succeed);
  EXPECT_NE(down.error.find("from https to http"), std::string::npos) << down.error;
  // The 301 alone would not prove this: the empty record shows that the plain server was never
  // asked.
  EXPECT_TRUE(plain.requests().empty());
}

}  // namespace
}  // namespace networktest
