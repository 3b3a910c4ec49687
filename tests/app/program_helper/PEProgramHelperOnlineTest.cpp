// The bridge's products, attachments and board builds: signed in against the
// API test server (requests, bodies, parts, reply routing, failures, what the
// log shows), and signed out on the local stores.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/program_helper/ProgramHelperFixture.h"
#include "engine/platform/FileUtils.h"
#include "projects/PEAttachmentDatabase.h"
#include "projects/PEProductDatabase.h"
#include "projects/PEProjectRef.h"
#include "support/TestEnvironment.h"
#include "utils/PEJsonUtils.h"

namespace helpertest {
namespace {

using halcytest::ApiReply;
using halcytest::ApiRequest;
using halcytest::ApiState;

class PEProgramHelperOnlineTest : public ProgramHelperTest {
 protected:
  // Signing in itself talks to the server. The journal is cleared at the end so that each test
  // counts just its own requests from zero.
  void signInNow() {
    bool done = false;
    user->signIn([&done](bool, const std::string&, const std::string&) { done = true; });
    ASSERT_TRUE(runFramesUntil([&] { return done; }));
    ASSERT_TRUE(user->isSignedIn());
    server.clearJournal();
  }
  std::vector<ApiRequest> requestsTo(const std::string& path) const {
    std::vector<ApiRequest> found;
    for (const ApiRequest& request : server.journal()) {
      // The query is kept apart from the path and the match is exact, so "/api/v1/attachments"
      // finds the lists but not the posts to "/api/v1/attachments/attach".
      if (request.path == path) found.push_back(request);
    }
    return found;
  }
  // A file of the project a program may upload.
  std::string projectFile(const std::string& name, const std::string& content) {
    // Uploads are limited to files the program may name, and those in the project folder qualify.
    const std::string path = projectFolder + "/" + name;
    writeText(path, content);
    return path;
  }
};

TEST_F(PEProgramHelperOnlineTest, AProductIsRegisteredWithItsMembersInKeyOrderAndFoundAgain) {
  signInNow();
  ASSERT_TRUE(helper->registerProductByBarcode("4901234567894", "Green tea", 119.5, R"(["green","small"])",
                                               plain("register")));
  ASSERT_TRUE(waitForAnswers(1));
  EXPECT_EQ(heard[0].result, Helper::OK);
  const std::vector<ApiRequest> posts = requestsTo("/api/v1/products/barcode");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].method, "POST");
  // The whole body is compared as text, so the order of the keys counts. The description is passed
  // on as a JSON string with its quotes escaped, not as a nested array, and the price stays a
  // number.
  EXPECT_EQ(
      posts[0].body,
      R"({"description":"[\"green\",\"small\"]","ean13":"4901234567894","name":"Green tea","price":119.5})");
  EXPECT_EQ(posts[0].header("content-type"), "application/json; charset=utf-8");

  ASSERT_TRUE(helper->findProductByBarcode("4901234567894", text("find")));
  ASSERT_TRUE(waitForAnswers(2));
  EXPECT_EQ(heard[1].result, Helper::OK);
  EXPECT_EQ(parseJson(heard[1].text).get("name").to_str(), "Green tea");
  EXPECT_EQ(server.journal().back().query, "ean13=4901234567894");
  // A lookup or registration waits in its slot alone, unlike a download or a build, which appear
  // in this list while they run.
  EXPECT_TRUE(helper->getPendingRequests().empty()) << "product requests are never counted as waiting";
}

TEST_F(PEProgramHelperOnlineTest, OneProductReplyAnswersALookupAndARegistrationTogether) {
  signInNow();
  // The empty body of a later reply keeps the earlier file, which is handed on.
  server.script("GET", "/api/v1/products/barcode", ApiReply::json(R"({"name":"Tea","price":"120"})"), 1);
  ASSERT_TRUE(helper->findProductByBarcode("4901234567894", text("find")));
  ASSERT_TRUE(waitForAnswers(1));
  server.script("GET", "/api/v1/products/barcode", ApiReply::json(""), 1);
  // The second lookup gets an empty body, so the text it answers is the one saved by the first.
  ASSERT_TRUE(helper->findProductByBarcode("4901234567894", text("find")));
  ASSERT_TRUE(waitForAnswers(2));
  EXPECT_EQ(heard[1].result, Helper::OK);
  EXPECT_EQ(heard[1].text, R"({"name":"Tea","price":"120"})");
  heard.clear();

  // The registration's reply comes first and answers the lookup too, whose
  // own reply never comes.
  server.script("POST", "/api/v1/products/barcode", ApiReply::json(R"({"name":"Green tea"})"));
  server.script("GET", "/api/v1/products/barcode", onlinetest::silent());
  // Both callbacks wait at the same time in slots of their own. The lookup's route is silent, so
  // whatever it hears must come from the registration's reply.
  ASSERT_TRUE(helper->registerProductByBarcode("4901234567894", "Green tea", 120, "[]", plain("register")));
  ASSERT_TRUE(helper->findProductByBarcode("4901234567894", text("find")));
  ASSERT_TRUE(waitForAnswers(2));
  EXPECT_EQ(heard[0].kind, "register");
  EXPECT_EQ(heard[0].result, Helper::OK);
  EXPECT_EQ(heard[1].kind, "find");
  EXPECT_EQ(heard[1].result, Helper::OK);
  // The lookup hands on the body of the POST, the one product reply that arrived.
  EXPECT_EQ(heard[1].text, R"({"name":"Green tea"})");
}

TEST_F(PEProgramHelperOnlineTest, FailedRepliesAnswerServerErrorForTheirKind) {
  signInNow();
  server.script("*", "/api/v1/products/barcode", ApiReply::json(R"({"error":"x"})", 500));
  // The star at the end covers both the upload's path and the list that a download asks for.
  server.script("*", "/api/v1/attachments*", ApiReply::json(R"({"error":"x"})", 503));
  server.script("POST", "/api/v1/arduino/mini_board", ApiReply::json(R"({"error":"x"})", 500));
  const std::string file = projectFile("a.txt", "a");
  ASSERT_TRUE(helper->findProductByBarcode("1", text("find")));
  // waitForAnswers takes the total heard so far, not a number of new answers. Waiting after each
  // request also fixes the order, so that heard[3] below is the build.
  ASSERT_TRUE(waitForAnswers(1));
  ASSERT_TRUE(helper->upload(file, "a", text("upload")));
  ASSERT_TRUE(waitForAnswers(2));
  ASSERT_TRUE(helper->download("", "a", text("download")));
  ASSERT_TRUE(waitForAnswers(3));
  ASSERT_TRUE(helper->buildMiniBoard(file, json("build")));
  ASSERT_TRUE(waitForAnswers(4));
  // The server's error text is not handed on: 500 and 503 alike give the same result and an empty
  // answer.
  for (const Heard& answer : heard) {
    SCOPED_TRACE(answer.kind);
    EXPECT_EQ(answer.result, Helper::SERVER_ERROR);
    EXPECT_EQ(answer.text, "");
  }
  EXPECT_TRUE(heard[3].json.is<picojson::null>());
  EXPECT_TRUE(helper->getPendingRequests().empty());
}

TEST_F(PEProgramHelperOnlineTest, AnUploadSendsItsPartsAndAnswersTheUrlOnTheApi) {
  signInNow();
  PEProjectRef* project = PEProjectRef::create(20000001, "note");
  // The test keeps the project alive itself while the helper points to it.
  project->retain();
  project->originalProjectId = 30000101;
  // Gives the upload its two project ids. The current one is compared with what the project
  // reports, the original one with the number set above.
  helper->bridgeProject = project;
  const std::string file = projectFile("note.png", "png bytes");
  ASSERT_TRUE(helper->upload(file, "my note", text("upload")));
  ASSERT_TRUE(waitForAnswers(1));
  EXPECT_EQ(heard[0].result, Helper::OK);
  // The address handed to the program is a full one, with the API's base in front.
  EXPECT_EQ(heard[0].text, server.baseUrl() + "/attachments/0/note.png");
  const std::vector<ApiRequest> posts = requestsTo("/api/v1/attachments/attach");
  ASSERT_EQ(posts.size(), 1u);
  ASSERT_EQ(posts[0].parts.size(), 4u);
  EXPECT_EQ(posts[0].parts[0].name, "name");
  EXPECT_EQ(posts[0].parts[0].bytes, "my note");
  EXPECT_EQ(posts[0].parts[1].name, "current_project_id");
  EXPECT_EQ(posts[0].parts[1].bytes, std::to_string(project->getCurrentProjectId()));
  EXPECT_EQ(posts[0].parts[2].name, "original_project_id");
  EXPECT_EQ(posts[0].parts[2].bytes, "30000101");
  EXPECT_EQ(posts[0].parts[3].name, "file");
  EXPECT_EQ(posts[0].parts[3].fileName, "note.png");
  EXPECT_EQ(posts[0].parts[3].bytes, "png bytes");
  // The helper's pointer is cleared before the release, so it never points to a project that may
  // be gone.
  helper->bridgeProject = nullptr;
  project->release();
}

TEST_F(PEProgramHelperOnlineTest, APresignedUploadSendsAPlaceholderThenTheFieldsInKeyOrderAndTheFile) {
  // Both sides must agree to presign: the server's configuration and its form fields here, and the
  // application's setting below.
  server.changeState([&](ApiState& state) {
    state.serverConfig["presigned_post"] = picojson::value("1");
    state.presignedFields = {{"policy", picojson::value("p")},
                             {"key", picojson::value("uploads/1")},
                             {"x-signature", picojson::value("s")}};
  });
  settings->setPresignedPost(true);
  signInNow();
  const std::string file = projectFile("movie.mp4", "movie bytes");
  ASSERT_TRUE(helper->upload(file, "clip", text("upload")));
  ASSERT_TRUE(waitForAnswers(1));
  // Put back before the checks that can end the test early, so that it does not stay on for what
  // runs next.
  settings->setPresignedPost(false);
  EXPECT_EQ(heard[0].result, Helper::OK);
  EXPECT_EQ(heard[0].text, server.baseUrl() + "/attachments/0/movie.mp4") << "the first reply's url";
  const std::vector<ApiRequest> first = requestsTo("/api/v1/attachments/attach");
  ASSERT_EQ(first.size(), 1u);
  // One part more than name, project and file: "presign" tells the API to reply with the address
  // and fields for the real upload. The file part holds a single space here, so the movie's bytes
  // do not go to the API.
  ASSERT_EQ(first[0].parts.size(), 4u);
  EXPECT_EQ(first[0].parts[2].name, "file");
  EXPECT_EQ(first[0].parts[2].bytes, " ") << "the placeholder";
  EXPECT_EQ(first[0].parts[2].fileName, "movie.mp4");
  EXPECT_EQ(first[0].parts[3].name, "presign");
  EXPECT_EQ(first[0].parts[3].bytes, "1");
  const std::vector<ApiRequest> second = requestsTo("/presigned");
  ASSERT_EQ(second.size(), 1u);
  // The second request goes to another origin, and so the identifying header must not go with it.
  EXPECT_EQ(second[0].origin, server.otherOrigin());
  EXPECT_FALSE(second[0].hasCookiez) << "the device and token stay with the API";
  std::vector<std::string> names;
  for (const auto& part : second[0].parts) names.push_back(part.name);
  // The state lists policy before key, but the fields are sent sorted by name. The file follows
  // them as the last part, this time with its real content.
  EXPECT_EQ(names, (std::vector<std::string>{"key", "policy", "x-signature", "file"}));
  EXPECT_EQ(second[0].parts[3].bytes, "movie bytes");
}

TEST_F(PEProgramHelperOnlineTest, APresignedReplyThatCannotBeFollowedAnswersServerError) {
  signInNow();
  // The first two replies fail the check of their form: a field whose value is a list instead of
  // text, and no url. The third has the right form, but no request can be made for an empty url,
  // so it fails one step later with another message.
  const struct {
    const char* reply;
    const char* logged;
  } cases[] = {
      {R"({"url":"/a","presigned_post":{"url":"http://127.0.0.2:9/p","fields":{"a":["x"]}}})",
       "Not presigned"},
      {R"({"url":"/a","presigned_post":{"fields":{}}})", "Not presigned"},
      {R"({"url":"/a","presigned_post":{"url":"","fields":{}}})", "Failed to create request"},
  };
  const std::string file = projectFile("a.txt", "a");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    server.script("POST", "/api/v1/attachments/attach", ApiReply::json(c.reply), 1);
    const size_t before = server.journalSize();
    ASSERT_TRUE(helper->upload(file, "a", text("upload")));
    // The size is read after upload has returned, so this relies on the answer coming in a later
    // frame. An answer within the call would make it wait for one too many.
    ASSERT_TRUE(waitForAnswers(heard.size() + 1));
    EXPECT_EQ(heard.back().result, Helper::SERVER_ERROR);
    EXPECT_NE(log.text().find(c.logged), std::string::npos);
    frame();
    // The one request is the post to the API. The extra frame gives a wrongly started second
    // request the chance to show itself.
    EXPECT_EQ(server.journalSize(), before + 1) << "no second request";
  }
}

TEST_F(PEProgramHelperOnlineTest, AnAttachmentIsFoundAndItsFileFetchedIntoTheDownloadFolder) {
  signInNow();
  // Stores the attachment on the test server, so that the lookup has something to find.
  ASSERT_TRUE(helper->upload(projectFile("song.m4a", "sound"), "song", text("upload")));
  ASSERT_TRUE(waitForAnswers(1));
  ASSERT_TRUE(helper->download("", "song", text("download")));
  // A lookup is listed as pending until its answer, and the list is checked to be empty again at
  // the end.
  EXPECT_EQ(helper->getPendingRequests().size(), 1u);
  ASSERT_TRUE(waitForAnswers(2));
  EXPECT_EQ(heard[1].result, Helper::OK);
  EXPECT_EQ(heard[1].text, server.baseUrl() + "/attachments/0/song.m4a") << "a relative url is on the API";
  const ApiRequest list = requestsTo("/api/v1/attachments").at(0);
  // An empty user leaves the user parameter out altogether, and the project id is 0 as no project
  // is set.
  EXPECT_EQ(list.query, "per_page=1&name=song&current_project_id=0");
  // The reply is saved under the user and the attachment's name. For an empty user the name of the
  // current one is used.
  EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(helper->downloadFolder + "kai_song.json"));

  // A program works in two steps: download gives the address of an attachment, and downloadUrl
  // fetches that address and answers with a local path. The file is named after the last part of
  // the address.
  ASSERT_TRUE(helper->downloadUrl(heard[1].text, text("downloadUrl")));
  ASSERT_TRUE(waitForAnswers(3));
  EXPECT_EQ(heard[2].result, Helper::OK);
  EXPECT_EQ(heard[2].text, helper->downloadFolder + "song.m4a");
  EXPECT_EQ(readText(heard[2].text), "sound");
  // This file lies on the API's own origin, so the header goes along. The next test shows the
  // opposite.
  EXPECT_TRUE(requestsTo("/attachments/0/song.m4a").at(0).hasCookiez);
  EXPECT_TRUE(helper->getPendingRequests().empty());
}

TEST_F(PEProgramHelperOnlineTest, AnAttachmentOnAnotherOriginIsFetchedWithoutTheCookie) {
  signInNow();
  const std::string elsewhere = server.otherOrigin() + "/files/data.json";
  // The first element has no url and is passed over, the second is taken, and the third is never
  // reached although it would do.
  server.script("GET", "/api/v1/attachments",
                ApiReply::json(R"([{"name":"x"},{"url":")" + elsewhere + R"("},{"url":"/second"}])"));
  server.scriptOther("GET", "/files/data.json", ApiReply::json(R"({"a":1})"));
  // With a user given, the query names it between the page size and the attachment's name; compare
  // the empty user above.
  ASSERT_TRUE(helper->download("amy", "data", text("download")));
  ASSERT_TRUE(waitForAnswers(1));
  EXPECT_EQ(heard[0].text, elsewhere) << "the first element with a text url, as it is";
  EXPECT_EQ(requestsTo("/api/v1/attachments").at(0).query,
            "per_page=1&user=amy&name=data&current_project_id=0");
  // A downloaded file named ".json" is still the download's answer.
  ASSERT_TRUE(helper->downloadUrl(elsewhere, text("downloadUrl")));
  ASSERT_TRUE(waitForAnswers(2));
  // The saved list is a .json file as well, so the kind of a reply has to come from its request
  // and not from the name of its file.
  EXPECT_EQ(heard[1].kind, "downloadUrl");
  EXPECT_EQ(heard[1].result, Helper::OK);
  EXPECT_EQ(heard[1].text, helper->downloadFolder + "data.json");
  const ApiRequest fetched = requestsTo("/files/data.json").at(0);
  EXPECT_EQ(fetched.origin, server.otherOrigin());
  EXPECT_FALSE(fetched.hasCookiez);
}

TEST_F(PEProgramHelperOnlineTest, AddressesTheRuleRefusesAndNamesThatAreNoFileAreInvalid) {
  signInNow();
  // These fail for different reasons: schemes and hosts that are not accepted, an empty address,
  // and one with a space in its host. The two that end in a slash or in ".." have an accepted
  // scheme and host, but their last part gives no name to save the file under.
  const char* refused[] = {"http://example.org/a.png",  "ftp://127.0.0.1/a.png", "https://example.org/",
                           "https://example.org/..",    "file:///etc/passwd",    "",
                           "https://exa mple.org/a.png"};
  for (const char* url : refused) {
    SCOPED_TRACE(url);
    // The call returns true even for a refused address, since the refusal is told to the callback
    // before it returns. False is left for a busy slot, where the callback is not called.
    ASSERT_TRUE(helper->downloadUrl(url, text("downloadUrl")));
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back().result, Helper::INVALID_PARAMETERS);
  }
  EXPECT_EQ(heard.size(), std::size(refused)) << "each answered at once";
  frame();
  EXPECT_EQ(server.journalSize(), 0u);
  // A local path is its own file.
  ASSERT_TRUE(helper->downloadUrl("/data/a.png", text("downloadUrl")));
  EXPECT_EQ(heard.back().result, Helper::OK);
  EXPECT_EQ(heard.back().text, "/data/a.png");
  // An empty list finds no url; the lookup itself succeeded.
  server.script("GET", "/api/v1/attachments", ApiReply::json(R"([{"url":["x"]},{"name":"y"}])"));
  ASSERT_TRUE(helper->download("amy", "none", text("download")));
  ASSERT_TRUE(waitForAnswers(heard.size() + 1));
  EXPECT_EQ(heard.back().result, Helper::OK);
  EXPECT_EQ(heard.back().text, "");
}

TEST_F(PEProgramHelperOnlineTest, UploadsTakeOnlyFilesTheProgramMayNameAndRespectTheLimit) {
  signInNow();
  ASSERT_TRUE(helper->upload("/etc/hostname", "h", text("upload")));
  EXPECT_EQ(heard.back().result, Helper::INVALID_PARAMETERS);
  EXPECT_NE(log.text().find("upload: not a file of the program: /etc/hostname"), std::string::npos);
  // The path begins with the project folder but climbs out of it, so comparing the beginning of
  // the text would not be enough to refuse it.
  ASSERT_TRUE(helper->upload(projectFolder + "/../../settings.json", "s", text("upload")));
  EXPECT_EQ(heard.back().result, Helper::INVALID_PARAMETERS);
  ASSERT_TRUE(helper->upload("", "e", text("upload")));
  EXPECT_EQ(heard.back().result, Helper::INVALID_PARAMETERS);
  // Inside the folder but not there: the result is the same as for a forbidden path, and only the
  // log tells the two apart.
  ASSERT_TRUE(helper->upload(projectFolder + "/missing.png", "m", text("upload")));
  EXPECT_EQ(heard.back().result, Helper::INVALID_PARAMETERS);
  EXPECT_NE(log.text().find("File not found: " + projectFolder + "/missing.png"), std::string::npos);
  user->setMaxUploadMbytes(1);
  // With a limit of 1 the largest size is 1024 * 1024 = 1048576 bytes, and this file is one byte
  // over.
  ASSERT_TRUE(helper->upload(projectFile("big.bin", std::string(1048577, 'x')), "b", text("upload")));
  // Can be set back straight away because the size is judged within the call, before a request is
  // made.
  user->setMaxUploadMbytes(20);
  EXPECT_EQ(heard.back().result, Helper::TOO_LARGE);
  frame();
  EXPECT_EQ(server.journalSize(), 0u);
}

TEST_F(PEProgramHelperOnlineTest, ABoardBuildWritesItsFilesAndHandsOnTheHexPath) {
  signInNow();
  const std::string file = projectFile("project.json", R"({"characters":[]})");
  ASSERT_TRUE(helper->buildMiniBoard(file, json("build")));
  EXPECT_EQ(helper->getPendingRequests().size(), 1u);
  ASSERT_TRUE(waitForAnswers(1));
  EXPECT_EQ(heard[0].result, Helper::OK);
  ASSERT_TRUE(heard[0].json.is<picojson::object>());
  // The hex file takes the name of the uploaded one with another ending: project.json gives
  // project.hex.
  const std::string hexPath = helper->buildFolder + "project.hex";
  // The program gets the path of the local file and not the code itself.
  EXPECT_EQ(heard[0].json.get("hex_path").to_str(), hexPath);
  EXPECT_EQ(readText(hexPath), ":00000001FF\n");
  // The compiler's messages are written even when there are none, so an empty file stands for a
  // build without complaints.
  EXPECT_EQ(readText(helper->buildFolder + "stderr.txt"), "");
  EXPECT_EQ(readText(helper->buildFolder + "code.txt"), "void setup() {}");
  EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(helper->buildFolder + "mini_board.json"));
  const ApiRequest sent = requestsTo("/api/v1/arduino/mini_board").at(0);
  ASSERT_EQ(sent.parts.size(), 1u);
  EXPECT_EQ(sent.parts[0].name, "file");
  // The project file goes out as it is, as the only part of the form.
  EXPECT_EQ(sent.parts[0].bytes, R"({"characters":[]})");
  // A missing file asks nothing.
  ASSERT_TRUE(helper->buildMiniBoard(projectFolder + "/none.json", json("build")));
  EXPECT_EQ(heard.back().result, Helper::INVALID_PARAMETERS);
}

TEST_F(PEProgramHelperOnlineTest, TheAppTokenGoesInThePathToTheApiAndNeverIntoTheLog) {
  // Set before signing in, since that is when the user receives the app token. The check after it
  // makes sure the token arrived, or the rest of the test would run on the ordinary path.
  server.changeState([](ApiState& state) {
    state.serverConfig["app_id"] = picojson::value("school-app");
    state.appToken = "secret-app-token-42";
  });
  signInNow();
  ASSERT_EQ(user->getAppToken(), "secret-app-token-42");
  ASSERT_TRUE(helper->upload(projectFile("a.png", "a"), "a", text("upload")));
  ASSERT_TRUE(waitForAnswers(1));
  EXPECT_EQ(heard[0].result, Helper::OK);
  ASSERT_EQ(requestsTo("/api/v1/apps/secret-app-token-42/attachments/attach").size(), 1u);
  // A failure logs the address too.
  server.script("POST", "/api/v1/apps/secret-app-token-42/attachments/attach", ApiReply::json("{}", 500));
  ASSERT_TRUE(helper->upload(projectFile("b.png", "b"), "b", text("upload")));
  ASSERT_TRUE(waitForAnswers(2));
  // Proves that the failure was logged at all. Without it, the missing token on the next line
  // would say little.
  EXPECT_NE(log.text().find("HttpResponse: statusCode=500"), std::string::npos);
  EXPECT_EQ(log.text().find("secret-app-token-42"), std::string::npos) << log.text();
}

TEST_F(PEProgramHelperOnlineTest, APriceThatIsNoNumberIsRefusedWithoutARequest) {
  signInNow();
  // JSON has no form for these two values, so they are refused before a body is built.
  for (double price : {std::nan(""), std::numeric_limits<double>::infinity()}) {
    ASSERT_TRUE(helper->registerProductByBarcode("1", "x", price, "[]", plain("register")));
    EXPECT_EQ(heard.back().result, Helper::INVALID_PARAMETERS);
  }
  frame();
  EXPECT_EQ(server.journalSize(), 0u);
}

TEST_F(PEProgramHelperOnlineTest, RepliesAfterTheBridgeClosedReachNothing) {
  signInNow();
  server.script("GET", "/api/v1/products/barcode", ApiReply::json(R"({"name":"Tea"})"));
  ASSERT_TRUE(helper->findProductByBarcode("1", text("find")));
  ASSERT_TRUE(helper->download("amy", "a", text("download")));
  // Closes the bridge with a lookup and a download still open.
  helper.reset();
  // Waits until both requests have reached the server, as otherwise the silence below could simply
  // mean that nothing had been sent. The frames after it let the replies come in.
  ASSERT_TRUE(server.waitForJournal(2));
  for (int n = 0; n < 30; ++n) frame();
  EXPECT_TRUE(heard.empty());
}

TEST_F(PEProgramHelperOnlineTest, SignedOutProductsLiveInTheUsersStore) {
  ASSERT_FALSE(user->isSignedIn());
  ASSERT_TRUE(helper->findProductByBarcode("4901234567894", text("find")));
  // Signed out, the store answers within the call, so there is nothing to wait for. A product it
  // does not know gives the same result as a wrong parameter.
  EXPECT_EQ(heard.back().result, Helper::INVALID_PARAMETERS);
  ASSERT_TRUE(helper->registerProductByBarcode("4901234567894", "Tea", 119.9, R"(["a"])", plain("register")));
  EXPECT_EQ(heard.back().result, Helper::OK);
  ASSERT_TRUE(helper->findProductByBarcode("4901234567894", text("find")));
  EXPECT_EQ(heard.back().result, Helper::OK);
  // The answer is put together from the stored row: no barcode, and the price as the text of a
  // whole number, so 119.9 becomes "119".
  EXPECT_EQ(heard.back().text, R"({"description":"[\"a\"]","name":"Tea","price":"119"})");
  // Registering again replaces the row.
  ASSERT_TRUE(helper->registerProductByBarcode("4901234567894", "Black tea", -2.5, "[]", plain("register")));
  ASSERT_TRUE(helper->findProductByBarcode("4901234567894", text("find")));
  // The fraction is cut off towards zero: -2.5 gives "-2" and not "-3".
  EXPECT_EQ(heard.back().text, R"({"description":"[]","name":"Black tea","price":"-2"})");
  // Two registrations of one barcode leave one row.
  EXPECT_EQ(user->getProductDatabase()->countProducts(), 1);
  frame();
  EXPECT_EQ(server.journalSize(), 0u);
}

TEST_F(PEProgramHelperOnlineTest, SignedOutAttachmentsAreCopiedBesideTheProjectAndFoundByUserAndName) {
  const std::string file = projectFile("note.png", "note");
  ASSERT_TRUE(helper->upload(file, "a", text("upload")));
  EXPECT_EQ(heard.back().result, Helper::OK);
  const std::string copy = helper->savedataFolder + "note.png";
  // Signed out, the answer is the path of the copy in the savedata folder and not an address on
  // the API.
  EXPECT_EQ(heard.back().text, copy);
  EXPECT_EQ(readText(copy), "note");
  ASSERT_TRUE(helper->download("kai", "a", text("download")));
  // The lookup finds the row by the user and the name given at the upload, "a", not by the file's
  // name.
  EXPECT_EQ(heard.back().result, Helper::OK);
  EXPECT_EQ(heard.back().text, AppDelegate::getInstance()->getUserDataFolder("kai") +
                                   "/projects/project20000001/savedata/note.png");
  ASSERT_TRUE(helper->downloadUrl(heard.back().text, text("downloadUrl")));
  EXPECT_EQ(heard.back().result, Helper::OK);
  // Signed in, the empty user is allowed and searches without one. Here the store needs the exact
  // user.
  ASSERT_TRUE(helper->download("", "a", text("download")));
  EXPECT_EQ(heard.back().result, Helper::INVALID_PARAMETERS) << "an empty user finds nothing offline";
  ASSERT_TRUE(helper->download("amy", "a", text("download")));
  EXPECT_EQ(heard.back().result, Helper::INVALID_PARAMETERS);
  ASSERT_TRUE(helper->buildMiniBoard(file, json("build")));
  // A build has no local counterpart, so it gets a result of its own instead of the one for wrong
  // parameters.
  EXPECT_EQ(heard.back().result, Helper::NOT_SIGNED_IN);
  EXPECT_NE(log.text().find("Not signed in"), std::string::npos);

  // A project outside the user's folder has no path to record.
  const std::string elsewhere = halcytest::makeTemporaryFolder("elsewhere");
  // Moves the helper's own folders along, so that the file counts as one of the program's and the
  // upload gets as far as recording its path.
  helper->setHelperFolders(elsewhere + "project");
  platform::createDirectories(elsewhere + "project");
  const std::string outside = elsewhere + "project/b.png";
  writeText(outside, "b");
  ASSERT_TRUE(helper->upload(outside, "b", text("upload")));
  EXPECT_EQ(heard.back().result, Helper::INVALID_PARAMETERS);
  // The failed upload has left no row; the one counted is the first upload's.
  EXPECT_EQ(user->getAttachmentDatabase()->countAttachments(), 1);
  frame();
  EXPECT_EQ(server.journalSize(), 0u);
}

}  // namespace
}  // namespace helpertest
