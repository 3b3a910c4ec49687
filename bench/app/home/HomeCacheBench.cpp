// Keeping the works cache within its limits before the shared works open: one
// visit's partial clearing of 100 old works, and the full clearing of 1,000
// cached works, each work a folder with a project file, a thumbnail and a
// costume as downloads bring them, and a row in the shared store.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/ScratchFolder.h"
#include "home/HomeSceneCache.h"
#include "platform/Platform.h"
#include "projects/PEProjectDatabase.h"
#include "shell/AppDelegate.h"
#include "support/SettingsFixtures.h"

namespace {

constexpr int kFirstWork = 30000001;
constexpr int kOldWorks = 100;
constexpr int kCachedWorks = 1000;

// The data root of the run in a scratch folder removed when the run ends, and
// a user to own the project store the full clearing also empties.
AppDelegate* cacheBenchApp() {
  static AppDelegate* app = [] {
    const std::string home = halcybench::makeScratchFolder("cache");
    ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
    platform::initPlatform();
    halcytest::writeLockedConfiguration("contents.json",
                                        halcytest::catalogue({halcytest::catalogueList("works", "SHARED")}));
    halcytest::restartSettings();
    AppDelegate* delegate = AppDelegate::getInstance();
    delegate->setCurrentUser("bench");
    return delegate;
  }();
  return app;
}

void writeBytes(const std::string& path, size_t size) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << std::string(size, 'x');
}

// `count` works dated `daysAgo` days before today: rows in one transaction,
// folders with their files.
void seedWorks(AppDelegate* app, int count, int daysAgo) {
  PEProjectDatabase* shared = app->getSharedProjectDatabase();
  shared->beginTransaction("seedWorks");
  for (int i = 0; i < count; ++i) {
    PEProjectDatabase::Project project;
    project.id = kFirstWork + i;
    shared->insertProject(project);
    // Writing the size dates the row today: the date comes after it.
    shared->updateProjectKbytes(project.id, 14);
    shared->updateProjectDate(project.id, daysAgo);
    const std::string folder = app->getProjectFolder(project.id, "works");
    writeBytes(folder + "/project.json", 1024);
    writeBytes(folder + "/thumbnail.png", 8 * 1024);
    writeBytes(folder + "/characters/1/image.png", 4 * 1024);
  }
  shared->endTransaction("seedWorks", true);
}

void BM_ClearHundredOldWorks(benchmark::State& state) {
  AppDelegate* app = cacheBenchApp();
  PEProjectDatabase* shared = app->getSharedProjectDatabase();
  const std::string worksFolder = app->getProjectsFolder("works");
  for (auto _ : state) {
    state.PauseTiming();
    seedWorks(app, kOldWorks, 30);
    state.ResumeTiming();
    const std::vector<HomeSceneCache::Work> works = HomeSceneCache::findOldWorks(shared, 14);
    HomeSceneCache::removeWorks(shared, worksFolder, works);
    benchmark::DoNotOptimize(works.size());
  }
  state.SetItemsProcessed(state.iterations() * kOldWorks);
}
BENCHMARK(BM_ClearHundredOldWorks)->Unit(benchmark::kMillisecond);

void BM_ClearThousandCachedWorks(benchmark::State& state) {
  AppDelegate* app = cacheBenchApp();
  for (auto _ : state) {
    state.PauseTiming();
    seedWorks(app, kCachedWorks, 0);
    state.ResumeTiming();
    app->deleteOnlineProjectCache();
  }
  state.SetItemsProcessed(state.iterations() * kCachedWorks);
}
BENCHMARK(BM_ClearThousandCachedWorks)->Unit(benchmark::kMillisecond);

}  // namespace
