// When and how answers come back: offline answers, re-sends, time-outs,
// slow and broken replies, the address and credential rules, and the log.
#include <fstream>

#include "RequestLayerFixture.h"
#include "engine/network/HttpRequest.h"
#include "support/TestEnvironment.h"

namespace onlinetest {
namespace {

TEST_F(RequestLayerTest, ARepliedRequestIsAnsweredAtTheEndOfTheUpdateAfterDelivery) {
  Answer answer = sendAndWait(make(PEHttpRequest::GET, "/api/v1/users/perishable_token"));
  EXPECT_EQ(answer.status, 200);
  EXPECT_NE(answer.body.find("perishable_token"), std::string::npos);
  EXPECT_EQ(answers.size(), 1u);
  // Frames after the answer bring nothing more.
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(RequestLayerTest, OfflineNothingIsSentAndTheCallbackGetsMinusOneAtTheNextUpdate) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string address;  // empty: the test server's API
  };
  const std::string folder = halcytest::makeTemporaryFolder("offline");
  const std::vector<Case> cases = {
      {"server use switched off", [&] { settings->setUseCloud(0); }, ""},
      {"a base address that is not http", [&] { settings->setApiBaseUrl("api.example.com"); }, ""},
      {"no network for a remote API",
       [&] { settings->setApiBaseUrl("https://api.example.invalid"); },
       "https://api.example.invalid/api/v1/works/mine"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    // The settings outlive a round of the loop, so both values are put back before arrange spoils
    // one of them.
    settings->setUseCloud(1);
    settings->setApiBaseUrl(server.baseUrl());
    test.arrange();
    answers.clear();
    // The second case keeps the test server's own address for the request, so what stops it is the
    // API base setting and not the target.
    PEHttpRequest* request = make(PEHttpRequest::GET, test.address.empty() ? "/api/v1/works/mine" : test.address);
    request->downloadPath = folder + "never.tmp";
    const std::string logBefore = log.text();
    send(request);
    const int sentAt = frames;
    EXPECT_TRUE(answers.empty()) << "never during the call";
    frame();
    ASSERT_EQ(answers.size(), 1u);
    // frame() raises frames before it runs the main loop, so an answer in the very next update is
    // stamped one higher: 0 at the send gives 1.
    EXPECT_EQ(answers[0].frame, sentAt + 1);
    EXPECT_EQ(answers[0].status, -1);
    EXPECT_FALSE(answers[0].hasBody);
    EXPECT_TRUE(answers[0].headers.empty());
    EXPECT_FALSE(request->sent);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(answers.size(), 1u) << "exactly once";
    EXPECT_FALSE(std::ifstream(folder + "never.tmp").good());
    EXPECT_EQ(log.text(), logBefore) << "nothing logged";
  }
  EXPECT_EQ(server.journalSize(), 0u);
}

TEST_F(RequestLayerTest, ALoopbackApiCountsAsReachableWithoutOtherInterfaces) {
  // SetUp set HALCY_NETWORK to offline, so this yes comes from the API's loopback address. The
  // steps below build on each other and their order matters: at the end server use is off, and
  // that outweighs a network that is up.
  EXPECT_TRUE(PEHttpClient::isNetworkAvailable());
  settings->setApiBaseUrl("https://api.example.invalid");
  EXPECT_FALSE(PEHttpClient::isNetworkAvailable());
  ::setenv("HALCY_NETWORK", "online", 1);
  EXPECT_TRUE(PEHttpClient::isNetworkAvailable());
  settings->setUseCloud(0);
  EXPECT_FALSE(PEHttpClient::isNetworkAvailable());
}

TEST_F(RequestLayerTest, ARemotePlainHttpAddressIsNeverContacted) {
  // Even with the network up and the API itself plain http on loopback.
  ::setenv("HALCY_NETWORK", "online", 1);
  // In the third address the loopback part stands before an @, where a URL keeps user information.
  // The real host is what follows, so comparing just the start of the address would give the wrong
  // answer.
  for (const std::string& address : {std::string("http://192.0.2.1/api/v1/works"), std::string("http://localhost:1/x"),
                                     std::string("http://127.0.0.1@192.0.2.1/x"), std::string("ftp://127.0.0.1/x")}) {
    SCOPED_TRACE(address);
    answers.clear();
    PEHttpRequest* request = make(PEHttpRequest::GET, address);
    send(request);
    frame();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].status, -1);
    EXPECT_FALSE(request->sent);
  }
}

TEST_F(RequestLayerTest, TheSecondOriginNeverSeesTheCredentialsNorHandsOutAToken) {
  client->setApiToken("secret-token");
  ApiReply picture = ApiReply::bytes("png", "image/png");
  picture.headers = {{"X-API-TOKEN", "planted"}};
  server.scriptOther("GET", "/pictures/*", picture);
  Answer answer = sendAndWait(make(PEHttpRequest::GET, server.otherOrigin() + "/pictures/1.png"));
  EXPECT_EQ(answer.status, 200);
  // The header is still passed on to the callback; what must not happen is that the client adopts
  // it as its own token.
  EXPECT_EQ(answer.headers["X-API-TOKEN"], "planted");
  EXPECT_EQ(client->getApiToken(), "secret-token") << "a token only comes from the API";

  PEHttpRequest* upload = make(PEHttpRequest::POST, server.otherOrigin() + "/uploads/abc");
  upload->addPart({PEHttpMultipart::DATA_PART, "key", "uploads/abc"});
  EXPECT_EQ(sendAndWait(upload).status, 204);

  // A redirect from the API to the other origin loses them on the way, and
  // a token the other origin hands out there is not taken either.
  server.scriptOther("GET", "/archives/*", picture);
  ApiReply moved = ApiReply::json("", 302);
  moved.headers = {{"Location", server.otherOrigin() + "/archives/w.zip"}};
  server.script("GET", "/api/v1/works/deliver/*", moved);
  EXPECT_EQ(sendAndWait(make(PEHttpRequest::GET, "/api/v1/works/deliver/wt1")).status, 200);
  EXPECT_EQ(client->getApiToken(), "secret-token");

  const std::vector<ApiRequest> seen = server.journal();
  // The four are the picture, the upload, the API call that redirects, and the archive it leads
  // to. Just the API call has the API's origin, so it alone may carry the credentials.
  ASSERT_EQ(seen.size(), 4u);
  for (const ApiRequest& request : seen) {
    SCOPED_TRACE(request.origin + request.path);
    EXPECT_EQ(request.hasCookiez, request.origin == server.baseUrl());
    if (request.hasCookiez) {
      EXPECT_EQ(request.cookiez.at("api_token"), "secret-token");
    }
  }
}

TEST_F(RequestLayerTest, ASendAgainBeforeTheReplyAnswersTheFirstCallbackWithNull) {
  ApiReply late = ApiReply::json(R"({"n":"1"})");
  late.statusDelay = 300ms;
  server.script("GET", "/api/v1/works/mine", late);
  PEHttpRequest* request = make(PEHttpRequest::GET, "/api/v1/works/mine");
  std::vector<std::string> calls;
  request->request([&](PEHttpResponse* response) { calls.push_back(response == nullptr ? "first:null" : "first"); },
                   10);
  request->request(
      [&](PEHttpResponse* response) { calls.push_back(response == nullptr ? "second:null" : "second"); }, 10);
  // No frame has run yet, so the first callback is called from inside the second request() call.
  // Code that sends again must be ready for it at that point.
  ASSERT_EQ(calls, (std::vector<std::string>{"first:null"}));
  ASSERT_TRUE(server.waitForJournal(2));
  ASSERT_TRUE(runFramesUntil([&] { return calls.size() == 2; }));
  // The first send's reply, coming too, reaches nobody.
  for (int i = 0; i < 40; ++i) {
    // Forty rounds with 10 ms of real sleep last at least 400 ms, longer than the 300 ms delay.
    // The 16 ms that frame() adds belong to the hand-stepped clock and would not give the reply
    // time to come.
    frame();
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"first:null", "second"}));
  // The one reference left is the one make() took.
  EXPECT_EQ(request->getRefCount(), 1) << "every hold was given back";
}

TEST_F(RequestLayerTest, TimeOutsAreWholeSecondsOfTheRequestItself) {
  struct Case {
    double seconds;
    int expected;
  };
  // Fractions are cut, not rounded, and negative values become 0: 7.9 gives 7 and -3 gives 0. A
  // limit below one second, such as 0.5, therefore arrives as 0.
  for (const Case& test : {Case{7.9, 7}, Case{30, 30}, Case{0.5, 0}, Case{-3, 0}}) {
    SCOPED_TRACE(test.seconds);
    engine::network::HttpRequest* built = make(PEHttpRequest::GET, "/api/v1/works")->createEngineRequest(test.seconds);
    EXPECT_EQ(built->getTimeoutForConnect(), test.expected);
    EXPECT_EQ(built->getTimeoutForRead(), test.expected);
    built->release();
  }
  // The shared client keeps its own values.
  EXPECT_EQ(engine::network::HttpClient::getInstance()->getTimeoutForConnect(), 30);
}

TEST_F(RequestLayerTest, AShortTimeOutEndsASilentRouteWhileALongerRequestBesideItCompletes) {
  ApiReply late = ApiReply::json(R"({"done":"1"})");
  late.statusDelay = 1500ms;
  server.script("POST", "/api/v1/logs/create", late);
  ApiReply silent;
  silent.noAnswer = true;
  server.script("POST", "/api/v1/users/sign_in", silent);
  PEHttpRequest* upload = make(PEHttpRequest::POST, "/api/v1/logs/create", 1);
  PEHttpRequest* signIn = make(PEHttpRequest::POST, "/api/v1/users/sign_in", 2);
  // The upload needs 1.5 s and the sign-in has a limit of 1 s, so a limit shared by both would cut
  // the upload off.
  send(upload, 5);
  send(signIn, 1);
  ASSERT_TRUE(runFramesUntil([&] { return answers.size() == 2; }));
  ASSERT_EQ(answers[0].tag, 1);
  EXPECT_EQ(answers[0].status, 200);
  EXPECT_EQ(answers[0].body, R"({"done":"1"})");
  EXPECT_EQ(answers[1].tag, 2);
  EXPECT_EQ(answers[1].status, -1);
}

TEST_F(RequestLayerTest, ASlowReplyCompletesAndABrokenOneGivesMinusOne) {
  ApiReply dripped = ApiReply::json(std::string(400, 'd'));
  // Four pieces 300 ms apart take about a second, inside the two-second limit, so the body must
  // arrive whole.
  dripped.pieces = 4;
  dripped.pieceGap = 300ms;
  server.script("GET", "/api/v1/works/mine", dripped);
  Answer slow = sendAndWait(make(PEHttpRequest::GET, "/api/v1/works/mine"), 2);
  EXPECT_EQ(slow.status, 200);
  EXPECT_EQ(slow.body, std::string(400, 'd'));

  ApiReply broken = ApiReply::json(std::string(400, 'b'));
  broken.closeMidBody = true;
  server.script("GET", "/api/v1/works", broken);
  Answer cut = sendAndWait(make(PEHttpRequest::GET, "/api/v1/works"), 2);
  // The connection closes part way through the body, and that is reported as a failure instead of
  // as a short 200.
  EXPECT_EQ(cut.status, -1);
}

TEST_F(RequestLayerTest, TheLogHoldsNoTokenAndNoQuery) {
  client->setApiToken("api-secret");
  ApiReply renewing = ApiReply::json("[]");
  renewing.headers = {{"X-API-TOKEN", "renewed-secret"}};
  server.script("GET", "*", renewing);
  // The values that must stay out of the log contain the word secret, so one search at the end
  // finds a leaked token, path id or query value.
  const std::vector<std::string> paths = {
      "/api/v1/apps/app-secret/works?per_page=15&page=2&nickname=query-secret",
      "/api/v1/apps/app-secret/works/deliver/work-secret",
      "/api/v1/works/deliver/work-secret?x=query-secret",
      "/api/v1/users/inquiry_token?username=query-secret",
  };
  for (const std::string& path : paths) sendAndWait(make(PEHttpRequest::GET, path));
  const std::string text = log.text();
  const std::string base = server.baseUrl();
  // The \n directly after the path shows that the query was cut off whole. The app id and the work
  // id become ***, while the fixed words of the path stay readable.
  EXPECT_NE(text.find("responseCode:200 " + base + "/api/v1/apps/***/works\n"), std::string::npos) << text;
  EXPECT_NE(text.find("responseCode:200 " + base + "/api/v1/apps/***/works/deliver/***\n"), std::string::npos);
  EXPECT_NE(text.find("responseCode:200 " + base + "/api/v1/works/deliver/***\n"), std::string::npos);
  EXPECT_NE(text.find("responseCode:200 " + base + "/api/v1/users/inquiry_token\n"), std::string::npos);
  for (const char* secret : {"secret", "?", "per_page"}) EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

class CountingDelegate : public PEHttpDelegate {
 public:
  void onHttpResponse(PEHttpResponse* response) override { statuses.push_back(response->status); }
  std::vector<int> statuses;
};

TEST_F(RequestLayerTest, TheClientHandsRepliesToTheDelegate) {
  // The client gets a plain pointer to this local object, so the test has to wait for the reply
  // before the function ends.
  CountingDelegate delegate;
  PEHttpRequest* request = make(PEHttpRequest::GET, "/api/v1/contests/none");
  client->request(request, &delegate);
  ASSERT_TRUE(runFramesUntil([&] { return !delegate.statuses.empty(); }));
  // A 404 reaches the delegate through the same method as a success would, and comparing the whole
  // vector shows that it came once.
  EXPECT_EQ(delegate.statuses, std::vector<int>{404});
  // Without a delegate the reply goes nowhere, and the holds still balance.
  PEHttpRequest* unheard = make(PEHttpRequest::GET, "/api/v1/works/mine");
  client->request(unheard, nullptr);
  ASSERT_TRUE(server.waitForJournal(2));
  // With no callback to wait for, the count falling back to make()'s own reference is the sign
  // that the request is finished with. Waiting for the journal first makes sure it had gone out.
  ASSERT_TRUE(runFramesUntil([&] { return unheard->getRefCount() == 1; }));
}

}  // namespace
}  // namespace onlinetest
