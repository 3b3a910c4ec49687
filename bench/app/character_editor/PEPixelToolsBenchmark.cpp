// The painting tools at their largest: eraser and magic eraser strokes at
// radius 320 (zoom 0.1) on the largest picture the editor holds, 960 × 900 at
// quality 3, and the edge clean-up that follows every stroke step.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "character_editor/PEPixelTools.h"

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 900;
constexpr int kRadius = 320;

// An opaque picture of one colour, so the magic eraser's region fills its disc.
std::vector<uint8_t> opaque() {
  std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = 180;
    pixels[i + 1] = 90;
    pixels[i + 2] = 40;
    pixels[i + 3] = 255;
  }
  return pixels;
}

void BM_EraserRadius320(benchmark::State& state) {
  std::vector<uint8_t> working = opaque();
  const PEPixelTools::Canvas canvas{working.data(), working.data(), kWidth, kHeight};
  for (auto _ : state) {
    PEPixelTools::erase(canvas, kWidth / 2, kHeight / 2, kRadius);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_EraserRadius320)->Unit(benchmark::kMillisecond);

// Erased pixels whose reference colour matches are passed through again, so
// every iteration visits the whole disc.
void BM_MagicEraserRadius320(benchmark::State& state) {
  const std::vector<uint8_t> reference = opaque();
  std::vector<uint8_t> working = reference;
  const PEPixelTools::Canvas canvas{working.data(), reference.data(), kWidth, kHeight};
  for (auto _ : state) {
    PEPixelTools::magicErase(canvas, kWidth / 2, kHeight / 2, kRadius, 180, 90, 40);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MagicEraserRadius320)->Unit(benchmark::kMillisecond);

// A figure that keeps its edges, with the box recomputed each time, as after
// every eraser move.
void BM_EdgeCleanUpRound(benchmark::State& state) {
  std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
  for (int y = 150; y < 750; ++y) {
    for (int x = 180; x < 780; ++x) pixels[(static_cast<size_t>(y) * kWidth + x) * 4 + 3] = 255;
  }
  for (auto _ : state) {
    const PEPixelTools::Box box = PEPixelTools::boundingBox(pixels.data(), kWidth, kHeight);
    benchmark::DoNotOptimize(PEPixelTools::cleanEdges(pixels.data(), kWidth, kHeight, box));
  }
}
BENCHMARK(BM_EdgeCleanUpRound)->Unit(benchmark::kMillisecond);

// A speck at the top edge put back each time, so the clean-up repeats until it
// has gone.
void BM_EdgeCleanUpRemovesASpeck(benchmark::State& state) {
  std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
  for (int y = 150; y < 750; ++y) {
    for (int x = 180; x < 780; ++x) pixels[(static_cast<size_t>(y) * kWidth + x) * 4 + 3] = 255;
  }
  for (auto _ : state) {
    for (int y = 140; y < 145; ++y) {
      for (int x = 400; x < 405; ++x) pixels[(static_cast<size_t>(y) * kWidth + x) * 4 + 3] = 255;
    }
    benchmark::DoNotOptimize(PEPixelTools::cleanEdgesFully(pixels.data(), kWidth, kHeight));
  }
}
BENCHMARK(BM_EdgeCleanUpRemovesASpeck)->Unit(benchmark::kMillisecond);

}  // namespace
