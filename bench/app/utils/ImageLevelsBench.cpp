// Levelling a camera photo runs on the main thread between two frames, so its
// cost at the camera's size matters; one pass builds the histogram and one
// rewrites the pixels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "utils/PEEan13.h"
#include "utils/PEImageLevels.h"

namespace {

void BM_AutoLevelPhoto(benchmark::State& state) {
  const int width = 1280;
  const int height = 720;
  std::vector<uint8_t> photo(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < photo.size(); ++i) photo[i] = static_cast<uint8_t>((i * 7 + i / 4096) % 120);
  std::vector<uint8_t> pixels;
  for (auto _ : state) {
    state.PauseTiming();
    pixels = photo;
    state.ResumeTiming();
    autoLevelImage(pixels.data(), width, height);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(BM_AutoLevelPhoto)->Unit(benchmark::kMillisecond);

void BM_EncodeEan13(benchmark::State& state) {
  std::vector<uint8_t> row(static_cast<size_t>(getEan13ModuleCount()));
  for (auto _ : state) benchmark::DoNotOptimize(encodeEan13("400638133393", row.data()));
}
BENCHMARK(BM_EncodeEan13);

}  // namespace
