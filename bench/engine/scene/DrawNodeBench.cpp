// The stage's pen: a DrawNode that a long-running program keeps appending
// thick segments to. Measures appending 100,000 segments (arrays and GPU
// buffers growing on the way) and one frame of a node holding them, on the
// recording device with its log off, so buffer uploads are plain copies.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/2d/DrawNode.h"
#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Renderer.h"
#include "support/RecordingDevice.h"

namespace {

constexpr int kSegments = 100000;

class PenFixture {
 public:
  PenFixture() {
    device->log.recording = false;
    director = engine::Director::getInstance();
    auto* view = new engine::GLView();
    view->setFrameSize(1280.0f, 800.0f);
    director->setOpenGLView(view);
    view->release();
  }
  ~PenFixture() {
    director->end();
    director->mainLoop();
    engine::PoolManager::destroyInstance();
  }

  // A zig-zag walk across the window, as a turtle drawing a spiral would leave.
  static void drawSegments(engine::DrawNode* pen, int count) {
    engine::Vec2 from{640, 400};
    for (int i = 0; i < count; ++i) {
      const float angle = static_cast<float>(i) * 0.1f;
      const engine::Vec2 to{640 + std::cos(angle) * static_cast<float>(i % 400),
                            400 + std::sin(angle) * static_cast<float>(i % 400)};
      pen->drawSegment(from, to, 1.5f, engine::Color4F(0.2f, 0.4f, 0.8f, 1.0f));
      from = to;
    }
  }

  halcytest::ScopedRecordingDevice device;
  engine::Director* director = nullptr;
};

void BM_DrawNodeAppend100kSegments(benchmark::State& state) {
  PenFixture fixture;
  for (auto _ : state) {
    engine::DrawNode* pen = engine::DrawNode::create();
    pen->retain();
    PenFixture::drawSegments(pen, kSegments);
    benchmark::DoNotOptimize(pen->getTriangles().count);
    pen->release();
  }
  state.SetItemsProcessed(state.iterations() * kSegments);
}
BENCHMARK(BM_DrawNodeAppend100kSegments)->Unit(benchmark::kMillisecond);

// Appending one segment to a pen that already holds 100,000.
void BM_DrawNodeAppendOneToFullPen(benchmark::State& state) {
  PenFixture fixture;
  engine::DrawNode* pen = engine::DrawNode::create();
  pen->retain();
  PenFixture::drawSegments(pen, kSegments);
  engine::Vec2 from{0, 0};
  for (auto _ : state) {
    // Appending costs the same at any count; clearing before the array would
    // grow keeps memory bounded however long the benchmark runs.
    if (pen->getTriangles().count + 18 > pen->getTriangles().capacity) pen->clear();
    pen->drawSegment(from, {from.x + 3, from.y + 1}, 1.5f, engine::Color4F(1, 0, 0, 1));
    from.x = std::fmod(from.x + 3, 1280.0f);
  }
  pen->release();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawNodeAppendOneToFullPen)->Unit(benchmark::kNanosecond);

// One frame of a pen holding 100,000 segments: one command, whatever the count.
void BM_DrawNodeFrameOf100kSegments(benchmark::State& state) {
  PenFixture fixture;
  engine::DrawNode* pen = engine::DrawNode::create();
  pen->retain();
  PenFixture::drawSegments(pen, kSegments);
  engine::Renderer* renderer = fixture.director->getRenderer();
  for (auto _ : state) {
    renderer->beginFrame();
    pen->visit(renderer, engine::Mat4::IDENTITY, 0);
    renderer->render();
    renderer->endFrame();
  }
  pen->release();
}
BENCHMARK(BM_DrawNodeFrameOf100kSegments)->Unit(benchmark::kMicrosecond);

}  // namespace
