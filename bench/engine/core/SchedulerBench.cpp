// Cost of one scheduler update with many timers and per-frame callbacks.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/Scheduler.h"

namespace {

// One timer per target, as nodes schedule them; a 60 Hz frame fires every
// timer of interval 0 and a few of the 0.1 s ones.
void BM_SchedulerUpdateTimers(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<char> targets(static_cast<size_t>(count));
  auto* scheduler = new engine::Scheduler();
  int fired = 0;
  for (int i = 0; i < count; ++i) {
    scheduler->schedule([&fired](float) { ++fired; }, &targets[static_cast<size_t>(i)],
                        i % 2 == 0 ? 0.0f : 0.1f, false, "tick");
  }
  for (auto _ : state) {
    scheduler->update(1.0f / 60);
    benchmark::DoNotOptimize(fired);
  }
  state.SetItemsProcessed(state.iterations() * count);
  scheduler->release();
}
BENCHMARK(BM_SchedulerUpdateTimers)->Arg(10000);

// Per-frame callbacks spread over the three priority lists.
void BM_SchedulerUpdatePerFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<char> targets(static_cast<size_t>(count));
  auto* scheduler = new engine::Scheduler();
  float total = 0.0f;
  for (int i = 0; i < count; ++i) {
    scheduler->schedulePerFrame([&total](float dt) { total += dt; }, &targets[static_cast<size_t>(i)],
                                i % 3 - 1, false);
  }
  for (auto _ : state) {
    scheduler->update(1.0f / 60);
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * count);
  scheduler->release();
}
BENCHMARK(BM_SchedulerUpdatePerFrame)->Arg(10000);

// Both at once: 10,000 timers and 10,000 per-frame callbacks on the same targets.
void BM_SchedulerUpdateMixed(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<char> targets(static_cast<size_t>(count));
  auto* scheduler = new engine::Scheduler();
  int calls = 0;
  for (int i = 0; i < count; ++i) {
    void* target = &targets[static_cast<size_t>(i)];
    scheduler->schedulePerFrame([&calls](float) { ++calls; }, target, 0, false);
    scheduler->schedule([&calls](float) { ++calls; }, target, 0.05f, false, "tick");
  }
  for (auto _ : state) {
    scheduler->update(1.0f / 60);
    benchmark::DoNotOptimize(calls);
  }
  state.SetItemsProcessed(state.iterations() * count * 2);
  scheduler->release();
}
BENCHMARK(BM_SchedulerUpdateMixed)->Arg(10000);

// Posting from the main thread and running the posts in the next update.
void BM_SchedulerPostedFunctions(benchmark::State& state) {
  auto* scheduler = new engine::Scheduler();
  int ran = 0;
  for (auto _ : state) {
    for (int i = 0; i < 30; ++i) scheduler->performFunctionInEngineThread([&ran] { ++ran; });
    scheduler->update(1.0f / 60);
  }
  benchmark::DoNotOptimize(ran);
  state.SetItemsProcessed(state.iterations() * 30);
  scheduler->release();
}
BENCHMARK(BM_SchedulerPostedFunctions);

}  // namespace
