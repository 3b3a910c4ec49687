// Rendering notes into the synthesizer's cache: misses of a half-second and a
// thirty-second piano note (the file is removed before every round), and a
// hit, which finds the file and only hands it on to be preloaded.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/support/ScratchFolder.h"
#include "sound/PESynthesizer.h"

namespace {

// The synthesizer reads the bundle's samples and writes under the data root:
// both point into this run's own folders.
void prepare() {
  static const bool prepared = [] {
    const std::string home = halcybench::makeScratchFolder("sound");
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    ::setenv("HALCY_RESOURCES", HALCY_SOURCE_DIR "/Resources", 0);
    PESynthesizer::clearCache();
    return true;
  }();
  (void)prepared;
}

void renderMiss(benchmark::State& state, float seconds) {
  prepare();
  const std::string path = PESynthesizer::getNotePath("01-piano", false, 64, seconds);
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(path);
    state.ResumeTiming();
    benchmark::DoNotOptimize(PESynthesizer::renderNote("01-piano", 64, seconds));
  }
}

void BM_RenderNoteMissHalfSecond(benchmark::State& state) { renderMiss(state, 0.5f); }
BENCHMARK(BM_RenderNoteMissHalfSecond)->Unit(benchmark::kMillisecond);

void BM_RenderNoteMissThirtySeconds(benchmark::State& state) { renderMiss(state, 30.0f); }
BENCHMARK(BM_RenderNoteMissThirtySeconds)->Unit(benchmark::kMillisecond);

void BM_RenderNoteHit(benchmark::State& state) {
  prepare();
  PESynthesizer::renderNote("01-piano", 64, 0.5f);
  for (auto _ : state) benchmark::DoNotOptimize(PESynthesizer::renderNote("01-piano", 64, 0.5f));
}
BENCHMARK(BM_RenderNoteHit)->Unit(benchmark::kMicrosecond);

}  // namespace
