// The API test server itself: every API path answers its default, the second
// origin, scripting (304, Set-Cookie, counts) and the journal.
#include "RequestLayerFixture.h"

namespace onlinetest {
namespace {

// The route table is walked in its own order with one request at a time, and the state left by one
// route feeds later ones: sign-up comes before sign-in, the upload before the attachment.
// Reordering the table can therefore break this test.
TEST_F(RequestLayerTest, EveryApiPathAnswersAWellFormedDefault) {
  // The contest and the course work the examples address.
  server.changeState([](halcytest::ApiState& state) {
    state.contests.push_back({"4900000000001", "Summer", {}});
    state.courseWorks.push_back({"cw1", "s1", "CREATED", "works", "30000001", "Draw", "", ""});
  });
  for (const ApiTestServer::Route& route : ApiTestServer::apiRoutes()) {
    // Names the route in a failure message, since all routes share the same checks.
    SCOPED_TRACE(route.method + " " + route.example);
    // Any method in the table other than POST would be sent as a GET.
    PEHttpRequest* request = make(route.method == "POST" ? PEHttpRequest::POST : PEHttpRequest::GET, route.example);
    if (route.method == "POST") {
      request->headers["content-type"] = "application/json; charset=utf-8";
      // Sign-in needs an account: the sign-up just before made "user1".
      request->body = route.example == "/api/v1/users/sign_in" ? R"({"username":"user1"})" : "{}";
    }
    Answer answer = sendAndWait(request);
    // The method is compared too, so a POST route on this path would still have to answer 200.
    if (route.example == "/api/v1/products/barcode" && route.method == "GET") {
      EXPECT_EQ(answer.status, 404) << "no product in the state yet";
      continue;
    }
    if (route.example == "/api/v1/users/backup/p1" || route.example == "/backups/p1") {
      EXPECT_EQ(answer.status, 404) << "no user was uploaded with that passcode";
      continue;
    }
    if (route.example == "/attachments/0/a.png") {
      // The upload just before stored an attachment without file bytes.
      EXPECT_EQ(answer.status, 200);
      EXPECT_EQ(answer.headers["CONTENT-TYPE"], "application/octet-stream");
      continue;
    }
    EXPECT_EQ(answer.status, 200);
    // Reply header names are looked up in upper case, the form parseHttpHeaderLines gives them.
    const std::string type = answer.headers["CONTENT-TYPE"];
    // With position 0, rfind is a prefix test, so "application/json; charset=utf-8" counts as JSON
    // as well.
    if (type.rfind("application/json", 0) == 0) {
      picojson::value json;
      // picojson::parse returns its error text, so an empty string means the body parsed.
      EXPECT_EQ(picojson::parse(json, answer.body), "") << answer.body;
      EXPECT_TRUE(json.is<picojson::object>() || json.is<picojson::array>());
    } else {
      EXPECT_TRUE(type.rfind("text/html", 0) == 0 || type == "application/zip" || type == "image/png") << type;
      EXPECT_FALSE(answer.body.empty());
    }
  }
  // The routes that left the loop early with continue count too: the journal holds one entry per
  // request, whatever its status.
  EXPECT_EQ(server.journalSize(), ApiTestServer::apiRoutes().size());
}

TEST_F(RequestLayerTest, TheCustomServerPointsBothEndpointsAtTheTestServer) {
  EXPECT_EQ(settings->apiBaseUrl, server.baseUrl());
  EXPECT_EQ(settings->classroomUrl, server.baseUrl());
  // This address is absolute, while most tests pass make a bare path. The page is fetched from
  // classroomUrl itself, which shows that the setting really leads to the test server.
  Answer page = sendAndWait(make(PEHttpRequest::GET, settings->classroomUrl + "/user_google_classroom_courses/pt1/auth"));
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.headers["CONTENT-TYPE"], "text/html; charset=utf-8");
}

TEST_F(RequestLayerTest, TheDefaultsComeFromTheServersState) {
  server.changeState([](halcytest::ApiState& state) {
    state.contests.push_back({"4900000000001", "Summer", {}});
    state.works.push_back(halcytest::ApiState::Work::of(30000042, "Rocket", "Ann", "wt42"));
  });
  // The name exists only in the state pushed above, so finding it shows that the default is built
  // from the state and is not a fixed text.
  EXPECT_NE(sendAndWait(make(PEHttpRequest::GET, "/api/v1/contests/4900000000001")).body.find("Summer"),
            std::string::npos);
  EXPECT_NE(sendAndWait(make(PEHttpRequest::GET, "/api/v1/apps/at1/works?per_page=15&page=1")).body.find("wt42"),
            std::string::npos);
  PEHttpRequest* signUp = make(PEHttpRequest::POST, "/api/v1/users/sign_up");
  signUp->headers["Content-Type"] = "application/json; charset=utf-8";
  signUp->body = R"({"nickname":"Kid"})";
  Answer answer = sendAndWait(signUp);
  EXPECT_EQ(answer.headers["X-APP-TOKEN"], "app-token-1");
  EXPECT_EQ(answer.headers["X-API-TOKEN"], "api-token-1");
  // Entries stand in the order of the requests: 0 is the contest, 1 the works list, 2 the sign-up.
  // The size is asserted first because the lines below index into the vector.
  const std::vector<ApiRequest> seen = server.journal();
  ASSERT_EQ(seen.size(), 3u);
  // The journal splits the address at the question mark, which belongs to neither part.
  EXPECT_EQ(seen[1].path, "/api/v1/apps/at1/works");
  EXPECT_EQ(seen[1].query, "per_page=15&page=1");
  // Asserted because get with a key is valid only on an object.
  ASSERT_TRUE(seen[2].json.is<picojson::object>());
  EXPECT_EQ(seen[2].json.get("nickname").get<std::string>(), "Kid");
}

// The account that signed in last is the one the lists answer: what it
// likes is marked "liked" and is all its favorites hold, and its sign-in
// reply says what the server calls it.
TEST_F(RequestLayerTest, TheListsMarkAndGatherTheWorksTheSignedInAccountLikes) {
  server.changeState([](halcytest::ApiState& state) {
    state.works.push_back(halcytest::ApiState::Work::of(30000042, "Rocket", "Ann", "wt42"));
    state.works.push_back(halcytest::ApiState::Work::of(30000043, "Kite", "Ben", "wt43"));
  });
  // Returns only when the answer has arrived, so a post has changed the server's state before the
  // next request leaves.
  const auto post = [&](const std::string& path, const std::string& body) {
    PEHttpRequest* request = make(PEHttpRequest::POST, path);
    request->headers["content-type"] = "application/json; charset=utf-8";
    request->body = body;
    return sendAndWait(request);
  };
  const Answer signUp = post("/api/v1/users/sign_up", R"({"nickname":"Kid"})");
  picojson::value account;
  ASSERT_EQ(picojson::parse(account, signUp.body), "") << signUp.body;
  EXPECT_EQ(account.get("nickname_info").to_str(), "No.1");
  // The count in the body sets the like: "1" adds it, and the "0" sent at the end of the test
  // takes it back.
  EXPECT_NE(post("/api/v1/works/like/30000043", R"({"count":"1"})").body.find(R"("liked":"1")"),
            std::string::npos);

  // Turns each listed work into one line such as "30000043 liked 1 likes 1 by Ben", so a whole
  // list is compared at once, order included. to_str makes numbers and strings compare alike.
  const auto listed = [&](const std::string& path) {
    picojson::value reply;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and this lambda
    // returns a vector.
    EXPECT_EQ(
        picojson::parse(reply, sendAndWait(make(PEHttpRequest::GET, path + "?per_page=15&page=1")).body), "");
    std::vector<std::string> works;
    for (const picojson::value& work : reply.get("projects").get<picojson::array>()) {
      works.push_back(work.get("id").to_str() + " liked " + work.get("liked").to_str() + " likes " +
                      work.get("like").to_str() + " by " + work.get("author").to_str());
    }
    return works;
  };
  EXPECT_EQ(listed("/api/v1/works"),
            (std::vector<std::string>{"30000042 liked 0 likes 0 by Ann", "30000043 liked 1 likes 1 by Ben"}));
  // Only Kite was liked, so Rocket has to be missing here although the plain list above holds
  // both.
  EXPECT_EQ(listed("/api/v1/works/favorites"), std::vector<std::string>{"30000043 liked 1 likes 1 by Ben"});
  post("/api/v1/works/like/30000043", R"({"count":"0"})");
  EXPECT_TRUE(listed("/api/v1/works/favorites").empty());
}

TEST_F(RequestLayerTest, ScriptedRoutesAnswerTheirCountThenTheDefault) {
  ApiReply cached = ApiReply::bytes("picture", "image/png");
  cached.lastModified = "Tue, 15 Nov 1994 08:12:31 GMT";
  cached.headers = {{"Set-Cookie", "a=1"}, {"Set-Cookie", "b=2"}};
  // The star lets the pattern match "/pictures/7.png". Without a count the script also serves the
  // second request below.
  server.scriptOther("GET", "/pictures/*", cached);
  Answer first = sendAndWait(make(PEHttpRequest::GET, server.otherOrigin() + "/pictures/7.png"));
  EXPECT_EQ(first.status, 200);
  EXPECT_EQ(first.headers["LAST-MODIFIED"], cached.lastModified);
  PEHttpRequest* again = make(PEHttpRequest::GET, server.otherOrigin() + "/pictures/7.png");
  // Sending back the date of the first reply makes the server answer 304 with no body, although
  // the scripted reply itself is a 200.
  again->headers["If-Modified-Since"] = cached.lastModified;
  Answer second = sendAndWait(again);
  EXPECT_EQ(second.status, 304);
  EXPECT_EQ(second.body, "");

  // The count of 2 covers two requests; the third falls back to the default 200.
  server.script("POST", "/api/v1/users/report", ApiReply::html("<p>busy</p>", 503), 2);
  for (int expected : {503, 503, 200}) {
    EXPECT_EQ(sendAndWait(make(PEHttpRequest::POST, "/api/v1/users/report")).status, expected);
  }
  // The broken JSON has to arrive byte for byte: the layer hands a body on without parsing it.
  server.script("GET", "/api/v1/works/mine", ApiReply::json("{not json", 200), 1);
  EXPECT_EQ(sendAndWait(make(PEHttpRequest::GET, "/api/v1/works/mine")).body, "{not json");
  // A path that has neither a script nor a default answers 404.
  EXPECT_EQ(sendAndWait(make(PEHttpRequest::GET, "/api/v1/no/such/path")).status, 404);
}

}  // namespace
}  // namespace onlinetest
