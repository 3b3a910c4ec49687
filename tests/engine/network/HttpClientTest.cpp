/*
 * Runs the HTTP client against small servers on the local machine and checks both ends: what the
 * server received and what the callbacks were given. A test starts a TestHttpServer with a handler
 * or a route table, sends requests made by the fixture and steps frames until the answers are in,
 * because callbacks run only from the main loop. The fixture's callback appends each response to
 * delivered. Handlers run on another thread than the test, so the later tests use promises to hold
 * an answer back until the client has been destroyed.
 */
#include <zlib.h>

#include <atomic>
#include <future>

#include "HttpClientFixture.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "support/TestEnvironment.h"

namespace networktest {
namespace {

// Answers every path from a table; unknown paths get 404.
struct Route {
  // Must equal the request's target in full; there are no prefixes or patterns.
  std::string path;
  Reply reply;
};

// The handler takes over the table, so the caller need not keep it. The first matching route wins,
// and its reply is copied, so a path can be asked for repeatedly.
TestHttpServer::Handler routes(std::vector<Route> table) {
  return [table = std::move(table)](const ReceivedRequest& request) {
    for (const Route& route : table) {
      if (route.path == request.target) return route.reply;
    }
    return Reply{404, {}, "no such page"};
  };
}

TEST_F(HttpClientTest, MethodsStatusesAndBodiesReachTheServerAndComeBack) {
  TestHttpServer server([](const ReceivedRequest& request) {
    if (request.target == "/missing") return Reply{404, {{"X-Why", "gone"}}, "not here"};
    // A 204 response carries no body, so the DELETE row expects an empty answer.
    if (request.method == "DELETE") return Reply{204, {}, ""};
    return Reply{200, {}, request.method + " got [" + request.body + "]"};
  });
  struct Case {
    const char* name;
    Type type;
    const char* path;
    // What the request sends, and what the server must report having received.
    std::string body;
    int64_t code;
    bool succeed;
    std::string answer;
    const char* seenMethod;
  };
  const Case cases[] = {
      // A status outside 200..299 keeps the server's body and headers and is
      // no transfer error.
      {"404", Type::GET, "/missing", "", 404, false, "not here", "GET"},
      {"get", Type::GET, "/page", "", 200, true, "GET got []", "GET"},
      {"empty post", Type::POST, "/form", "", 200, true, "POST got []", "POST"},
      {"post", Type::POST, "/form", "a=1&b=2", 200, true, "POST got [a=1&b=2]", "POST"},
      {"put", Type::PUT, "/item", "{\"x\":1}", 200, true, "PUT got [{\"x\":1}]", "PUT"},
      {"empty put", Type::PUT, "/item", "", 200, true, "PUT got []", "PUT"},
      {"delete", Type::DELETE, "/item", "", 204, true, "", "DELETE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows share one server, so its list keeps growing and each row must add exactly one
    // entry.
    const size_t seenBefore = server.requests().size();
    Delivered got = sendAndWait(makeRequest(c.type, server.url(c.path), c.name, {}, c.body));
    EXPECT_EQ(got.tag, c.name);
    EXPECT_EQ(got.code, c.code);
    EXPECT_EQ(got.succeed, c.succeed);
    EXPECT_EQ(got.body, c.answer);
    EXPECT_EQ(got.error, "") << "only the status was wrong, the transfer worked";
    EXPECT_TRUE(got.onMainThread);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the header text begins with this status line.
    EXPECT_EQ(got.header.rfind("HTTP/1.1 " + std::to_string(c.code), 0), 0u) << got.header;

    std::vector<ReceivedRequest> seen = server.requests();
    ASSERT_EQ(seen.size(), seenBefore + 1);
    EXPECT_EQ(seen.back().method, c.seenMethod);
    EXPECT_EQ(seen.back().body, c.body);
    // The empty POST and PUT must announce a length of 0 rather than leave the header out. The GET
    // and DELETE rows send no body and are not held to it.
    if (c.type == Type::POST || c.type == Type::PUT) {
      EXPECT_EQ(seen.back().header("Content-Length"), std::to_string(c.body.size()));
    }
  }
  // The 404 is the first row of the table, and so the first response delivered; moving that row
  // would break this check.
  EXPECT_NE(delivered.front().header.find("X-Why: gone\r\n"), std::string::npos) << "headers kept for a 404";
}

TEST_F(HttpClientTest, HeaderLinesGoOutAsGiven) {
  TestHttpServer server(routes({{"/", Reply{}}}));
  sendAndWait(
      makeRequest(Type::GET, server.url("/"), "h", {"X-Cookiez: app=1&device=2", "Accept-Language: ja"}));
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].header("X-Cookiez"), "app=1&device=2");
  EXPECT_EQ(server.requests()[0].header("Accept-Language"), "ja");
}

TEST_F(HttpClientTest, QueuedRequestsAreAnsweredInOrderOnTheMainThread) {
  TestHttpServer server([](const ReceivedRequest& request) {
    return Reply{200, {}, "answer" + request.target};
  });
  for (const char* tag : {"first", "second", "third"}) {
    HttpRequest* request = makeRequest(Type::GET, server.url(std::string("/") + tag), tag);
    // The client keeps the request alive by itself, so the caller's reference can be dropped right
    // after sending.
    client->send(request);
    request->release();
  }
  // The worker never calls back by itself: nothing arrives until a frame runs.
  ASSERT_TRUE(server.waitForRequests(3, 20s));
  // All three requests have reached the server by now, so the empty list is due to the main loop
  // not having run and not to a slow network.
  EXPECT_TRUE(delivered.empty());
  ASSERT_TRUE(runFramesUntil([&] { return delivered.size() == 3; }));
  std::vector<std::string> order;
  for (const Delivered& got : delivered) {
    order.push_back(got.tag);
    EXPECT_TRUE(got.onMainThread);
    EXPECT_EQ(got.body, "answer/" + got.tag);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(HttpClientTest, AnUnknownMethodAnswersMinusOneWithoutSending) {
  TestHttpServer server(routes({{"/after", Reply{}}}));
  HttpRequest* unknown = makeRequest(Type::UNKNOWN, server.url("/unknown"), "unknown");
  client->send(unknown);
  unknown->release();
  // Requests are carried out in order, so once the next one is answered the
  // unknown one has been dealt with.
  HttpRequest* after = makeRequest(Type::GET, server.url("/after"), "after");
  client->send(after);
  after->release();
  ASSERT_TRUE(runFramesUntil([&] { return delivered.size() == 2; }));
  EXPECT_EQ(delivered[0].tag, "unknown");
  // The route table would have answered /unknown with a 404, so -1 cannot have come from the
  // server.
  EXPECT_EQ(delivered[0].code, -1);
  EXPECT_FALSE(delivered[0].succeed);
  EXPECT_TRUE(delivered[0].onMainThread);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].target, "/after");
}

// A receiver for the member-function form of the callback.
class Receiver : public engine::Ref {
 public:
  // The parameters have to match SEL_HttpResponse, because the static_cast in the test can change
  // only the class of the member pointer.
  void onResponse(HttpClient*, HttpResponse* response) { codes.push_back(response->getResponseCode()); }
  std::vector<int64_t> codes;
};

TEST_F(HttpClientTest, MemberCallbackRunsOnItsTargetWhichTheRequestKeepsAlive) {
  TestHttpServer server(routes({{"/", Reply{}}}));
  auto* receiver = new Receiver();
  auto* request = new HttpRequest();
  request->setRequestType(Type::GET);
  request->setUrl(server.url("/"));
  request->setResponseCallback(receiver,
                               static_cast<engine::network::SEL_HttpResponse>(&Receiver::onResponse));
  // One reference comes from new, the other is the one that the request holds on its target.
  EXPECT_EQ(receiver->getReferenceCount(), 2u);
  client->send(request);
  request->release();
  ASSERT_TRUE(runFramesUntil([&] { return !receiver->codes.empty(); }));
  EXPECT_EQ(receiver->codes, (std::vector<int64_t>{200}));
  // The delivered request is gone and has let go of its target.
  EXPECT_EQ(receiver->getReferenceCount(), 1u);
  receiver->release();
}

TEST_F(HttpClientTest, ImmediateRequestIsAnsweredOnTheMainThread) {
  TestHttpServer server(routes({{"/now", Reply{200, {}, "at once"}}}));
  HttpRequest* request = makeRequest(Type::POST, server.url("/now"), "immediate", {}, "x");
  // The callback is not expected to have run when this returns; the answer is awaited by stepping
  // frames, as for a queued request.
  client->sendImmediate(request);
  request->release();
  ASSERT_TRUE(runFramesUntil([&] { return delivered.size() == 1; }));
  EXPECT_EQ(delivered[0].body, "at once");
  EXPECT_TRUE(delivered[0].succeed);
  EXPECT_TRUE(delivered[0].onMainThread);
}

TEST_F(HttpClientTest, ASilentServerTimesOut) {
  TestHttpServer server([](const ReceivedRequest&) {
    Reply reply;
    reply.silent = true;
    return reply;
  });
  client->setTimeoutForConnect(1);
  client->setTimeoutForRead(1);
  const auto started = std::chrono::steady_clock::now();
  Delivered got = sendAndWait(makeRequest(Type::GET, server.url("/"), "silent"));
  // An upper bound only: far above the one-second time-outs, yet below the 20 seconds after which
  // runFramesUntil gives up.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 15s);
  EXPECT_EQ(got.code, -1);
  EXPECT_FALSE(got.succeed);
  EXPECT_TRUE(got.body.empty());
  // libcurl's words for a transfer that stalled past the read time-out.
  EXPECT_NE(got.error.find("too slow"), std::string::npos) << got.error;
  EXPECT_TRUE(got.onMainThread);
}

TEST_F(HttpClientTest, ATransferThatKeepsProgressingOutlastsTheReadTimeOut) {
  // Five pieces 400 ms apart: twice the read time-out in all, never a second
  // without data.
  Reply slow{200, {}, std::string(50, 'z')};
  slow.pieces = 5;
  slow.pieceGap = 400ms;
  TestHttpServer server(routes({{"/slow", slow}}));
  client->setTimeoutForConnect(1);
  // The read time-out limits a stall and not the whole transfer. Were it a limit on the total,
  // this answer would be cut off halfway.
  client->setTimeoutForRead(1);
  Delivered got = sendAndWait(makeRequest(Type::GET, server.url("/slow"), "slow"));
  EXPECT_EQ(got.code, 200);
  EXPECT_TRUE(got.succeed) << got.error;
  EXPECT_EQ(got.body, std::string(50, 'z'));
}

TEST_F(HttpClientTest, EachRequestKeepsItsOwnTimeOutsBesideOthersInTheQueue) {
  // A body that stalls 1.5 s between its two pieces, then a server that never
  // answers. The client's own values (1 s) would cut the first short.
  Reply stalling{200, {}, std::string(20, 'y')};
  stalling.pieces = 2;
  stalling.pieceGap = 1500ms;
  // The handler reads stalling by reference, so that variable is declared before the server and
  // outlives it.
  TestHttpServer server([&](const ReceivedRequest& request) {
    if (request.target == "/stalling") return stalling;
    Reply reply;
    reply.silent = true;
    return reply;
  });
  client->setTimeoutForConnect(1);
  client->setTimeoutForRead(1);
  HttpRequest* patient = makeRequest(Type::GET, server.url("/stalling"), "patient");
  patient->setTimeoutForConnect(5);
  patient->setTimeoutForRead(5);
  HttpRequest* hasty = makeRequest(Type::GET, server.url("/silent"), "hasty");
  hasty->setTimeoutForConnect(1);
  hasty->setTimeoutForRead(1);
  EXPECT_EQ(hasty->getTimeoutForRead(), 1);
  // patient goes first, so hasty would show it if the longer limits stayed in force for the next
  // request. The indexes into delivered below rely on this order too.
  client->send(patient);
  client->send(hasty);
  patient->release();
  hasty->release();
  // Changing the client's values after queuing leaves both requests' own.
  client->setTimeoutForRead(60);
  ASSERT_TRUE(runFramesUntil([&] { return delivered.size() == 2; }));
  EXPECT_EQ(delivered[0].tag, "patient");
  EXPECT_EQ(delivered[0].code, 200) << delivered[0].error;
  EXPECT_EQ(delivered[0].body, std::string(20, 'y'));
  EXPECT_EQ(delivered[1].tag, "hasty");
  EXPECT_EQ(delivered[1].code, -1);
  EXPECT_NE(delivered[1].error.find("too slow"), std::string::npos) << delivered[1].error;
}

TEST_F(HttpClientTest, ARequestWithoutTimeOutsOfItsOwnTakesTheClients) {
  HttpRequest request;
  // -1 marks a time-out that was never set on the request, a number that no real time-out in
  // seconds can have.
  EXPECT_EQ(request.getTimeoutForConnect(), -1);
  EXPECT_EQ(request.getTimeoutForRead(), -1);
}

// Packs text in the zlib format, which is what the HTTP content coding "deflate" stands for.
std::string deflated(const std::string& text) {
  // Starts as the largest size that the packed data can need; compress2 then replaces it with the
  // real one. The string is cut to that, or the unused zero bytes would be sent as well.
  uLongf size = compressBound(text.size());
  std::string packed(size, '\0');
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                      reinterpret_cast<const Bytef*>(text.data()), text.size(), Z_BEST_COMPRESSION),
            Z_OK);
  packed.resize(size);
  return packed;
}

TEST_F(HttpClientTest, ResponseBodiesAreCappedAfterDecoding) {
  const std::string zeros(1 << 20, '0');
  TestHttpServer server(routes({
      {"/exact", Reply{200, {}, std::string(1000, 'a')}},
      {"/over", Reply{200, {}, std::string(1001, 'a')}},
      {"/small-packed", Reply{200, {{"Content-Encoding", "deflate"}}, deflated("hello, decoded")}},
      {"/bomb", Reply{200, {{"Content-Encoding", "deflate"}}, deflated(zeros)}},
  }));
  // The limit itself is still allowed: 1000 bytes pass and 1001 fail. It applies to the decoded
  // size, so a small packed body can exceed it.
  client->setResponseSizeLimit(1000);
  struct Case {
    const char* path;
    bool succeed;
    int64_t code;
    // Empty for a refused response: what came in before the limit was reached is not delivered.
    // The code is then -1, although the server sent 200.
    std::string body;
  };
  const Case cases[] = {
      {"/exact", true, 200, std::string(1000, 'a')},
      {"/over", false, -1, ""},
      {"/small-packed", true, 200, "hello, decoded"},
      // About a kilobyte on the wire, a megabyte once inflated.
      {"/bomb", false, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Delivered got = sendAndWait(makeRequest(Type::GET, server.url(c.path), c.path));
    EXPECT_EQ(got.succeed, c.succeed);
    EXPECT_EQ(got.code, c.code);
    EXPECT_EQ(got.body, c.body);
    if (!c.succeed) {
      EXPECT_NE(got.error.find("larger than 1000 bytes"), std::string::npos) << got.error;
    }
  }
}

TEST_F(HttpClientTest, RequestsGoThroughTheProxyOnlyWhileOneIsSet) {
  TestHttpServer origin(routes({{"/page", Reply{200, {}, "from origin"}}}));
  TestHttpServer proxy([](const ReceivedRequest&) { return Reply{200, {}, "from proxy"}; });
  client->setProxy("http://127.0.0.1:" + std::to_string(proxy.port()));
  EXPECT_EQ(sendAndWait(makeRequest(Type::GET, origin.url("/page"), "proxied")).body, "from proxy");
  ASSERT_EQ(proxy.requests().size(), 1u);
  EXPECT_EQ(proxy.requests()[0].target, origin.url("/page")) << "a proxy is asked for the whole URL";

  // An empty string switches the proxy off again. Its count staying at 1 below shows that the
  // second request went straight to the origin.
  client->setProxy("");
  EXPECT_EQ(client->getProxy(), "");
  EXPECT_EQ(sendAndWait(makeRequest(Type::GET, origin.url("/page"), "direct")).body, "from origin");
  EXPECT_EQ(proxy.requests().size(), 1u);
}

TEST_F(HttpClientTest, CookiesAreKeptOnlyOnceEnabled) {
  TestHttpServer server([](const ReceivedRequest& request) {
    // Sends the Cookie header back as the body, so a response tells what the client sent along.
    return Reply{200, {{"Set-Cookie", "session=abc; Path=/"}}, request.header("Cookie")};
  });
  EXPECT_EQ(client->getCookieFilename(), "");
  // Two requests are needed: the first only receives the cookie, and the second is the earliest
  // that could return it.
  sendAndWait(makeRequest(Type::GET, server.url("/"), "no jar"));
  EXPECT_EQ(sendAndWait(makeRequest(Type::GET, server.url("/"), "still none")).body, "");

  // A null name selects the default file in the writable folder. Only the name is checked, and the
  // client is pointed at a temporary file before the next request.
  client->enableCookies(nullptr);
  EXPECT_EQ(client->getCookieFilename(),
            engine::FileUtils::getInstance()->getWritablePath() + "cookieFile.txt");

  const std::string jar = halcytest::makeTemporaryFolder("cookies") + "jar.txt";
  client->enableCookies(jar.c_str());
  EXPECT_EQ(client->getCookieFilename(), jar);
  sendAndWait(makeRequest(Type::GET, server.url("/"), "sets"));
  EXPECT_EQ(sendAndWait(makeRequest(Type::GET, server.url("/"), "sends")).body, "session=abc");
  EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(jar));
}

TEST_F(HttpClientTest, AConnectionRefusedFailsWithLibcurlsMessage) {
  int port = 0;
  {
    // Takes a port and gives it up at the end of the block, which leaves a number where a
    // connection should be refused.
    TestHttpServer closed(routes({}));
    port = closed.port();
  }
  Delivered got =
      sendAndWait(makeRequest(Type::GET, "http://127.0.0.1:" + std::to_string(port) + "/", "refused"));
  EXPECT_EQ(got.code, -1);
  EXPECT_FALSE(got.succeed);
  // Checks only that there is a message, so the test does not depend on its wording.
  EXPECT_NE(got.error, "");
}

TEST_F(HttpClientTest, AfterDestroyInstanceANewClientStartsWithDefaults) {
  TestHttpServer server(routes({{"/", Reply{200, {}, "ok"}}}));
  // If this proxy setting outlived the client, the last request would go to it and not come back
  // with "ok".
  client->setProxy("http://127.0.0.1:1");
  client->send(nullptr);  // starts the network thread with nothing queued
  HttpClient::destroyInstance();
  client = HttpClient::getInstance();
  EXPECT_EQ(client->getProxy(), "");
  // The fixture sets both time-outs to 10, so 30 and 60 can only be the new client's own defaults.
  EXPECT_EQ(client->getTimeoutForConnect(), 30);
  EXPECT_EQ(client->getTimeoutForRead(), 60);
  EXPECT_EQ(client->getResponseSizeLimit(), HttpClient::kDefaultResponseSizeLimit);
  EXPECT_EQ(sendAndWait(makeRequest(Type::GET, server.url("/"), "new")).body, "ok");
}

TEST_F(HttpClientTest, DestroyInstanceDeliversWhatWasPostedAndNothingAfter) {
  // secondArrived tells the test that the server has the second request, and releaseSecond holds
  // back its answer until the client is destroyed. Both are declared before the server, whose
  // handler refers to them.
  std::promise<void> secondArrived;
  std::promise<void> releaseSecond;
  std::shared_future<void> released = releaseSecond.get_future().share();
  TestHttpServer server([&](const ReceivedRequest& request) {
    if (request.target == "/second") {
      secondArrived.set_value();
      // Waits with a limit, so that a test that stops early at a failed assertion does not leave
      // the handler blocked for good.
      released.wait_for(20s);
    }
    return Reply{200, {}, request.target};
  });
  for (const char* tag : {"first", "second"}) {
    HttpRequest* request = makeRequest(Type::GET, server.url(std::string("/") + tag), tag);
    client->send(request);
    request->release();
  }
  // The network thread posts the first response before it takes up the second
  // request, so once the second reaches the server the first waits on the
  // main thread; no frame has run yet to deliver it.
  ASSERT_EQ(secondArrived.get_future().wait_for(20s), std::future_status::ready);
  // Has to return without waiting for the second transfer, since its answer is let go only on the
  // next line.
  HttpClient::destroyInstance();
  releaseSecond.set_value();

  ASSERT_TRUE(runFramesUntil([&] { return delivered.size() == 1; }));
  EXPECT_EQ(delivered[0].tag, "first");
  EXPECT_EQ(delivered[0].body, "/first");
  // The second is carried out but no longer delivered.
  ASSERT_TRUE(server.waitForRequests(2, 20s));
  // That nothing arrives cannot be waited for, so ten more frames give a wrong delivery its chance
  // to appear.
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(delivered.size(), 1u);
  // Renewed only now: the recording callback compares the client it is given with this pointer,
  // which must still be the old one when the first response is delivered.
  client = HttpClient::getInstance();
}

TEST_F(HttpClientTest, WhatDestroyInstanceLeavesUndeliveredIsReleasedOnTheMainThread) {
  // The request's destructor tells which thread let go of it last.
  struct TracedRequest : HttpRequest {
    // Both pointers lead to locals of the test, because the request itself no longer exists when
    // the results are read.
    std::atomic<bool>* gone = nullptr;
    std::thread::id* releasedOn = nullptr;
    ~TracedRequest() override {
      *releasedOn = std::this_thread::get_id();
      // Must come after the thread id is written. The atomic store publishes that plain variable
      // to the main thread, which reads it only once gone is true; in the other order the read
      // would be a data race.
      gone->store(true);
    }
  };
  std::atomic<bool> gone{false};
  std::thread::id releasedOn;
  std::promise<void> arrived;
  std::promise<void> answer;
  std::shared_future<void> answered = answer.get_future().share();
  TestHttpServer server([&](const ReceivedRequest&) {
    // A promise takes a value only once, so this handler relies on getting a single request.
    arrived.set_value();
    answered.wait_for(20s);
    return Reply{200, {}, "late"};
  });
  auto* request = new TracedRequest();
  request->gone = &gone;
  request->releasedOn = &releasedOn;
  request->setRequestType(Type::GET);
  request->setUrl(server.url("/"));
  client->send(request);
  // From here on only the client's side keeps the request alive, so the destructor runs on
  // whichever thread lets go there last.
  request->release();
  ASSERT_EQ(arrived.get_future().wait_for(20s), std::future_status::ready);
  HttpClient::destroyInstance();
  answer.set_value();
  // The main thread only steps frames here, so a release on it has to happen inside one of them.
  ASSERT_TRUE(runFramesUntil([&] { return gone.load(); }));
  EXPECT_EQ(releasedOn, mainThread);
  EXPECT_TRUE(delivered.empty());
  client = HttpClient::getInstance();
}

}  // namespace
}  // namespace networktest
