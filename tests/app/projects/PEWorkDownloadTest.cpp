// Downloads of works against the API test server: the works list by id or
// token, the archive of each listed work with its stamps, the retry through
// the API, the second look among works not yet reviewed, and archives that
// must be refused.
#include "app/projects/WorksFixture.h"
#include "support/FailingFolder.h"
#include "utils/PEPathUtils.h"

namespace projectstest {
namespace {

// The tests set up, as needed, the places a download compares: the list file with the work's
// listed time, the work's folder with its stamps, and the server with the work itself. The
// download is then stepped until its callback is heard, and the journal tells which requests it
// needed.
class WorkDownloadTest : public WorksTest {
 protected:
  // The server's work with an archive holding a project file and a picture.
  ApiState::Work deliverable(int id, const std::string& time) {
    ApiState::Work made = work(id, time);
    made.archive = archiveBytes([](halcytest::ZipArchiveWriter& zip) {
      zip.file("project.json", R"({"attributes":{"name":"from the server"}})");
      // With the 41 bytes of project.json the archive unpacks to 2041 bytes, which the size check
      // further down expects as "2".
      zip.file("backgrounds/1.png", std::string(2000, 'b'));
    });
    // The server sends this date with the archive; the client stores it as
    // userdata.zip.lastModified and gives it back as If-Modified-Since.
    made.archiveLastModified = "Wed, 03 Jan 2024 00:00:00 GMT";
    return made;
  }

  // Downloads to the end and answers what the callback heard.
  Heard& download(PEProjectRef* project, bool force, bool* returned = nullptr) {
    Heard& heard = newHeard();
    const bool result = manager->downloadProject(project, resultInto(heard), force);
    if (returned != nullptr) *returned = result;
    // The first wait ends with the callback; the second one lets the rest finish, so that a second
    // answer or a further request would show in the counts.
    stepUntil([&] { return heard.calls > 0; });
    stepUntilIdle();
    return heard;
  }

  std::vector<ApiRequest> listRequests() const {
    std::vector<ApiRequest> found;
    for (const ApiRequest& request : journal()) {
      if (request.path == "/api/v1/works") found.push_back(request);
    }
    return found;
  }
};

TEST_F(WorkDownloadTest, ACurrentCopyIsAnsweredAtOnceAndForceFetchesItAgain) {
  addWork(deliverable(30000201, "5"));
  // The list of "works" names the work at the time of the copy on disk.
  writeList("works", R"({"projects":[{"id":"30000201","name":"w","time":"5","project_token":"token-30000201"}]})");
  // The stamp equals the listed time, 5, and project.json is there, so the copy counts as current.
  writeText(workFolder(30000201) + "/userdata.zip.time", "5");
  writeText(workFolder(30000201) + "/project.json", "{}");
  PEProjectRef* project = listed(30000201, "works");

  Heard& current = newHeard();
  EXPECT_TRUE(manager->downloadProject(project, resultInto(current), false));
  EXPECT_EQ(current.calls, 1) << "answered inside the call";
  EXPECT_EQ(current.result, Result::OK);
  settle();
  EXPECT_EQ(server.journalSize(), 0u);

  // Forced, the download relies neither on the stamp nor on the list on disk: it asks the server
  // for the list first and then fetches the archive by its token.
  Heard& forced = download(project, true);
  EXPECT_EQ(forced.calls, 1);
  EXPECT_EQ(forced.result, Result::OK);
  const std::vector<ApiRequest> sent = journal();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].path, "/api/v1/works");
  EXPECT_EQ(sent[0].query, "per_page=15&page=0&shared_project_ids%5B%5D=30000201");
  EXPECT_EQ(sent[1].path, "/api/v1/works/deliver/token-30000201");
  const std::string folder = workFolder(30000201);
  EXPECT_EQ(readText(folder + "/project.json"), R"({"attributes":{"name":"from the server"}})");
  EXPECT_FALSE(exists(folder + "/userdata.zip")) << "the archive goes once unpacked";
  EXPECT_EQ(readText(folder + "/userdata.zip.time"), "5");
  EXPECT_EQ(readText(folder + "/userdata.zip.lastModified"), "Wed, 03 Jan 2024 00:00:00 GMT");
  // The bytes the archive unpacked: the project file and the backdrop.
  EXPECT_EQ(kbytesOf(30000201), std::vector<std::string>{"2"});
  // The list of "works" is the one the download asked for.
  EXPECT_EQ(manager->getProjectIds(), std::vector<int>{30000201});
}

TEST_F(WorkDownloadTest, ANewerListedTimeFetchesTheArchiveWithTheStampItHas) {
  ApiState::Work served = deliverable(30000202, "8");
  addWork(served);
  writeList("works", R"({"projects":[{"id":"30000202","name":"w","time":"8","project_token":"token-30000202"}]})");
  // Stamp 7 against the listed 8 makes the copy outdated. The list on disk already names the
  // token, so the archive is asked for straight away and no list request goes out.
  writeText(workFolder(30000202) + "/userdata.zip.time", "7");
  // This date equals the one the server holds for the archive, so it answers "not modified" and
  // sends no archive.
  writeText(workFolder(30000202) + "/userdata.zip.lastModified", "Wed, 03 Jan 2024 00:00:00 GMT");
  PEProjectRef* project = listed(30000202, "works");
  Heard& heard = download(project, false);
  EXPECT_EQ(heard.result, Result::OK);
  const std::vector<ApiRequest> sent = journal();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].path, "/api/v1/works/deliver/token-30000202");
  EXPECT_EQ(sent[0].header("If-Modified-Since"), "Wed, 03 Jan 2024 00:00:00 GMT");
  // Not modified: the stamp moves on and nothing else changes.
  EXPECT_EQ(readText(workFolder(30000202) + "/userdata.zip.time"), "8");
  EXPECT_FALSE(exists(workFolder(30000202) + "/project.json"));
}

TEST_F(WorkDownloadTest, StampsCompareAsNumbersAndAnEmptyTimeIsAlwaysOutdated) {
  struct Case {
    std::string stamp;
    std::string time;
    bool outdated;
  };
  const Case cases[] = {
      {"1700000000", "1700000001", true}, {"1700000000", "1699999999", false}, {"1700000000", "1700000000", false},
      {"1700000000", "", true},          {"", "5", true},                      {"<none>", "5", true},
      {"9", "10", true},  // numbers, not texts
  };
  const std::string path = halcytest::makeTemporaryFolder("stamps") + "/f/userdata.zip";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamp + " vs " + c.time);
    // Both files are removed first, since a pending time left by the previous row would spoil the
    // check for a current one.
    platform::removeFile(path + ".time");
    platform::removeFile(path + ".time.tmp");
    if (c.stamp != "<none>") writeText(path + ".time", c.stamp);
    // isOutdated() does more than compare: when the file is outdated it writes the listed time to
    // .time.tmp, and that has yet to become the stamp in .time.
    EXPECT_EQ(PEProjectManager::isOutdated(path, c.time), c.outdated);
    // An outdated file has the listed time pending.
    EXPECT_EQ(exists(path + ".time.tmp"), c.outdated);
    if (c.outdated) {
      EXPECT_EQ(readText(path + ".time.tmp"), c.time);
    }
  }
}

TEST_F(WorkDownloadTest, AnOwnSharedProjectIsAskedForByItsIdOrTokenAndThenAmongTheUnreviewed) {
  struct Case {
    const char* name;
    int sharedId;
    std::string token;
    std::string firstQuery;
    std::string secondQuery;
  };
  // A shared id is sent together with the local id 20000123, a token as a list of tokens without
  // either id. The second query repeats the first with review_status=0 added.
  const Case cases[] = {
      {"id only", 30000456, "", "per_page=15&page=0&shared_project_id=30000456&original_project_id=20000123",
       "per_page=15&page=0&review_status=0&shared_project_id=30000456&original_project_id=20000123"},
      {"token only", 0, "tok-9", "per_page=15&page=0&project_tokens%5B%5D=tok-9",
       "per_page=15&page=0&review_status=0&project_tokens%5B%5D=tok-9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.clearJournal();
    PEProjectRef* project = handle(20000123);
    // Both fields are set each time, so the id 30000456 of the first case does not linger in the
    // second, which sets it to 0.
    project->sharedProjectId = c.sharedId;
    project->projectToken = c.token;
    Heard& heard = download(project, false);
    // The server knows no such work, reviewed or not.
    EXPECT_EQ(heard.calls, 1);
    EXPECT_EQ(heard.result, Result::NOT_FOUND);
    const std::vector<ApiRequest> sent = listRequests();
    // Two looks and no more: when the unreviewed works do not have it either, the download ends
    // with NOT_FOUND.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].query, c.firstQuery);
    EXPECT_EQ(sent[1].query, c.secondQuery);
  }
}

TEST_F(WorkDownloadTest, AWorkNotYetReviewedIsFoundOnTheSecondLook) {
  ApiState::Work fresh = deliverable(30000457, "3");
  fresh.reviewStatus = 0;
  addWork(fresh);
  PEProjectRef* project = listed(30000457, "works");
  // A review status on the project goes into the first query as review_status=3. The second look
  // replaces it by 0 rather than adding another.
  project->reviewStatus = 3;
  Heard& heard = download(project, true);
  EXPECT_EQ(heard.result, Result::OK);
  const std::vector<ApiRequest> sent = journal();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].query, "per_page=15&page=0&review_status=3&shared_project_ids%5B%5D=30000457");
  EXPECT_EQ(sent[1].query, "per_page=15&page=0&review_status=0&shared_project_ids%5B%5D=30000457");
  EXPECT_EQ(sent[2].path, "/api/v1/works/deliver/token-30000457");
  EXPECT_TRUE(exists(workFolder(30000457) + "/project.json"));
}

TEST_F(WorkDownloadTest, AnArchiveAtTheListsOwnAddressIsRetriedOnceThroughTheApi) {
  ApiState::Work served = deliverable(30000301, "4");
  served.projectToken = "tok-301";
  addWork(served);
  server.scriptOther("GET", "/archives/missing.zip", ApiReply::bytes("gone", "text/plain", 404));
  // The list gives the work an address of its own, which is tried before the API's deliver path;
  // here it answers 404.
  writeList("works", R"({"projects":[{"id":"30000301","name":"w","time":"4","url":")" + server.otherOrigin() +
                         R"(/archives/missing.zip"}]})");
  PEProjectRef* project = listed(30000301, "works");
  project->projectToken = "tok-301";
  Heard& heard = download(project, false);
  EXPECT_EQ(heard.calls, 1);
  EXPECT_EQ(heard.result, Result::OK);
  const std::vector<ApiRequest> sent = journal();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].origin, server.otherOrigin());
  EXPECT_EQ(sent[0].path, "/archives/missing.zip");
  EXPECT_FALSE(sent[0].hasCookiez);
  EXPECT_EQ(sent[1].path, "/api/v1/works/deliver/tok-301");
  EXPECT_FALSE(sent[1].hasHeader("If-Modified-Since"));
  EXPECT_TRUE(exists(workFolder(30000301) + "/project.json"));
  EXPECT_EQ(readText(workFolder(30000301) + "/userdata.zip.time"), "4");

  // The API's own failure is not tried again.
  server.script("GET", "/api/v1/works/deliver/tok-301", ApiReply::bytes("no", "text/plain", 404));
  // The listed time moves from 4 to 5, past the stamp of 4, so the copy is outdated again and an
  // unforced download goes out.
  writeList("works", R"({"projects":[{"id":"30000301","name":"w","time":"5","url":")" + server.otherOrigin() +
                         R"(/archives/missing.zip"}]})");
  server.clearJournal();
  Heard& failed = download(project, false);
  EXPECT_EQ(failed.result, Result::SERVER_ERROR);
  EXPECT_EQ(server.journalSize(), 2u);
  // The previous copy stays, and the next attempt asks again.
  EXPECT_TRUE(exists(workFolder(30000301) + "/project.json"));
  // Stamp 4 stays below the listed 5, so the next unforced download finds the copy outdated. The
  // pending time is removed with the failure.
  EXPECT_EQ(readText(workFolder(30000301) + "/userdata.zip.time"), "4");
  EXPECT_FALSE(exists(workFolder(30000301) + "/userdata.zip.time.tmp"));
}

TEST_F(WorkDownloadTest, AnArchiveAtAnAddressNoRequestMayGoToIsNotFetched) {
  // Plain http to a remote host, and no token to fall back on.
  writeList("works", R"({"projects":[{"id":"30000302","name":"w","time":"4","url":"http://192.0.2.1/a.zip"}]})");
  writeText(workFolder(30000302) + "/project.json", "{}");
  PEProjectRef* project = listed(30000302, "works");
  user->setSignedIn(true);
  Heard& heard = newHeard();
  // The stamp is missing, so the download would have the archive fetched; the address is what
  // stops it.
  manager->downloadProject(project, resultInto(heard), false);
  stepUntil([&] { return heard.calls > 0; });
  stepUntilIdle();
  EXPECT_EQ(heard.calls, 1);
  EXPECT_FALSE(exists(workFolder(30000302) + "/userdata.zip.time.tmp"));
  for (const ApiRequest& request : journal()) EXPECT_NE(request.path, "/a.zip");
}

TEST_F(WorkDownloadTest, ARefusedArchiveLeavesTheWorkAsItWas) {
  struct Case {
    const char* name;
    std::function<void(halcytest::ZipArchiveWriter&)> build;
  };
  // The first two archives start with a good project.json, so unpacking entry by entry straight
  // into the folder would leave {"new":1} behind. The check for {"old":1} shows that nothing is
  // taken from a refused archive.
  const Case cases[] = {
      {"a parent entry",
       [](halcytest::ZipArchiveWriter& zip) {
         zip.file("project.json", "{\"new\":1}");
         zip.file("../x", "outside");
       }},
      {"a symbolic link",
       [](halcytest::ZipArchiveWriter& zip) {
         zip.file("project.json", "{\"new\":1}");
         zip.link("sounds", "/etc");
       }},
      {"not an archive", [](halcytest::ZipArchiveWriter&) {}},
  };
  int id = 30000400;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++id;
    ApiState::Work served = work(id, "9");
    served.archive = std::string(c.name) == "not an archive" ? "not a zip" : archiveBytes(c.build);
    addWork(served);
    const std::string folder = workFolder(id);
    writeText(folder + "/project.json", "{\"old\":1}");
    writeText(folder + "/userdata.zip.time", "8");
    PEProjectRef* project = listed(id, "works");
    Heard& heard = download(project, true);
    EXPECT_EQ(heard.result, Result::SERVER_ERROR);
    EXPECT_EQ(readText(folder + "/project.json"), "{\"old\":1}");
    EXPECT_FALSE(exists(folder + "/userdata.zip"));
    EXPECT_FALSE(exists(folder + "/sounds"));
    // "../x" would land in the parent of the work's folder.
    EXPECT_FALSE(exists(getDirectoryName(folder) + "/x"));
    // Unpacking works under a name starting with .partial- beside the work's folder, so the parent
    // is what has to be searched.
    for (const std::string& name : platform::listDirectory(getDirectoryName(folder)))
      EXPECT_FALSE(name.starts_with(".partial-")) << "the unpacking left " << name;
    EXPECT_EQ(readText(folder + "/userdata.zip.time"), "8") << "the next attempt asks again";
  }
}

TEST_F(WorkDownloadTest, AnArchiveTheDiskCannotTakeIsToldAsSuchAndFetchedWholeNextTime) {
  constexpr int kId = 30000801;
  ApiState::Work served = work(kId, "9");
  // Small as an archive, large unpacked.
  served.archive = archiveBytes([](halcytest::ZipArchiveWriter& zip) {
    zip.file("project.json", "{\"new\":1}");
    // 40000 equal bytes pack into very little, so the archive arrives in full and the shortage
    // appears during unpacking.
    zip.file("backgrounds/1.png", std::string(40000, 'b'));
  });
  addWork(served);
  const std::string folder = workFolder(kId);
  writeText(folder + "/project.json", "{\"old\":1}");
  writeText(folder + "/userdata.zip.time", "8");
  PEProjectRef* project = listed(kId, "works");
  // The archive and its stamp still fit beside the work; its files do not.
  const std::string fanOut = getDirectoryName(folder);
  // The room given is 4 * 4096 = 16384 bytes, less than the 40000 the picture needs.
  halcytest::FailingFolder full(fanOut, halcytest::FailingFolder::FULL, 4 * 4096);
  if (!full.refuses()) GTEST_SKIP() << "nothing here makes a folder refuse writes";
  Heard& heard = download(project, true);
  EXPECT_EQ(heard.result, Result::NOT_CREATED) << "a full disk is no server error";
  EXPECT_EQ(manager->getDownloadFailure(), "The disk is full");
  EXPECT_EQ(readText(folder + "/project.json"), "{\"old\":1}");
  // Unlike after a refused archive, where the stamp 8 stays, here it is taken away, so the next
  // download counts the copy as outdated.
  EXPECT_FALSE(exists(folder + "/userdata.zip.time")) << "the next fetch would hear \"not modified\"";
  for (const std::string& name : platform::listDirectory(fanOut))
    EXPECT_FALSE(name.starts_with(".partial-")) << "the unpacking left " << name;
}

TEST_F(WorkDownloadTest, WorksFetchedByIdAnswerTheListOnceTheirArchivesArrived) {
  addWork(deliverable(30000501, "1"));
  addWork(deliverable(30000502, "1"));
  manager->setSelector("works");
  HeardList heard;
  manager->fetchWorksByIds({30000501, 30000502}, listInto(heard));
  ASSERT_TRUE(stepUntil([&] { return heard.calls > 0; }));
  stepUntilIdle();
  EXPECT_EQ(heard.calls, 1);
  EXPECT_EQ(heard.result, Result::OK);
  EXPECT_EQ(heard.ids, (std::vector<int>{30000501, 30000502}));
  // One list request for both ids and one archive request for each.
  EXPECT_EQ(journal().size(), 3u);
  // The page size is the number of ids asked for, 2, where a single download asks for 15.
  EXPECT_EQ(journal()[0].query, "per_page=2&page=0&shared_project_ids%5B%5D=30000501&shared_project_ids%5B%5D=30000502");
  EXPECT_TRUE(exists(workFolder(30000502) + "/project.json"));

  // Nothing listed: nothing more comes, and the list is answered all the same.
  server.clearJournal();
  HeardList none;
  manager->fetchWorksByIds({30000999}, listInto(none));
  ASSERT_TRUE(stepUntil([&] { return none.calls > 0; }));
  EXPECT_EQ(none.result, Result::OK);
  EXPECT_TRUE(none.ids.empty());
  EXPECT_EQ(server.journalSize(), 1u);

  // Signed out: answered at once with nothing.
  user->setSignedIn(false);
  HeardList offline;
  manager->fetchWorksByIds({30000501}, listInto(offline));
  // Checked without a step in between, so the answer came inside the call.
  EXPECT_EQ(offline.calls, 1);
  EXPECT_EQ(offline.result, Result::OK);
  EXPECT_TRUE(offline.ids.empty());
}

TEST_F(WorkDownloadTest, SignedOutAWorkOnDiskOpensAndOneWithoutItsFileIsNotFound) {
  user->setSignedIn(false);
  writeText(workFolder(30000601) + "/project.json", "{}");
  platform::createDirectories(workFolder(30000601) + "/backgrounds");
  bool returned = false;
  // The return value tells the caller at once: true when project.json is on disk, false when it is
  // missing; the callback is answered in both cases.
  Heard& present = download(listed(30000601, "works"), false, &returned);
  EXPECT_TRUE(returned);
  EXPECT_EQ(present.result, Result::OK);
  Heard& missing = download(listed(30000602, "works"), false, &returned);
  EXPECT_FALSE(returned);
  EXPECT_EQ(missing.result, Result::NOT_FOUND);
  EXPECT_EQ(server.journalSize(), 0u);
}

TEST_F(WorkDownloadTest, ANewerDownloadSupersedesTheOneThatWaits) {
  ApiReply slow = ApiReply::json(R"({"projects":[]})");
  slow.statusDelay = std::chrono::milliseconds(300);
  // The empty list also answers the second download, in both of its looks, hence NOT_FOUND below.
  // The delay of 300 ms keeps the first one waiting until the second has started.
  server.script("GET", "/api/v1/works", slow);
  Heard& first = newHeard();
  manager->downloadProject(listed(30000701, "works"), resultInto(first), true);
  Heard& second = download(listed(30000702, "works"), true);
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(first.result, Result::SUPERSEDED);
  EXPECT_EQ(second.calls, 1);
  EXPECT_EQ(second.result, Result::NOT_FOUND);
  settle();
  EXPECT_EQ(first.calls, 1) << "the first download's replies answer nobody";
}

}  // namespace
}  // namespace projectstest
