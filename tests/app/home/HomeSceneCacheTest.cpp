// The works cache kept within its age and size as the home menu opens the
// shared works: a shared store seeded with works of given dates and sizes and
// their folders, the application clock on a fixed day, and the menu's
// loading dialog, worker and hand-back observed from the window.
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "app/home/HomeFixture.h"
#include "home/HomeScene.h"
#include "home/HomeSceneCache.h"
#include "home/HomeSceneShared.h"
#include "projects/PEProjectDatabase.h"
#include "projects/PEProjectManager.h"
#include "settings/Settings.h"
#include "support/SettingsFixtures.h"
#include "ui/PEButton.h"
#include "utils/PETimeUtils.h"

namespace uitest {
namespace {

namespace fs = std::filesystem;

// Noon of a fixed day on the application clock.
constexpr const char* kNow = "20250301-120000";
constexpr int kFirstWork = 30000001;

class HomeSceneCacheTest : public HomeFixture {
 protected:
  void SetUp() override {
    HomeFixture::SetUp();
    if (HasFatalFailure()) return;
    startCatalogue(halcytest::catalogueList("works", "SHARED"));
    setMockTime(kNow);
    removeSharedCache();
    user()->setSignedIn(true);
    user()->setAllowSharing(true);
    // Not a first visit, which would start the tutorial instead of the menu.
    user()->addHomeAccessCount(1);
    Settings::getInstance()->cacheDays = 14;
    Settings::getInstance()->cacheMbytes = 1024;
  }
  void TearDown() override {
    HomeSceneCache::setWorkerStarter(nullptr);
    HomeFixture::TearDown();
    // The shared store is closed once the users are gone; the next test
    // starts without it.
    removeSharedCache();
  }

  static AppDelegate* app() { return AppDelegate::getInstance(); }
  static std::string worksFolder() { return app()->getProjectsFolder("works"); }
  static std::string sharedStorePath() {
    return PEProjectDatabase::getPath(fs::path(worksFolder()).parent_path().string());
  }
  static void removeSharedCache() {
    platform::removeFile(worksFolder());
    platform::removeFile(sharedStorePath());
  }
  static PEProjectDatabase* shared() { return app()->getSharedProjectDatabase(); }
  static std::string folderOf(int id) { return app()->getProjectFolder(id, "works"); }

  // A cached work: its row dated `date` (a number of days before today when
  // at most 19,700,000, else the date itself) of that size, and its folder
  // with a project file.
  static void seedWork(int id, int date, int kbytes = 1) {
    PEProjectDatabase::Project project;
    project.id = id;
    project.name = "Work " + std::to_string(id);
    ASSERT_TRUE(shared()->insertProject(project));
    // Writing the size dates the row today: the date comes after it.
    ASSERT_TRUE(shared()->updateProjectKbytes(id, kbytes));
    ASSERT_TRUE(shared()->updateProjectDate(id, date));
    platform::createDirectories(folderOf(id));
    platform::writeFile(folderOf(id) + "/project.json", R"({"attributes":{}})");
  }
  static bool hasRow(int id) { return shared()->findProjectById(id).id == id; }
  static bool isCached(int id) { return hasRow(id) && fileExists(folderOf(id) + "/project.json"); }
  static bool isGone(int id) { return !hasRow(id) && !fs::exists(folderOf(id)); }
  static int countCached() { return shared()->countProjects(); }

  HomeScene* openHome() {
    director->replaceScene(HomeScene::createScene());
    frames(3);
    return dynamic_cast<HomeScene*>(running());
  }
  // The text the menu's loading dialog started with; "" without one.
  static std::string loadingText(HomeScene* home) {
    if (home->loadingDialogBox == nullptr || home->loadingDialogBox->messageLabel == nullptr) return "";
    return home->loadingDialogBox->messageLabel->getString();
  }
  // The shared works running with their list loaded: a load still posted
  // when the test ends would reach the service the test's end frees.
  bool sharedWorksOpen() {
    if (!frameUntil([] { return runningClass() == "HomeSceneShared"; })) return false;
    HomeProjectSelector* list = dynamic_cast<HomeSceneShared*>(running())->getSelector();
    return frameUntil([list] { return list->getLoadCount() > 0 && !list->isLoading(); }, 600);
  }

  // One visit through the tile's action: what the loading dialog said, and
  // whether the shared works opened.
  struct Visit {
    std::string dialog;
    bool opened = false;
  };
  Visit visit() {
    Visit result;
    HomeScene* home = openHome();
    if (home == nullptr) return result;
    home->openSharedWorks();
    result.dialog = loadingText(home);
    result.opened = sharedWorksOpen();
    return result;
  }
};

TEST_F(HomeSceneCacheTest, WorksOlderThanTheCacheDaysGoBehindLoading) {
  struct Case {
    const char* what;
    int cacheDays;
    int date;
    bool removed;
  };
  const Case cases[] = {
      {"15 days old", 14, 15, true},
      {"exactly 14 days old", 14, 14, false},
      {"a day before the cut-off date", 20191231, 20191230, true},
      {"on the cut-off date", 20191231, 20191231, false},
      {"dated today with no days kept", 0, 0, false},
      {"a day old with no days kept", 0, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settings::getInstance()->cacheDays = c.cacheDays;
    seedWork(kFirstWork, c.date);
    seedWork(kFirstWork + 1, 0);
    const Visit result = visit();
    EXPECT_TRUE(result.opened);
    EXPECT_EQ(result.dialog, c.removed ? "Loading" : "");
    EXPECT_EQ(isGone(kFirstWork), c.removed);
    EXPECT_EQ(isCached(kFirstWork), !c.removed);
    // A work of today stays in every case.
    EXPECT_TRUE(isCached(kFirstWork + 1));
    shared()->deleteProjectsInRange(HomeSceneCache::kFirstWorkId, HomeSceneCache::kLastWorkId);
    platform::removeFile(worksFolder());
  }
}

TEST_F(HomeSceneCacheTest, OneVisitRemovesAHundredOldWorksAndTheNextTheRest) {
  for (int i = 0; i < 150; ++i) seedWork(kFirstWork + i, 30);
  seedWork(kFirstWork + 150, 1);
  Visit first = visit();
  EXPECT_TRUE(first.opened);
  EXPECT_EQ(first.dialog, "Loading");
  EXPECT_EQ(countCached(), 51);
  Visit second = visit();
  EXPECT_TRUE(second.opened);
  EXPECT_EQ(second.dialog, "Loading");
  EXPECT_EQ(countCached(), 1);
  for (int i = 0; i < 150; ++i) ASSERT_TRUE(isGone(kFirstWork + i)) << i;
  EXPECT_TRUE(isCached(kFirstWork + 150));
  // Nothing old is left: the third visit opens at once.
  EXPECT_EQ(visit().dialog, "");
}

TEST_F(HomeSceneCacheTest, ACacheAboveItsSizeIsEmptiedFirst) {
  struct Case {
    const char* what;
    int cacheMbytes;
    int kbytes;
    bool emptied;
  };
  const Case cases[] = {
      {"exactly at the limit", 1024, 1024 * 1024, false},
      {"one kilobyte above it", 1024, 1024 * 1024 + 1, true},
      {"no megabytes allowed", 0, 1, true},
      {"nothing cached with no megabytes allowed", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settings::getInstance()->cacheMbytes = c.cacheMbytes;
    // Two works of today sharing the size, and a row of a server work in
    // the user's own store that the emptying takes too.
    seedWork(kFirstWork, 0, c.kbytes / 2);
    seedWork(kFirstWork + 1, 0, c.kbytes - c.kbytes / 2);
    PEProjectDatabase* own = app()->getProjectDatabase();
    PEProjectDatabase::Project downloaded;
    downloaded.id = kFirstWork + 2;
    ASSERT_TRUE(own->insertProject(downloaded));
    const Visit result = visit();
    EXPECT_TRUE(result.opened);
    EXPECT_EQ(result.dialog, c.emptied ? "Clearing cache" : "");
    EXPECT_EQ(countCached(), c.emptied ? 0 : 2);
    EXPECT_EQ(fs::exists(worksFolder()), !c.emptied);
    EXPECT_EQ(own->findProjectById(kFirstWork + 2).id != 0, !c.emptied);
    shared()->deleteProjectsInRange(HomeSceneCache::kFirstWorkId, HomeSceneCache::kLastWorkId);
    own->deleteProjectsInRange(HomeSceneCache::kFirstWorkId, HomeSceneCache::kLastWorkId);
    platform::removeFile(worksFolder());
  }
}

TEST_F(HomeSceneCacheTest, WithoutASharedStoreTheCacheIsEmptiedFirst) {
  // Folders of an installation whose store never came.
  platform::createDirectories(folderOf(kFirstWork));
  platform::writeFile(folderOf(kFirstWork) + "/project.json", "{}");
  ASSERT_FALSE(app()->hasSharedProjectDatabase());
  const Visit result = visit();
  EXPECT_TRUE(result.opened);
  EXPECT_EQ(result.dialog, "Clearing cache");
  EXPECT_FALSE(fs::exists(worksFolder()));
  // The emptying made the store; the next visit finds it and nothing to do.
  EXPECT_TRUE(app()->hasSharedProjectDatabase());
  EXPECT_EQ(visit().dialog, "");
}

TEST_F(HomeSceneCacheTest, AStoreWhoseFileWasDeletedUnderItDoesNotHoldTheClearingUp) {
  seedWork(kFirstWork, 0);
  // The application keeps its open store while the file goes.
  platform::removeFile(sharedStorePath());
  ASSERT_FALSE(app()->hasSharedProjectDatabase());
  const Visit result = visit();
  EXPECT_TRUE(result.opened);
  EXPECT_EQ(result.dialog, "Clearing cache");
  EXPECT_FALSE(fs::exists(worksFolder()));
}

TEST_F(HomeSceneCacheTest, TheTileOpensTheSharedWorksThroughTheClearing) {
  seedWork(kFirstWork, 20);
  HomeScene* home = openHome();
  ASSERT_NE(home, nullptr);
  PEButton* tile = home->getTile(HomeScene::SHARED_WORKS);
  ASSERT_TRUE(tile->isEnabled());
  tapNode(tile);
  ASSERT_TRUE(sharedWorksOpen());
  EXPECT_TRUE(isGone(kFirstWork));
}

TEST_F(HomeSceneCacheTest, TheMenuIsHeldUntilTheWorkersHandBackHasRun) {
  seedWork(kFirstWork, 20);
  std::function<void()> body;
  HomeSceneCache::setWorkerStarter([&body](std::function<void()> work) {
    body = std::move(work);
    return true;
  });
  HomeScene* home = openHome();
  ASSERT_NE(home, nullptr);
  const unsigned held = home->getReferenceCount();
  home->openSharedWorks();
  ASSERT_TRUE(body);
  EXPECT_EQ(home->getReferenceCount(), held + 1);
  // The child is elsewhere by the time the worker ends: the menu is still
  // there for the hand-back, which leaves the new scene in place.
  runScreen();
  ASSERT_EQ(runningClass(), "TestScreen");
  std::thread worker(std::move(body));
  worker.join();
  EXPECT_TRUE(isGone(kFirstWork));
  frames(3);
  EXPECT_EQ(runningClass(), "TestScreen");
}

TEST_F(HomeSceneCacheTest, WithoutAWorkerTheSharedWorksStillOpen) {
  seedWork(kFirstWork, 20);
  HomeSceneCache::setWorkerStarter([](std::function<void()>) { return false; });
  const Visit result = visit();
  EXPECT_TRUE(result.opened);
  // Nothing was cleared this time; the next visit tries again.
  EXPECT_TRUE(isCached(kFirstWork));
}

TEST_F(HomeSceneCacheTest, FoldersNamedByTheStoreNeverLeaveTheWorksFolder) {
  const fs::path works = worksFolder();
  const fs::path outside = fs::path(worksFolder()).parent_path() / "outside";
  platform::createDirectories(works.string());
  platform::createDirectories(outside.string());
  platform::writeFile((outside / "keep.txt").string(), "keep");
  fs::create_directory_symlink(outside, works / "link");
  struct Case {
    fs::path folder;
    bool inside;
  };
  const Case cases[] = {
      {works / "30" / "00" / "00" / "project30000001", true},
      {works / "project30000001", true},
      {works, false},
      {works / ".." / "outside", false},
      {works / "30" / ".." / ".." / "outside", false},
      {outside, false},
      // Through a link to a folder outside.
      {works / "link" / "project30000001", false},
      // The link itself is removed as a link.
      {works / "link", true},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder.string());
    EXPECT_EQ(HomeSceneCache::isInsideWorksFolder(works.string(), c.folder.string()), c.inside);
  }

  // Removing works whose folders point out of the cache: the rows go, the
  // files outside stay.
  seedWork(kFirstWork, 30);
  seedWork(kFirstWork + 1, 30);
  HomeSceneCache::removeWorks(shared(), works.string(),
                              {{kFirstWork, (works / "link" / "..").string()},
                               {kFirstWork + 1, (works / "link").string()},
                               {kFirstWork + 2, outside.string()}});
  EXPECT_FALSE(hasRow(kFirstWork));
  EXPECT_FALSE(hasRow(kFirstWork + 1));
  EXPECT_FALSE(fs::exists(works / "link"));
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
  platform::removeFile(outside.string());
}

}  // namespace
}  // namespace uitest
