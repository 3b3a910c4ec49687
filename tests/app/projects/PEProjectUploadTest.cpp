// The presigned upload step of a share: the second origin receives the whole
// package under the server's form, and a failed upload withdraws the work.
#include "app/projects/ShareFixture.h"

namespace projectstest {
namespace {

// Each test shares one project that has the upload step switched on. A share that works makes two
// requests, to the API and to the second origin; when the upload fails or its form is refused, an
// unshare to the API follows.
class UploadTest : public ShareTest {
 protected:
  void SetUp() override {
    ShareTest::SetUp();
    project = sharedCandidate(20000031);
    useUploadStep(project);
  }

  // Shares and waits for the answer; the journal then tells what went out.
  Heard& share() {
    Heard& heard = newHeard();
    EXPECT_TRUE(manager->shareProject(project, false, into(heard)));
    EXPECT_TRUE(waitFor(heard));
    // A request sent after the answer still lands in the journal this way, so the exact path lists
    // in the tests catch it.
    settle();
    return heard;
  }

  PEProjectRef* project = nullptr;
};

TEST_F(UploadTest, TheProjectFilesGoFirstAndTheWholePackageToTheFormsAddress) {
  const Heard& heard = share();
  EXPECT_EQ(heard.result, Result::OK);
  EXPECT_EQ(heard.project, project);
  const std::vector<ApiRequest> sent = journal();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(partText(sent[0], "presign"), "1");
  EXPECT_EQ(partNames(sent[0]), (std::vector<std::string>{"project", "presign", "project_name", "allow_remix"}));
  const auto first = sentArchive(sent[0], "project");
  // The map is compared whole, so the share's own archive may hold nothing but these two files;
  // savedata/a.PNG appears in the uploaded one.
  EXPECT_EQ(first, (std::map<std::string, int64_t>{{"./project.json", 236}, {"./thumbnail.png", 9}}));

  EXPECT_EQ(sent[1].origin, server.otherOrigin());
  EXPECT_EQ(sent[1].path, "/uploads");
  EXPECT_EQ(partNames(sent[1]), (std::vector<std::string>{"acl", "key", "policy", "file"}));
  EXPECT_EQ(partText(sent[1], "key"), "works/userdata.zip");
  EXPECT_EQ(sent[1].parts.back().fileName, "userdata.zip");
  EXPECT_EQ(sentArchive(sent[1], "file").count("./savedata/a.PNG"), 1u);
  // The device and token header stays with the API.
  EXPECT_TRUE(sent[0].hasCookiez);
  EXPECT_FALSE(sent[1].hasCookiez);
  EXPECT_FALSE(project->uploadPending);
  EXPECT_EQ(project->sharedProjectId, 30000101);
}

TEST_F(UploadTest, AFailedUploadWithdrawsTheWorkAndReportsTheUploadsMessage) {
  struct Case {
    const char* what;
    ApiReply upload;
    ApiReply unshare;
    std::string message;
  };
  // The second row answers the unshare with 503 and still expects "denied": the withdrawal's own
  // failure must not replace the upload's message. The third has no JSON error to quote, hence the
  // empty message.
  const Case cases[] = {
      {"500 with an error", ApiReply::json(R"({"error":"denied"})", 500), ApiReply::json("{}"), "denied"},
      {"the withdrawal fails too", ApiReply::json(R"({"error":"denied"})", 500), ApiReply::json("{}", 503), "denied"},
      {"413", ApiReply::html("<p>too big</p>", 413), ApiReply::json("{}"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.clearJournal();
    server.scriptOther("POST", "/uploads", c.upload, 1);
    server.script("POST", "/api/v1/works/unshare/*", c.unshare, 1);
    const Heard& heard = share();
    EXPECT_EQ(heard.calls, 1);
    EXPECT_EQ(heard.result, Result::SERVER_ERROR);
    EXPECT_EQ(heard.message, c.message);
    EXPECT_EQ(heard.project, project);
    EXPECT_EQ(paths(), (std::vector<std::string>{"/api/v1/works/share/20000031", "/uploads",
                                                 "/api/v1/works/unshare/20000031"}));
    EXPECT_FALSE(project->uploadPending);
  }
}

TEST_F(UploadTest, AFormThatCannotBeSentIsRefusedBeforeAnyUpload) {
  const std::string other = server.otherOrigin();
  // In order: no fields, no address, fields as plain text, an object as a value, plain http to
  // another host, a space in the address, and three field names with a line feed, a quote or a
  // carriage return. A name is written into a multipart header, where a quote ends it and a line
  // break starts a new header line. The raw strings keep the backslashes, so these are JSON
  // escapes that turn into the real characters when parsed.
  const std::string cases[] = {
      R"({"url":")" + other + R"(/uploads"})",
      R"({"fields":{"key":"k"}})",
      R"({"url":")" + other + R"(/uploads","fields":"key=k"})",
      R"({"url":")" + other + R"(/uploads","fields":{"key":{"a":"b"}}})",
      R"({"url":"http://example.com/uploads","fields":{"key":"k"}})",
      R"({"url":")" + other + R"(/up loads","fields":{"key":"k"}})",
      R"({"url":")" + other + R"(/uploads","fields":{"key\nX-Evil: 1":"k"}})",
      R"({"url":")" + other + R"(/uploads","fields":{"a\"b":"k"}})",
      R"({"url":")" + other + R"(/uploads","fields":{"key\r":"k"}})",
  };
  for (const std::string& form : cases) {
    SCOPED_TRACE(form);
    server.clearJournal();
    // The share itself succeeds and hands out the token "pt", so a work now exists on the server
    // and has to be withdrawn with that token.
    server.script("POST", "/api/v1/works/share/*",
                  ApiReply::json(R"({"id":"30000900","project_token":"pt","presigned_post":)" + form + "}"), 1);
    const Heard& heard = share();
    EXPECT_EQ(heard.result, Result::INVALID_PARAMETERS);
    EXPECT_EQ(heard.message, "Invalid parameters");
    EXPECT_EQ(paths(), (std::vector<std::string>{"/api/v1/works/share/20000031", "/api/v1/works/unshare/20000031"}));
    EXPECT_EQ(partText(journal()[1], "project_token"), "pt");
  }
}

TEST_F(UploadTest, AnUploadThatSucceededIsNeverWithdrawnByALaterFailedShare) {
  EXPECT_EQ(share().result, Result::OK);
  server.clearJournal();
  server.script("POST", "/api/v1/works/share/*", ApiReply::json(R"({"error":"busy"})", 500), 1);
  const Heard& heard = share();
  EXPECT_EQ(heard.result, Result::SERVER_ERROR);
  EXPECT_EQ(heard.message, "busy");
  // An unshare here would take down the work that the first share put up.
  EXPECT_EQ(paths(), (std::vector<std::string>{"/api/v1/works/share/20000031"}));
}

TEST_F(UploadTest, RepliesOfEachStepMapToTheirResults) {
  struct Case {
    const char* what;
    bool upload;  // the reply scripted is the upload's, else the share's
    ApiReply reply;
    Result expected;
  };
  // The same status means different things per step: 413 on the share is TOO_LARGE, on the upload
  // SERVER_ERROR. A share needs a JSON object in its reply, while the upload is judged by its
  // status, so an empty 204 or XML will do.
  const Case cases[] = {
      {"share 413", false, ApiReply::json(R"({"error":"large"})", 413), Result::TOO_LARGE},
      {"share 200 without a body", false, ApiReply::bytes("", "application/json", 200), Result::SERVER_ERROR},
      {"share 200 with a list", false, ApiReply::json("[]"), Result::SERVER_ERROR},
      {"upload 204 without a body", true, ApiReply::bytes("", "text/plain", 204), Result::OK},
      {"upload 200 with XML", true, ApiReply::bytes("<ok/>", "text/xml", 200), Result::OK},
      {"upload 413", true, ApiReply::json("{}", 413), Result::SERVER_ERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.upload) {
      server.scriptOther("POST", "/uploads", c.reply, 1);
    } else {
      server.script("POST", "/api/v1/works/share/*", c.reply, 1);
    }
    // The step without a scripted reply answers as usual, so the result stems from the scripted
    // one.
    EXPECT_EQ(share().result, c.expected);
  }
}

}  // namespace
}  // namespace projectstest
