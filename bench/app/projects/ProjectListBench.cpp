// Showing a list and rebuilding its rows: a list file of 2,000 entries read
// into project handles, and the same file synced into an empty store. Beside
// them, the measures the own-works list takes before a project may be shared,
// on a project of 2,000 scripts.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/PoolManager.h"
#include "platform/Platform.h"
#include "projects/PEProjectDatabase.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "settings/Settings.h"
#include "BenchUser.h"
#include "shell/AppDelegate.h"

namespace {

constexpr int kEntries = 2000;

// A user of its own in a scratch folder, with a list file of kEntries own
// projects and their folders.
PEProjectManager* listOfTwoThousand() {
  static PEProjectManager* manager = [] {
    AppDelegate* app = halcybench::benchUser();
    std::string list = R"({"projects":[)";
    for (int i = 0; i < kEntries; ++i) {
      const int id = 20000001 + i;
      platform::createDirectories(app->getProjectFolder(id, "projects"));
      if (i > 0) list += ",";
      list += R"({"id":")" + std::to_string(id) + R"(","name":{"en":"Project )" + std::to_string(i) +
              R"(","ja":"作品"},"star":"2","originalProjectId":"10000301","lock":"0","review_status":"1"})";
    }
    list += "]}";
    platform::writeFile(app->getSelectorJsonPath("projects"), list);
    return app->getProjectManager();
  }();
  return manager;
}

void BM_ReadListIntoHandles(benchmark::State& state) {
  PEProjectManager* manager = listOfTwoThousand();
  size_t read = 0;
  for (auto _ : state) {
    manager->getProjects(
        [&](PEProjectManager::Result, const std::vector<PEProjectRef*>& projects) { read = projects.size(); },
        true);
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

constexpr int kScripts = 2000;
constexpr int kMeasuredId = 20000001;

// A project of kScripts event scripts over 20 characters, each script an
// event and four blocks, one of them a loop holding two more; every tenth
// script differs from the original the project was copied from.
std::string projectOfTwoThousandScripts(bool original) {
  std::string json =
      R"({"attributes":{"title":"Bench"},"background":{"attributes":{},"programs":[]},"characters":[)";
  for (int character = 0; character < 20; ++character) {
    if (character > 0) json += ",";
    json += R"({"attributes":{},"programs":[)";
    for (int i = 0; i < kScripts / 20; ++i) {
      const int script = character * (kScripts / 20) + i;
      const std::string steps = std::to_string(original || script % 10 != 0 ? script : script + 1);
      if (i > 0) json += ",";
      json +=
          R"({"attributes":{},"program":[{"call":"~onStart","children":[]},{"call":"@move","args":[")" +
          steps +
          R"("]},{"call":"@repeat","args":["3"],"children":[{"call":"@turn","args":["15"]},)"
          R"({"call":"@say","args":["hi"]}]},{"call":"@playSound","args":["1"]},{"call":"@sleep","args":["1"]}]})";
    }
    json += "]}";
  }
  return json + "]}";
}

PEProjectRef* measuredProject() {
  static PEProjectRef* project = [] {
    PEProjectManager* manager = listOfTwoThousand();
    (void)manager;
    AppDelegate* app = AppDelegate::getInstance();
    const std::string folder = app->getProjectFolder(kMeasuredId, "projects");
    platform::writeFile(folder + "/project.json", projectOfTwoThousandScripts(false));
    platform::writeFile(folder + "/project_original.json", projectOfTwoThousandScripts(true));
    PEProjectRef* handle = PEProjectRef::create(kMeasuredId, "Bench");
    handle->retain();
    handle->originalProjectId = 10000301;
    return handle;
  }();
  return project;
}

void BM_CountProgramBlocks(benchmark::State& state) {
  PEProjectManager* manager = listOfTwoThousand();
  measuredProject();
  int blocks = 0;
  for (auto _ : state) blocks = manager->countProgramBlocks(kMeasuredId);
  if (blocks != kScripts * 5) state.SkipWithError("the count missed blocks");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kScripts);
}
BENCHMARK(BM_CountProgramBlocks)->Unit(benchmark::kMillisecond);

void BM_ChangeFromOriginal(benchmark::State& state) {
  PEProjectManager* manager = listOfTwoThousand();
  PEProjectRef* project = measuredProject();
  double change = 0.0;
  for (auto _ : state) change = manager->getChangeFromOriginal(project);
  if (change < 0.099 || change > 0.101) state.SkipWithError("one script in ten changed should measure 0.1");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kScripts * 2);
}
BENCHMARK(BM_ChangeFromOriginal)->Unit(benchmark::kMillisecond);

}  // namespace
