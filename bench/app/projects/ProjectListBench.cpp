// Showing a list and rebuilding its rows: a list file of 2,000 entries read
// into project handles, and the same file synced into an empty store.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/PoolManager.h"
#include "platform/Platform.h"
#include "projects/PEProjectDatabase.h"
#include "projects/PEProjectManager.h"
#include "support/SettingsFixtures.h"
#include "projects/PEProjectRef.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"

namespace {

constexpr int kEntries = 2000;

// A user of its own in a scratch folder, with a list file of kEntries own
// projects and their folders.
PEProjectManager* listOfTwoThousand() {
  static PEProjectManager* manager = [] {
    char folder[] = "/tmp/halcy-bench-projects-XXXXXX";
    static const std::string home = ::mkdtemp(folder) != nullptr ? folder : "/tmp/halcy-bench-projects";
    // The scratch folder goes when the run ends.
    std::atexit([] { std::filesystem::remove_all(home); });
    ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
    platform::initPlatform();
    halcytest::writeLockedConfiguration("contents.json",
                                        halcytest::catalogue({halcytest::catalogueList("projects", "MINE")}));
    halcytest::restartSettings();
    AppDelegate* app = AppDelegate::getInstance();
    app->setCurrentUserName("bench");
    std::string list = R"({"projects":[)";
    for (int i = 0; i < kEntries; ++i) {
      const int id = 20000001 + i;
      platform::createDirectories(app->getProjectDirPath(id, "projects"));
      if (i > 0) list += ",";
      list += R"({"id":")" + std::to_string(id) + R"(","name":{"en":"Project )" + std::to_string(i) +
              R"(","ja":"作品"},"star":"2","originalProjectId":"10000301","lock":"0","review_status":"1"})";
    }
    list += "]}";
    platform::writeFile(app->getProjectsJsonPath("projects"), list);
    return app->getProjectManager();
  }();
  return manager;
}

void BM_ReadListIntoHandles(benchmark::State& state) {
  PEProjectManager* manager = listOfTwoThousand();
  size_t read = 0;
  for (auto _ : state) {
    manager->getProjects([&](PEProjectManager::Result, const std::vector<PEProjectRef*>& projects) {
      read = projects.size();
    }, true);
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
  }
  if (read != kEntries) state.SkipWithError("the list did not read whole");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kEntries);
}
BENCHMARK(BM_ReadListIntoHandles)->Unit(benchmark::kMillisecond);

void BM_SyncIntoEmptyStore(benchmark::State& state) {
  PEProjectManager* manager = listOfTwoThousand();
  PEProjectDatabase* store = manager->getDatabase();
  for (auto _ : state) {
    state.PauseTiming();
    store->clear();
    state.ResumeTiming();
    store->sync(std::vector<std::string>{"projects"});
  }
  if (store->countProjects() != kEntries) state.SkipWithError("the sync did not store every row");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kEntries);
}
BENCHMARK(BM_SyncIntoEmptyStore)->Unit(benchmark::kMillisecond);

}  // namespace
