// The own works tab cutting its page out of a loaded list of 10,000 own
// projects, as every load, search, sort change and page step does: the
// search by title, the sort of the argument's type (0 none, 1 by date, 2 by
// name) and the page of 100. One in ten projects was shared and is tracked.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "../projects/BenchUser.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"
#include "selectors/HomeProjectSelectorMine.h"

namespace {

constexpr int kProjects = 10000;
constexpr int kPerPage = 100;

// Own projects in the order a list file holds them (not by id), with names
// that share their beginnings as children's titles do.
const std::vector<PEProjectRef*>& ownProjects() {
  static const std::vector<PEProjectRef*> projects = [] {
    halcybench::benchUser();
    const std::string language = AppDelegate::getInstance()->getLanguageCode();
    std::vector<PEProjectRef*> made;
    uint32_t seed = 7;
    for (int i = 0; i < kProjects; ++i) {
      seed = seed * 1664525u + 1013904223u;
      const int id = 20000001 + static_cast<int>(seed % 9000000);
      const std::string name = (i % 3 == 0 ? "Rocket " : i % 3 == 1 ? "rocket game " : "My game ") +
                               std::to_string(seed % 100000);
      PEProjectRef* project = PEProjectRef::createOwned(id, name, language);
      if (i % 10 == 0) project->sharedProjectId = 30000001 + i;
      made.push_back(project);
    }
    return made;
  }();
  return projects;
}

void runPage(benchmark::State& state, const std::string& filter) {
  const std::vector<PEProjectRef*>& projects = ownProjects();
  PEProjectManager* manager = AppDelegate::getInstance()->getProjectManager();
  manager->setSelector(HomeProjectSelectorMine::kSelectorName);
  manager->setSearchTitle(filter);
  manager->setSortBy(static_cast<int>(state.range(0)));
  size_t shown = 0;
  for (auto _ : state) {
    // The second page: the cut runs past the first.
    manager->setCurrentPage(2);
    std::map<int, PEProjectRef*> tracked;
    const std::vector<PEProjectRef*> page = HomeProjectSelectorMine::selectPage(
        projects, HomeProjectSelectorMine::kOwnWorksMode, manager, kPerPage, tracked);
    shown = page.size();
    benchmark::DoNotOptimize(page.data());
    for (const auto& [id, project] : tracked) project->release();
  }
  state.counters["shown"] = static_cast<double>(shown);
  state.SetItemsProcessed(state.iterations() * kProjects);
}

void BM_OwnWorksPageOf10000(benchmark::State& state) { runPage(state, ""); }
void BM_OwnWorksPageOf10000SearchedByTitle(benchmark::State& state) { runPage(state, "rocket"); }

BENCHMARK(BM_OwnWorksPageOf10000)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OwnWorksPageOf10000SearchedByTitle)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
