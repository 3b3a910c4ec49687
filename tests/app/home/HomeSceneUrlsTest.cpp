// Opened URLs and dropped project files, taken by the home menu on entry,
// against the API test server: selectors, shipped and own projects, works of
// the server by id or token, lesson templates, refused URLs, and the import
// of several files one after another.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/home/HomeEntryFixture.h"
#include "app/utils/SystemLogCapture.h"
#include "home/HomeSceneMine.h"
#include "support/TestEnvironment.h"
#include "support/ZipArchiveWriter.h"
#include "utils/PELog.h"
#include "utils/PETimeUtils.h"

namespace uitest {
namespace {

// Each test first puts works on disk or on the server, then enters the menu with URLs and follows
// the scene or message that results. The order matters because the menu takes the URLs on entry,
// so the state has to be in place by then.
class HomeSceneUrlsTest : public HomeEntryTest {
 protected:
  // The own works list holding the entries.
  static void writeListWith(const std::vector<std::string>& entries) {
    AppDelegate* app = AppDelegate::getInstance();
    std::string text;
    // Entries are joined as raw JSON text, with a comma before each but the first. No entries give
    // an empty array, which is still a valid list.
    for (const std::string& entry : entries) text += (text.empty() ? "" : ",") + entry;
    const std::string path = app->getSelectorJsonPath("projects");
    // The part of the path before its last slash is the folder, made first so that the write has
    // somewhere to go.
    platform::createDirectories(path.substr(0, path.rfind('/')));
    platform::writeFile(path, R"({"projects":[)" + text + "]}");
  }
  // Has a side effect: the project file is written too, so a listed id also has something to open.
  // The extra text goes in just before the closing brace, so it must start with its own comma.
  // Name and extra are not escaped.
  static std::string entry(int id, const std::string& name, const std::string& more = "") {
    writeProjectFile(id, name);
    return R"({"id":")" + std::to_string(id) + R"(","name":{"en":")" + name + R"("})" + more + "}";
  }

  // A project package of that name in a scratch folder; its path.
  std::string package(const std::string& fileName, const std::string& projectName) {
    // The folder is made on the first call and shared by the later packages of the same test.
    if (packages_.empty()) packages_ = halcytest::makeTemporaryFolder("dropped");
    const std::string path = packages_ + "/" + fileName;
    // The writer is a temporary, gone at the end of this statement and so before the path is
    // handed out.
    halcytest::ZipArchiveWriter(path).file("project.json",
                                           R"({"attributes":{"name":")" + projectName + R"("}})");
    return path;
  }

  // The English names of the own works, as the list reads them now.
  static std::vector<std::string> ownWorkNames() {
    PEProjectManager* manager = AppDelegate::getInstance()->getProjectManager();
    std::vector<std::string> names;
    // This leaves the manager on the "projects" selector after the call, which matters to code
    // that runs later in the same test.
    manager->setSelector("projects");
    // The callback fills a local by reference and the names are returned straight after the call,
    // so this relies on the list being delivered before getProjects returns. The result code is
    // ignored; a failure shows up as missing names.
    manager->getProjects(
        [&names](PEProjectManager::Result, const std::vector<PEProjectRef*>& list) {
          for (PEProjectRef* project : list) names.push_back(project->getName("en"));
        },
        true);
    return names;
  }

  // The folders of the own works.
  static size_t ownWorkFolders() {
    size_t count = 0;
    std::error_code error;
    const std::string folder = AppDelegate::getInstance()->getProjectsFolder("projects");
    // With the error code passed in, a folder that doesn't exist gives an empty range instead of
    // an exception, and the count stays 0.
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
      // Searching backwards from position 0 can match only at the start of the name. A directory
      // "project20000001" therefore adds 1, while "project10000301" or a plain file adds 0.
      count += item.is_directory() && item.path().filename().string().rfind("project2", 0) == 0;
    }
    return count;
  }

  // Binary mode and stream buffer iterators keep each byte as it is, whitespace included, which an
  // archive needs. A file that can't be opened gives an empty string.
  static std::string readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  // The server's work with an archive holding a project file.
  void serveWork(int id, const std::string& token) {
    // The archive is built on disk and read back, because the server state holds its bytes and not
    // a path.
    const std::string archivePath = halcytest::makeTemporaryFolder("work-archive") + "/w.zip";
    halcytest::ZipArchiveWriter(archivePath).file("project.json", R"({"attributes":{"name":"From afar"}})");
    const std::string archive = readBytes(archivePath);
    // The lambda takes copies, so it doesn't depend on the locals of this call. The work is
    // appended: a second call with the same id would add a second entry, not replace the first.
    server.changeState([id, token, archive](halcytest::ApiState& api) {
      halcytest::ApiState::Work work = halcytest::ApiState::Work::of(id, "From afar", "Rin", token);
      work.archive = archive;
      api.works.push_back(work);
    });
  }

  // Empty until package() has run once. A test that writes its own file into this folder has to
  // call package() first.
  std::string packages_;
};

TEST_F(HomeSceneUrlsTest, OneSegmentOpensThatSelectorsHomeSceneAndAnUnknownOneANewHomeMenu) {
  struct Case {
    std::string url;
    std::string scene;
  };
  const Case cases[] = {
      {"halcy:///projects", "HomeSceneMine"},
      {"HALCY://any.host/projects", "HomeSceneMine"},
      {"halcy-debug:///projects", "HomeSceneMine"},
      {"halcy:///projects1", "HomeScene"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Read again for each URL, because the count carries over from one case to the next.
    const int32_t visits = user()->getHomeAccessCount();
    enterWith(c.url);
    // Waits on the scene's name and not its class: for "projects1" the old menu and the new one
    // are both a HomeScene, and the class alone would look finished at once.
    ASSERT_TRUE(frameUntil([] { return running() != nullptr && running()->getName() != kEnteredName; }));
    EXPECT_EQ(runningClass(), c.scene);
    EXPECT_EQ(AppDelegate::getInstance()->getLastOpenedSelector(), c.url.substr(c.url.rfind('/') + 1));
    // The menu that took the URL did not count a visit; a new menu does.
    EXPECT_EQ(user()->getHomeAccessCount(), visits + (c.scene == "HomeScene" ? 1 : 0));
  }
}

TEST_F(HomeSceneUrlsTest, ALocalIdIsLookedUpInItsListWhateverTheHostAndTheSchemesCase) {
  // Two works are listed and the second is asked for, so taking the first entry regardless of the
  // id would fail the test.
  writeListWith({entry(20000001, "Work 1"), entry(20000002, "Work 2")});
  for (const std::string url : {"halcy://somewhere/projects/20000002", "HALCY:///projects/20000002"}) {
    SCOPED_TRACE(url);
    enterWith(url);
    ProgrammingScene* scene = programmingScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->project, nullptr);
    EXPECT_EQ(scene->project->id, 20000002);
    EXPECT_EQ(nextSceneClass(scene), "HomeScene");
    // The own work is opened itself under its own id, not as a copy, and so it must not be marked
    // for discarding.
    EXPECT_FALSE(scene->project->discardIfUnsaved);
  }
  // This id is not in the list written above, so the lookup finds nothing and the menu stays with
  // its message.
  HomeScene* home = enterWith("halcy:///projects/20000009");
  ASSERT_NE(home, nullptr);
  EXPECT_TRUE(showsDone(home, "Failed to start the content"));
  EXPECT_EQ(runningClass(), "HomeScene");
}

TEST_F(HomeSceneUrlsTest, ATemplateIsCopiedAndMarkedToGoUnlessSavedAndAnUnavailableOneFails) {
  const int64_t now = static_cast<int64_t>(getCurrentTime());
  // "Lesson" has no time window. "Over" ended an hour ago and "Soon" starts in an hour, so the
  // time the test itself takes can't move either into its window.
  writeListWith({entry(10000301, "Lesson"),
                 entry(10000302, "Over", R"(,"start_at":")" + std::to_string(now - 7200) + R"(","end_at":")" +
                                             std::to_string(now - 3600) + R"(")"),
                 entry(10000303, "Soon", R"(,"start_at":")" + std::to_string(now + 3600) + R"(","end_at":")" +
                                             std::to_string(now + 7200) + R"(")")});
  enterWith("halcy:///projects/10000301");
  ProgrammingScene* scene = programmingScene();
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(scene->project, nullptr);
  // The id has to be one of the own works and not 10000301, which shows that a copy was opened and
  // the template left alone.
  EXPECT_TRUE(PEProjectManager::isMyProjectId(scene->project->id)) << scene->project->id;
  EXPECT_TRUE(scene->project->discardIfUnsaved);
  EXPECT_EQ(nextSceneClass(scene), "HomeScene");

  // The first two are listed but outside their time window; 10000304 is not listed. The same
  // message is expected for the three.
  for (const std::string url : {"halcy:///projects/10000302", "halcy:///projects/10000303",
                                "halcy:///projects/10000304"}) {
    SCOPED_TRACE(url);
    HomeScene* home = enterWith(url);
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(showsDone(home, "Failed to start the content"));
  }
}

TEST_F(HomeSceneUrlsTest, AServerWorkIsDownloadedCountedAsAViewAndOpened) {
  signInToShare();
  serveWork(30000123, "work-token-123");
  enterWith("halcy:///works/30000123");
  ProgrammingScene* scene = programmingScene();
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(scene->project, nullptr);
  EXPECT_EQ(scene->project->id, 30000123);
  EXPECT_EQ(nextSceneClass(scene), "HomeScene");
  // The URL holds just the id, while the download path holds the token. The app therefore has to
  // ask the server about the work before it can fetch the archive. The view is then counted by id.
  EXPECT_TRUE(requested(server, "/api/v1/works/deliver/work-token-123"));
  EXPECT_TRUE(requested(server, "/api/v1/works/view/30000123"));
}

TEST_F(HomeSceneUrlsTest, ATokenIsFetchedWithIdZero) {
  signInToShare();
  HomeScene* home = enterWith("halcy:///works/tok-abc");
  ASSERT_NE(home, nullptr);
  // Stops the test if no request arrives, since taking the front of an empty journal below would
  // be undefined.
  ASSERT_TRUE(answered([this] { return !server.journal().empty(); }));
  const halcytest::ApiRequest first = server.journal().front();
  EXPECT_EQ(first.path, "/api/v1/works");
  // "%5B%5D" is "[]" percent-encoded, so the parameter is project_tokens[]=tok-abc. The id of zero
  // must be left out of the query and not sent as a value.
  EXPECT_NE(first.query.find("project_tokens%5B%5D=tok-abc"), std::string::npos) << first.query;
  EXPECT_EQ(first.query.find("shared_project_id"), std::string::npos) << first.query;
  // The server knows no such work.
  EXPECT_TRUE(showsDone(home, "Failed to start the content"));
}

TEST_F(HomeSceneUrlsTest, AServerWorkThatCannotBeFetchedOrCountedFails) {
  struct Case {
    const char* name;
    std::string url;
    bool signedIn;
  };
  const Case cases[] = {
      // A trailing "/": id 0 and no token.
      {"trailing slash", "halcy:///works/", true},
      {"unknown work", "halcy:///works/30000999", true},
      // Downloaded, but the view is refused to a child who may not share.
      {"not signed in", "halcy:///works/30000123", false},
  };
  // Served for the third case, whose download has to succeed so that the refused view is the sole
  // reason for its failure.
  serveWork(30000123, "work-token-123");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both flags are set again in each round, because the cases share one user.
    user()->setSignedIn(c.signedIn);
    user()->setAllowSharing(c.signedIn);
    HomeScene* home = enterWith(c.url);
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(showsDone(home, "Failed to start the content"));
    EXPECT_EQ(runningClass(), "HomeScene");
    // The view must not even be sent. The check covers the rounds so far, and it holds in the
    // first two because neither reaches a known work.
    EXPECT_FALSE(requested(server, "/api/v1/works/view/30000123"));
  }
}

TEST_F(HomeSceneUrlsTest, WhatIsNotOneOfOurUrlsSaysSoAndTheEntryGoesOn) {
  // One text without a scheme, one URL of ours with a host but no path segment, and three foreign
  // schemes. The https and ftp ones end in a valid selector name, so the scheme alone must rule
  // them out.
  for (const std::string url : {"not a url at all", "halcy://host", "https://example.com/projects",
                                "mailto:kid@example.com", "ftp:///projects"}) {
    SCOPED_TRACE(url);
    const int32_t visits = user()->getHomeAccessCount();
    HomeScene* home = enterWith(url);
    ASSERT_NE(home, nullptr);
    ASSERT_NE(home->dialogBox, nullptr);
    EXPECT_TRUE(showsText(home->dialogBox, "Error"));
    EXPECT_TRUE(showsText(home->dialogBox, "Failed to start the content"));
    EXPECT_FALSE(AppDelegate::getInstance()->hasPendingUrl()) << "the URL is consumed";
    // Refused: the visit counts as one without a URL.
    EXPECT_EQ(user()->getHomeAccessCount(), visits + 1);
    // Its OK only closes it.
    tapNode(buttonShowing(home->dialogBox, "OK"));
    frames(2);
    EXPECT_EQ(home->dialogBox, nullptr);
    // Compares the scene itself and not its class, as a freshly made menu would have the same
    // class.
    EXPECT_EQ(running(), home);
  }
}

TEST_F(HomeSceneUrlsTest, TheLogNamesOnlyTheSchemeAndTheFirstSegment) {
  struct Case {
    std::string url;
    std::string line;
    // What the later segments carry: codes, app ids and tokens.
    std::string secret;
  };
  const Case cases[] = {
      {"halcy:///works/tok-Secret77", "url=halcy/works", "Secret77"},
      {"HALCY://host/device_registration_code/CODE-5521", "url=halcy/device_registration_code", "5521"},
      {"halcy-debug:///space_app/app-Hidden", "url=halcy-debug/space_app", "Hidden"},
  };
  signInToShare();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // A new capture for each case, so that the count of 1 below isn't raised by lines of an
    // earlier URL.
    halcytest::SystemLogCapture log;
    PELog_SetEnabled(true);
    HomeScene* home = enterWith(c.url);
    ASSERT_NE(home, nullptr);
    // The questions are left unanswered, the download runs to its refusal.
    answered([this] { return !server.journal().empty() || running()->dialogBox != nullptr; });
    // A few more frames, so that lines logged just after the answer or the question are captured
    // too.
    frames(5);
    PELog_SetEnabled(false);
    EXPECT_EQ(log.count(c.line + "\n"), 1u) << log.text();
    EXPECT_EQ(log.text().find(c.secret), std::string::npos) << log.text();
  }
}

TEST_F(HomeSceneUrlsTest, DroppedFilesAreImportedOneAfterAnotherAndOnlyTheLastOpens) {
  const std::vector<std::string> dropped = {package("first.halcyproj", "First"),
                                            package("second work.halcyproj", "Second"),
                                            package("third.halcyproj", "Third")};
  std::vector<std::string> urls;
  for (const std::string& path : dropped) urls.push_back("file:///" + path);
  HomeScene* home = enterWith(urls);
  ASSERT_NE(home, nullptr);
  // One "Loading" throughout, until the last import opens its project.
  PEDialogBox* loading = home->loadingDialogBox;
  // Kept for the comparison further down: the same box has to stay up, not a new one for each
  // import.
  ASSERT_NE(loading, nullptr);
  // The first import came with the entry; the others follow a second
  // (60 frames) apart. A work's folder appears once its import is whole.
  size_t imported = ownWorkFolders();
  EXPECT_EQ(imported, 1u);
  std::vector<int> importedAt;
  int frame = 0;
  // The predicate counts its own calls as frames and notes the frame at which each new folder
  // appears. Two folders in one frame would give two equal entries, which the spacing check below
  // would catch.
  ASSERT_TRUE(answered([&] {
    ++frame;
    for (const size_t now = ownWorkFolders(); imported < now; ++imported) importedAt.push_back(frame);
    // Ends when a project scene has taken over, or when both later works are there and no URL is
    // left waiting.
    return running() != home || (importedAt.size() >= 2 && !AppDelegate::getInstance()->hasPendingUrl());
  }));
  ASSERT_EQ(importedAt.size(), 2u);
  // The limits sit slightly under 60 to allow for frames that pass outside the count. Arrivals at
  // frames 58 and 118 pass, with 58 against 57 and a gap of 60 against 59.
  EXPECT_GE(importedAt[0], 57);
  EXPECT_GE(importedAt[1] - importedAt[0], 59);
  EXPECT_EQ(home->loadingDialogBox, loading);
  EXPECT_EQ(home->dialogBox, nullptr) << "no result shown between imports";
  ProgrammingScene* scene = programmingScene();
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(scene->project, nullptr);
  EXPECT_EQ(scene->project->getName("en"), "Third");
  // After a dropped file the way back leads to the list of own works, not to the home menu as
  // after a URL with an id.
  EXPECT_EQ(nextSceneClass(scene), "HomeSceneMine");
  // All three are own works now.
  const std::vector<std::string> names = ownWorkNames();
  for (const char* name : {"First", "Second", "Third"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
}

TEST_F(HomeSceneUrlsTest, DroppedFilesWhoseNamesHoldUrlSyntaxAreImportedAll) {
  // Written into a URL as they stand, these names would end the path, start
  // a query or a fragment, or read as an escape.
  const std::vector<std::pair<std::string, std::string>> files = {{"hash #1.halcyproj", "Hash"},
                                                                   {"what?.halcyproj", "Question"},
                                                                   {"a%41b.halcyproj", "Percent"},
                                                                   {"100% sure.halcyproj", "Sure"},
                                                                   {"さくひん 1.halcyproj", "Japanese"}};
  std::vector<std::string> paths;
  // The paths are complete before pointers to their text are taken below. Growing the vector
  // afterwards could move the strings and leave those pointers dangling, so keep the two loops
  // apart.
  for (const auto& [fileName, projectName] : files) paths.push_back(package(fileName, projectName));
  std::vector<const char*> dropped;
  for (const std::string& path : paths) dropped.push_back(path.c_str());
  // The menu is entered without URLs first and the files are dropped on it while it runs, so the
  // app itself has to turn the paths into URLs.
  ASSERT_NE(enterWith(std::vector<std::string>{}), nullptr);
  AppDelegate::getInstance()->applicationDidReceiveDropFiles(static_cast<int32_t>(dropped.size()), dropped.data());
  ProgrammingScene* scene = programmingScene();
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(scene->project, nullptr);
  EXPECT_EQ(scene->project->getName("en"), "Japanese");
  const std::vector<std::string> names = ownWorkNames();
  for (const auto& [fileName, projectName] : files) {
    EXPECT_NE(std::find(names.begin(), names.end(), projectName), names.end()) << fileName;
  }
}

TEST_F(HomeSceneUrlsTest, AFailingLastImportIsTheOnlyMessage) {
  const std::string good = package("good.halcyproj", "Good");
  // The folder name is known here because package() was called on the line before.
  const std::string broken = packages_ + "/broken.halcyproj";
  platform::writeFile(broken, "not an archive");
  HomeScene* home = enterWith({"file:///" + good, "file:///" + broken});
  ASSERT_NE(home, nullptr);
  // The first file imports well, but that success must not show a message of its own; what the
  // player sees is the result of the last file.
  EXPECT_TRUE(showsDone(home, "Failed to import the content"));
  EXPECT_TRUE(showsText(home->dialogBox, "Error"));
  EXPECT_EQ(runningClass(), "HomeScene");
  EXPECT_EQ(home->errorDialogBox, nullptr);
}

TEST_F(HomeSceneUrlsTest, AUrlRefusedInsideTheImportChainClosesTheImportsLoadingFirst) {
  const std::string good = package("good.halcyproj", "Good");
  HomeScene* home = enterWith({"file:///" + good, "gopher://nowhere"});
  ASSERT_NE(home, nullptr);
  ASSERT_NE(home->loadingDialogBox, nullptr);
  EXPECT_TRUE(showsDone(home, "Failed to start the content"));
  // The box was opened by the first file's import. The refused URL never starts an import, so its
  // refusal has to take the box down before the message stands alone.
  EXPECT_EQ(home->loadingDialogBox, nullptr);
  EXPECT_EQ(runningClass(), "HomeScene");
}

}  // namespace
}  // namespace uitest
