// Sharing a project as a work and withdrawing it, read back from what the
// API test server received.
#include <random>

#include "app/projects/ShareFixture.h"

namespace projectstest {
namespace {

// One project is shared under three app tokens. Without a token the project id sits in the path;
// with one the path names the app, and the id moves into a project_id field that comes before the
// package.
TEST_F(ShareTest, AShareGoesToTheAddressOfTheAppTokenWithItsFieldsInOrder) {
  struct Case {
    std::string appToken;
    std::string path;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"", "/api/v1/works/share/20000007", {"project", "project_name", "allow_remix"}},
      {"at-1._~", "/api/v1/apps/at-1._~/works/share", {"project_id", "project", "project_name", "allow_remix"}},
      // A token is one path segment, whatever it holds.
      {"a b/c?d", "/api/v1/apps/a%20b%2Fc%3Fd/works/share", {"project_id", "project", "project_name", "allow_remix"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.appToken);
    // An empty journal at the start of the round makes the count of 1 and journal()[0] below speak
    // of this round's request alone.
    server.clearJournal();
    user->setAppToken(c.appToken);
    PEProjectRef* project = sharedCandidate(20000007);
    Heard& heard = newHeard();
    // With false as the second argument no keep_review_status field is sent, so none of the cases
    // lists it. The next test passes true and expects the field.
    ASSERT_TRUE(manager->shareProject(project, false, into(heard)));
    ASSERT_TRUE(waitFor(heard));
    EXPECT_EQ(heard.result, Result::OK);
    EXPECT_EQ(heard.project, project);
    ASSERT_EQ(server.journalSize(), 1u);
    const ApiRequest sent = journal()[0];
    EXPECT_EQ(sent.path, c.path);
    EXPECT_EQ(partNames(sent), c.fields);
    EXPECT_EQ(partText(sent, "project_name"), "Robot");
    EXPECT_EQ(partText(sent, "allow_remix"), "0");
    EXPECT_EQ(partText(sent, "project_id"), c.appToken.empty() ? "<none>" : "20000007");
    // The server expects the package under this file name.
    EXPECT_EQ(sent.parts[c.appToken.empty() ? 0 : 1].fileName, "userdata.zip");
  }
}

// The id a project was made from decides which origin field goes out: parent_project_id,
// template_project_id or neither.
TEST_F(ShareTest, ATokenAReviewStatusAndTheOriginGoWithTheShare) {
  struct Case {
    int original;
    std::string parent;
    std::string templateId;
  };
  // Ids on both sides of the borders are tried. 30000777 is sent as a parent but 30000000 is not;
  // 10000300 and 10000350 are sent as templates but 10000400 is not; 0, a project without an
  // origin, sends neither field.
  const Case cases[] = {
      {30000777, "30000777", "<none>"}, {10000350, "<none>", "10000350"}, {10000400, "<none>", "<none>"},
      {0, "<none>", "<none>"},          {30000000, "<none>", "<none>"},   {10000300, "<none>", "10000300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.original);
    server.clearJournal();
    PEProjectRef* project = sharedCandidate(20000008);
    project->originalProjectId = c.original;
    project->projectToken = "tok-1";
    project->allowRemix = true;
    Heard& heard = newHeard();
    ASSERT_TRUE(manager->shareProject(project, true, into(heard)));
    ASSERT_TRUE(waitFor(heard));
    const ApiRequest sent = journal()[0];
    EXPECT_EQ(partText(sent, "parent_project_id"), c.parent);
    EXPECT_EQ(partText(sent, "template_project_id"), c.templateId);
    EXPECT_EQ(partText(sent, "project_token"), "tok-1");
    EXPECT_EQ(partText(sent, "allow_remix"), "1");
    EXPECT_EQ(partText(sent, "keep_review_status"), "1");
    const std::vector<std::string> names = partNames(sent);
    // The first five names are the same in all cases. The origin field is there in some cases and
    // not in others, so it is left out of this comparison and checked by its text above.
    const std::vector<std::string> head(names.begin(), names.begin() + 5);
    EXPECT_EQ(head, (std::vector<std::string>{"project", "project_token", "project_name", "allow_remix",
                                              "keep_review_status"}));
  }
}

// One answer from the server has to reach three places: the handle in memory, the database row and
// the entry in the list file. If one were missed, the app would show a different state after the
// next load than before it.
TEST_F(ShareTest, ASuccessfulShareIsStoredOnTheHandleTheRowAndTheListEntry) {
  PEProjectRef* project = sharedCandidate(20000009);
  Heard& heard = newHeard();
  ASSERT_TRUE(manager->shareProject(project, false, into(heard)));
  ASSERT_TRUE(waitFor(heard));
  EXPECT_EQ(heard.result, Result::OK);
  EXPECT_EQ(project->sharedProjectId, 30000101);
  EXPECT_EQ(project->reviewStatus, 0);
  EXPECT_EQ(project->projectToken, "work-token-30000101");
  EXPECT_EQ(store->findProjectById(20000009).shared_id, 30000101);
  EXPECT_EQ(store->findProjectById(20000009).project_token, "work-token-30000101");
  const std::string list = readList("projects");
  // The list file keeps ids and flags as quoted strings, unlike the integers on the handle, so the
  // searched text has quotes around the number.
  EXPECT_NE(list.find(R"("sharedProjectId":"30000101")"), std::string::npos) << list;
  EXPECT_NE(list.find(R"("project_token":"work-token-30000101")"), std::string::npos) << list;
  EXPECT_NE(list.find(R"("allowRemix":"0")"), std::string::npos) << list;
  // A successful share leaves no dirty mark in the list. AReplyWithoutAnIdCreatedNoWork shows the
  // other side, where the mark is still there after a failure.
  EXPECT_EQ(list.find("dirty"), std::string::npos) << list;
  // The full package: media of its own and saved photos are in it.
  const auto entries = sentArchive(journal()[0], "project");
  // sentArchive gives a map from entry name to size, and the names start with "./".
  EXPECT_EQ(entries.count("./project.json"), 1u);
  EXPECT_EQ(entries.count("./savedata/a.PNG"), 1u);
}

// A share is left hanging without a reply while four others are refused. A refusal must not
// supersede it, unlike the accepted second share in
// ASecondShareAnswersTheFirstAndEachSendsItsOwnArchive.
TEST_F(ShareTest, RefusedSharesSendNothingAndLeaveThePendingShareAlone) {
  PEProjectRef* project = sharedCandidate(20000010);
  server.script("POST", "/api/v1/works/share/20000010", [] {
    ApiReply reply = ApiReply::json("{}");
    reply.noAnswer = true;
    return reply;
  }());
  Heard& pending = newHeard();
  ASSERT_TRUE(manager->shareProject(project, false, into(pending)));
  // The pending request has to be in the journal before the refusals start; otherwise the final
  // count of 1 could not tell it from a request sent by a refused share.
  ASSERT_TRUE(server.waitForJournal(1));

  struct Case {
    const char* what;
    std::function<void()> arrange;
    Result expected;
  };
  const Case cases[] = {
      {"not signed in", [this] { user->setSignedIn(false); }, Result::NOT_SIGNED_IN},
      {"sharing off",
       [this] {
         settings->parentalControl.isSet = true;
         settings->parentalControl.allowSharing = 0;
       },
       Result::NOT_SIGNED_IN},
      {"no project files", [this] { platform::removeFile(app()->getProjectFolder(20000011, "projects")); },
       Result::NOT_FOUND},
      {"over the limit", [this] { user->setMaxUploadMbytes(0); }, Result::TOO_LARGE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The project is built anew before arrange runs. The case that removes the folder therefore
    // does not spoil the one after it, which must fail for its size and not with NOT_FOUND.
    mediaProject(20000011);
    c.arrange();
    Heard& heard = newHeard();
    EXPECT_FALSE(manager->shareProject(handle(20000011), false, into(heard)));
    // No waiting here: a refused share calls back once before shareProject returns false, and
    // hands over a null project.
    EXPECT_EQ(heard.calls, 1);
    EXPECT_EQ(heard.result, c.expected);
    EXPECT_EQ(heard.project, nullptr);
    // All three settings go back to their working values, so that the next case is refused for its
    // own reason.
    user->setSignedIn(true);
    settings->parentalControl = ParentalControl();
    user->setMaxUploadMbytes(20);
  }
  // A request sent by mistake would arrive late, so the test lets things settle before it counts.
  settle();
  EXPECT_EQ(server.journalSize(), 1u);
  EXPECT_EQ(pending.calls, 0);
}

// Random bytes, which zip cannot make smaller.
std::string noise(size_t size, unsigned seed) {
  // The fixed seed gives the same bytes on each run, and a longer result begins with the bytes of
  // a shorter one, so a new size changes just the tail of the photo.
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

TEST_F(ShareTest, AnArchiveOfExactlyTheLimitPassesAndOneByteMoreIsRefused) {
  // The same 20 Mbytes that the refusal test sets back as the upload limit, counted as 1048576
  // bytes each: 20971520.
  const int64_t limit = 20 * 1048576;
  PEProjectRef* project = sharedCandidate(20000012);
  const std::string folder = app()->getProjectFolder(20000012, "projects");
  // The probe lies outside the project folder, so measuring it does not add a file to the next
  // archive.
  const std::string probe = halcytest::makeTemporaryFolder("probe") + "/probe.zip";
  // Grows the photo until the archive is the size asked for.
  const auto archiveOf = [&](int64_t target) {
    // The first guess leaves 4096 bytes for the other entries and the zip headers. For the limit
    // that is a photo of 20967424 bytes.
    int64_t photo = target - 4096;
    for (int round = 0; round < 8; ++round) {
      writeText(folder + "/savedata/a.PNG", noise(static_cast<size_t>(photo), 7));
      EXPECT_TRUE(PEProjectManager::writeShareArchive(project, probe, false));
      const int64_t size = engine::FileUtils::getInstance()->getFileSize(probe);
      if (size == target) return true;
      // Noise does not shrink, so a byte more in the photo is about a byte more in the archive. If
      // an archive came out 1520 bytes short, the photo would grow by 1520; one that is too large
      // gives a negative step. Eight rounds bound the search.
      photo += target - size;
    }
    return false;
  };

  ASSERT_TRUE(archiveOf(limit));
  Heard& passed = newHeard();
  ASSERT_TRUE(manager->shareProject(project, false, into(passed)));
  ASSERT_TRUE(waitFor(passed));
  EXPECT_EQ(passed.result, Result::OK);
  EXPECT_EQ(server.journalSize(), 1u);

  ASSERT_TRUE(archiveOf(limit + 1));
  Heard& refused = newHeard();
  // The refusal comes from the call itself, before anything is sent, so the journal still holds
  // the one request that passed.
  EXPECT_FALSE(manager->shareProject(project, false, into(refused)));
  EXPECT_EQ(refused.result, Result::TOO_LARGE);
  settle();
  EXPECT_EQ(server.journalSize(), 1u);
}

// The second share takes over the answer while the first upload goes on. The two thumbnails differ
// in length, which shows whether the archives were mixed up.
TEST_F(ShareTest, ASecondShareAnswersTheFirstAndEachSendsItsOwnArchive) {
  PEProjectRef* first = sharedCandidate(20000013);
  writeText(app()->getProjectFolder(20000013, "projects") + "/thumbnail.png", "first thumbnail");
  mediaProject(20000014);
  PEProjectRef* second = handle(20000014);
  writeText(app()->getProjectFolder(20000014, "projects") + "/thumbnail.png", "second one");
  Heard& one = newHeard();
  Heard& two = newHeard();
  ASSERT_TRUE(manager->shareProject(first, false, into(one)));
  ASSERT_TRUE(manager->shareProject(second, false, into(two)));
  // SUPERSEDED is delivered inside the second shareProject call, before any frame has run.
  EXPECT_EQ(one.calls, 1);
  EXPECT_EQ(one.result, Result::SUPERSEDED);
  EXPECT_EQ(one.project, nullptr);
  ASSERT_TRUE(waitFor(two));
  EXPECT_EQ(two.result, Result::OK);
  ASSERT_TRUE(server.waitForJournal(2));
  std::map<std::string, int64_t> thumbnails;
  // Sizes are kept by path because the two requests may arrive in either order. "first thumbnail"
  // has 15 bytes and "second one" has 10.
  for (const ApiRequest& sent : journal()) thumbnails[sent.path] = sentArchive(sent, "project")["./thumbnail.png"];
  EXPECT_EQ(thumbnails["/api/v1/works/share/20000013"], 15);
  EXPECT_EQ(thumbnails["/api/v1/works/share/20000014"], 10);
  // The reply to the first upload must not call its callback a second time.
  EXPECT_EQ(one.calls, 1);
}

// Status 201 alone does not make a share succeed. The reply has a token but no id, so the result
// is SERVER_ERROR and not even the token "t9" is taken over.
TEST_F(ShareTest, AReplyWithoutAnIdCreatedNoWork) {
  PEProjectRef* project = sharedCandidate(20000015);
  server.script("POST", "/api/v1/works/share/*", ApiReply::json(R"({"project_token":"t9"})", 201));
  Heard& heard = newHeard();
  ASSERT_TRUE(manager->shareProject(project, false, into(heard)));
  ASSERT_TRUE(waitFor(heard));
  EXPECT_EQ(heard.result, Result::SERVER_ERROR);
  EXPECT_EQ(project->sharedProjectId, 0);
  EXPECT_EQ(project->reviewStatus, -1);
  EXPECT_EQ(project->projectToken, "");
  EXPECT_NE(readList("projects").find("dirty"), std::string::npos);
}

TEST_F(ShareTest, UnsharingWithdrawsTheWorkWithItsToken) {
  PEProjectRef* project = sharedCandidate(20000016);
  project->projectToken = "tok-16";
  project->sharedProjectId = 30000555;
  project->reviewStatus = 0;
  Heard& heard = newHeard();
  ASSERT_TRUE(manager->unshareProject(project, resultInto(heard)));
  ASSERT_TRUE(waitFor(heard));
  EXPECT_EQ(heard.result, Result::OK);
  const ApiRequest sent = journal()[0];
  EXPECT_EQ(sent.path, "/api/v1/works/unshare/20000016");
  EXPECT_EQ(partText(sent, "project_token"), "tok-16");
  // Withdrawing sets the review status to 5 and clears the shared id, which also drops out of the
  // list entry. The token stays on the handle.
  EXPECT_EQ(project->reviewStatus, 5);
  EXPECT_EQ(project->sharedProjectId, 0);
  EXPECT_EQ(project->projectToken, "tok-16");
  const std::string list = readList("projects");
  EXPECT_NE(list.find(R"("review_status":"5")"), std::string::npos) << list;
  EXPECT_EQ(list.find("sharedProjectId"), std::string::npos) << list;

  user->setSignedIn(false);
  Heard& refused = newHeard();
  EXPECT_FALSE(manager->unshareProject(project, resultInto(refused)));
  EXPECT_EQ(refused.result, Result::NOT_SIGNED_IN);
}

// What the server keeps of a share and of a withdrawal: its works lists show
// the work as it was shared (title, author, the author's report token, its
// picture and its package), and the withdrawal takes the work the device
// names, by the token it sends or else by its own project id.
TEST_F(ShareTest, TheServerListsTheWorkAsSharedAndWithdrawsTheOneTheDeviceNames) {
  // The work takes its author and report token from the signed-in user, so that user has to be in
  // the server's state before the share.
  server.changeState([](halcytest::ApiState& state) {
    halcytest::ApiState::User kid;
    kid.username = "user1";
    kid.nickname = "Kiddo";
    kid.reportToken = "report-token-1";
    state.users.push_back(kid);
    state.signedIn = "user1";
  });
  PEProjectRef* project = sharedCandidate(20000017);
  Heard& shared = newHeard();
  ASSERT_TRUE(manager->shareProject(project, false, into(shared)));
  ASSERT_TRUE(waitFor(shared));
  ASSERT_EQ(shared.result, Result::OK);
  halcytest::ApiState::Work work;
  halcytest::ApiState::File picture;
  // Copies the newest work and its picture out of the server's state. The copies do not follow
  // later changes, so it is called again after each withdrawal.
  const auto readWork = [&] {
    server.changeState([&](halcytest::ApiState& state) {
      work = state.works.back();
      picture = state.apiFiles[work.thumbnail];
    });
  };
  readWork();
  EXPECT_EQ(work.title, "Robot");
  EXPECT_EQ(work.nickname, "Kiddo");
  EXPECT_EQ(work.reportToken, "report-token-1");
  EXPECT_EQ(work.projectId, 20000017);
  EXPECT_EQ(work.archive, partText(journal()[0], "project"));
  EXPECT_EQ(picture.bytes, "thumbnail") << "the package's picture is the work's";

  std::string listed;
  PEHttpRequest* list =
      PEHttpRequest::create(PEHttpRequest::GET, server.baseUrl() + "/api/v1/works?per_page=15&page=1");
  // The request is held over the frames that run until its answer, and released after the wait.
  list->retain();
  bool answered = false;
  list->request(
      [&](PEHttpResponse* response) {
        // A missing response becomes an empty text, which then fails at the parse check below
        // instead of being read through a null pointer.
        listed = response != nullptr ? response->getBodyString() : "";
        answered = true;
      },
      10);
  ASSERT_TRUE(
      halcytest::runFramesUntil([&] { return answered; }, [this] { frame(); }, std::chrono::seconds(20)));
  list->release();
  picojson::value reply;
  ASSERT_EQ(picojson::parse(reply, listed), "") << listed;
  const picojson::value& entry = reply.get("projects").get<picojson::array>().at(0);
  EXPECT_EQ(entry.get("id").to_str(), std::to_string(work.id));
  EXPECT_EQ(entry.get("name").to_str(), "Robot");
  EXPECT_EQ(entry.get("author").to_str(), "Kiddo");
  EXPECT_EQ(entry.get("report_token").to_str(), "report-token-1");
  EXPECT_EQ(entry.get("thumbnail").to_str(), work.thumbnail);
  EXPECT_FALSE(entry.get("time").to_str().empty());
  EXPECT_EQ(entry.get("project_token").to_str(), project->projectToken);

  struct Case {
    const char* what;
    std::string token;
    int id;
    bool withdrawn;
  };
  // The shared id is the same in all three cases, yet the first withdraws nothing, so it is not
  // what picks the work. With an empty token the project's own id decides: 20000018 matches no
  // work, 20000017 does.
  const Case cases[] = {
      {"another project of the device", "", 20000018, false},
      {"by the token", project->projectToken, 20000017, true},
      {"by the project's own id", "", 20000017, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Shared again, with the token that names the same work.
    server.changeState([](halcytest::ApiState& state) { state.works.back().withdrawn = false; });
    PEProjectRef* named = sharedCandidate(c.id);
    named->projectToken = c.token;
    named->sharedProjectId = work.id;
    Heard& heard = newHeard();
    ASSERT_TRUE(manager->unshareProject(named, resultInto(heard)));
    ASSERT_TRUE(waitFor(heard));
    // The device hears OK in the first case too, although no work was withdrawn; only the server's
    // state tells the cases apart.
    EXPECT_EQ(heard.result, Result::OK);
    readWork();
    EXPECT_EQ(work.withdrawn, c.withdrawn);
  }
}

}  // namespace
}  // namespace projectstest
