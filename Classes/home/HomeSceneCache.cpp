// Clearing the works cache before the shared works open: the home menu's side
// (the loading dialog, the worker's start and the hand-back) and the workers'
// bodies.
#include "home/HomeSceneCache.h"

#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "home/HomeScene.h"
#include "home/HomeSceneShared.h"
#include "platform/Platform.h"
#include "projects/PEProjectDatabase.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "utils/PEPathUtils.h"
#include "utils/PEWorkerCount.h"

namespace {

HomeSceneCache::WorkerStarter& workerStarter() {
  static HomeSceneCache::WorkerStarter starter;
  return starter;
}

}  // namespace

// ---- The workers ----

void HomeSceneCache::setWorkerStarter(WorkerStarter starter) { workerStarter() = std::move(starter); }

bool HomeSceneCache::startWorker(std::function<void()> body) {
  if (workerStarter()) return workerStarter()(std::move(body));
  try {
    std::thread(std::move(body)).detach();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

std::vector<HomeSceneCache::Work> HomeSceneCache::findOldWorks(PEProjectDatabase* shared, int cacheDays) {
  std::vector<Work> works;
  if (shared == nullptr) return works;
  AppDelegate* app = AppDelegate::getInstance();
  // The store turns a day count into the cut-off date on the application
  // clock and takes a larger value as the date itself.
  for (const PEProjectDatabase::Project& project : shared->getProjectsOlderThan(cacheDays, kOldWorksPerVisit)) {
    works.push_back({project.id, app->getProjectFolder(project.id, kSelectorWorks)});
  }
  return works;
}

bool HomeSceneCache::isOverSize(PEProjectDatabase* shared, int cacheMbytes) {
  if (shared == nullptr) return false;
  const int64_t kbytes = shared->countKbytesInRange(kFirstWorkId, kLastWorkId);
  return kbytes > static_cast<int64_t>(cacheMbytes) * 1024;
}

bool HomeSceneCache::isInsideWorksFolder(const std::string& worksFolder, const std::string& folder) {
  namespace fs = std::filesystem;
  if (worksFolder.empty() || folder.empty()) return false;
  const fs::path path(folder);
  const fs::path name = path.filename();
  if (name.empty() || name == "." || name == "..") return false;
  std::error_code error;
  const fs::path root = fs::weakly_canonical(fs::absolute(worksFolder), error);
  if (error) return false;
  const fs::path parent = fs::weakly_canonical(fs::absolute(path).parent_path(), error);
  if (error) return false;
  const fs::path resolved = parent / name;
  return resolved != root && isPathInside(root, resolved);
}

void HomeSceneCache::removeWorks(PEProjectDatabase* shared, const std::string& worksFolder,
                                 const std::vector<Work>& works) {
  // Every folder goes before its row. The folders' names come from rows of
  // the store: anything that would reach outside the works folder is left
  // alone, while the row goes.
  for (const Work& work : works) {
    if (isInsideWorksFolder(worksFolder, work.folder)) platform::removeFile(work.folder);
  }
  if (shared == nullptr || works.empty()) return;
  // One transaction instead of one commit, and one wait for the disk, a row.
  shared->beginTransaction("removeWorks");
  for (const Work& work : works) shared->deleteProject(work.id);
  shared->endTransaction("removeWorks", true);
}

// ---- The home menu's side ----

void HomeScene::openSharedWorks() {
  AppDelegate* app = AppDelegate::getInstance();
  if (!app->hasSharedProjectDatabase()) {
    clearAllCacheAndOpenSharedWorks();
    return;
  }
  if (clearOldCacheAndOpenSharedWorks()) return;
  if (HomeSceneCache::isOverSize(app->getSharedProjectDatabase(), Settings::getInstance()->cacheMbytes)) {
    clearAllCacheAndOpenSharedWorks();
    return;
  }
  openSharedWorksScene();
}

bool HomeScene::clearOldCacheAndOpenSharedWorks() {
  AppDelegate* app = AppDelegate::getInstance();
  PEProjectDatabase* shared = app->getSharedProjectDatabase();
  std::vector<HomeSceneCache::Work> works = HomeSceneCache::findOldWorks(shared, Settings::getInstance()->cacheDays);
  if (works.empty()) return false;
  beginLoadingDialog(tr("Loading"));
  startCacheWorker([shared, folder = app->getProjectsFolder(kSelectorWorks), works = std::move(works)] {
    HomeSceneCache::removeWorks(shared, folder, works);
  });
  return true;
}

void HomeScene::clearAllCacheAndOpenSharedWorks() {
  beginLoadingDialog(tr("Clearing cache"));
  AppDelegate* app = AppDelegate::getInstance();
  startCacheWorker([app] { app->deleteOnlineProjectCache(); });
}

void HomeScene::startCacheWorker(std::function<void()> clearing) {
  // The menu is held until the hand-back has run, even if it was replaced
  // meanwhile.
  retain();
  // Counted as a worker: it reaches stores the application frees at its end.
  const bool started =
      HomeSceneCache::startWorker([this, clearing = std::move(clearing), ticket = PEWorkerCount::enter()] {
        clearing();
        platform::onBackgroundThreadEnd();
        engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([this] {
          // A menu that another scene replaced meanwhile (a parental-control
          // rebuild) leaves that scene in place.
          if (PEBaseScene::getRunningBaseScene() == this) openSharedWorksScene();
          release();
        });
      });
  if (started) return;
  // Without a worker nothing is cleared this time; the shared works still
  // open, and the next visit tries again.
  openSharedWorksScene();
  release();
}

void HomeScene::openSharedWorksScene() { engine::Director::getInstance()->replaceScene(HomeSceneShared::createScene()); }
