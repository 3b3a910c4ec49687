// The quests grid rebuilt in place, as after a "Restore": 300 quests, each
// waiting for three others, whose locks are read from a store seeded with
// stars for every quest. "locked" counts the cards a student finds locked.
#include <benchmark/benchmark.h>

#include <string>

#include "../projects/BenchUser.h"
#include "HomeBenchSetup.h"
#include "engine/2d/Layer.h"
#include "home/HomeSelectorQuest.h"
#include "online/PEUser.h"
#include "projects/PEProjectDatabase.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "ui/PEButton.h"

namespace {

constexpr int kQuests = 300;
constexpr int kDependencies = 3;

std::string questName(int index) { return "quest" + std::to_string(index); }

// Quest i needs (i + k) % 3 stars of each of the three quests before it
// (wrapping round); every fifth quest's project holds no stars, the others'
// two: a mix of open quests, whose every dependency is read, and locked ones.
void seedQuests() {
  static const bool done = [] {
    std::string lists = halcytest::catalogueList("projects", "MINE");
    for (int i = 0; i < kQuests; ++i) {
      std::string dependencies;
      for (int k = 1; k <= kDependencies; ++k) {
        dependencies += std::string(k > 1 ? "," : "") + R"({"name":")" +
                        questName((i + kQuests - k) % kQuests) + R"(","stars":")" +
                        std::to_string((i + k) % 3) + R"("})";
      }
      lists += R"(,{"name":")" + questName(i) + R"(","type":"QUEST","title":{"en":"Quest )" +
               std::to_string(i + 1) + R"("},"stars":"3","unzip":[],"dependencies":[)" + dependencies + "]}";
    }
    halcytest::writeLockedConfiguration("contents.json", "[" + lists + "]");
    halcytest::restartSettings();
    AppDelegate* app = halcybench::benchUser();
    app->getCurrentUser()->forceRole(PEUser::RoleStudent);
    PEProjectDatabase* store = app->getProjectDatabase();
    for (int i = 0; i < kQuests; ++i) {
      store->insertSelector(questName(i));
      PEProjectDatabase::Project project;
      project.id = 1000 + i;
      project.name = questName(i);
      project.selector_id = store->findSelectorIdByName(questName(i));
      project.star = i % 5 == 0 ? 0 : 2;
      store->insertProject(project);
    }
    return true;
  }();
  (void)done;
}

void BM_HomeSelectorQuestLoad300QuestsWithThreeDependencies(benchmark::State& state) {
  halcybench::prepareHomeBench();
  halcybench::benchUser();
  seedQuests();
  engine::Layer* parent = engine::Layer::create();
  parent->retain();
  HomeSelectorQuest* grid = HomeSelectorQuest::create(parent, parent, engine::Size(600, 431), QUEST, "");
  if (grid == nullptr || grid->getQuests().size() != kQuests) {
    state.SkipWithError("the quests grid could not be made");
    parent->release();
    return;
  }
  halcybench::drainPool();
  for (auto _ : state) {
    grid->load();
    state.PauseTiming();
    halcybench::drainPool();
    state.ResumeTiming();
  }
  int locked = 0;
  for (PEButton* card : grid->getItems()) locked += card->isEnabled() ? 0 : 1;
  state.counters["cards"] = static_cast<double>(grid->getItems().size());
  state.counters["locked"] = locked;
  state.SetItemsProcessed(state.iterations() * kQuests);
  parent->release();
  halcybench::drainPool();
}
BENCHMARK(BM_HomeSelectorQuestLoad300QuestsWithThreeDependencies)->Unit(benchmark::kMillisecond);

}  // namespace
