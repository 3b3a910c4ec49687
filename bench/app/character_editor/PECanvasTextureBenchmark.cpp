// The painting editor's texture rebuild after every stroke step, at its
// largest: the 960 × 900 working picture of quality 3 made into a new
// texture and put on the canvas sprite. The device copies every upload into
// staging memory, the least a GPU driver does with it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "character_editor/PEImage.h"
#include "engine/2d/Sprite.h"
#include "engine/math/Rect.h"
#include "engine/renderer/Texture2D.h"
#include "support/StagingDevice.h"

namespace {

namespace be = engine::backend;

constexpr int kWidth = 960;
constexpr int kHeight = 900;

// A half-erased picture: opaque colour on the left, transparent on the right.
PEImage* workingPicture() {
  PEImage* image = PEImage::createBlank(kWidth, kHeight);
  unsigned char* p = image->getData();
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      unsigned char* px = p + (static_cast<size_t>(y) * kWidth + x) * 4;
      px[0] = static_cast<unsigned char>(x);
      px[1] = static_cast<unsigned char>(y);
      px[2] = 90;
      px[3] = x < kWidth / 2 ? 255 : 0;
    }
  }
  return image;
}

void BM_CanvasTextureRebuildQuality3(benchmark::State& state) {
  auto* device = new halcytest::StagingDevice();
  device->log.recording = false;
  be::Device::setInstance(device);
  PEImage* picture = workingPicture();
  engine::Texture2D* first = picture->newTexture();
  engine::Sprite* canvas = engine::Sprite::createWithTexture(first);
  canvas->retain();
  first->release();
  for (auto _ : state) {
    engine::Texture2D* texture = picture->newTexture();
    canvas->setTexture(texture);
    canvas->setTextureRect(engine::Rect(0, 0, kWidth, kHeight));
    texture->release();
    benchmark::DoNotOptimize(canvas->getTexture());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(picture->getDataLen()));
  canvas->release();
  picture->release();
  be::Device::destroyInstance();
}
BENCHMARK(BM_CanvasTextureRebuildQuality3)->Unit(benchmark::kMicrosecond);

}  // namespace
