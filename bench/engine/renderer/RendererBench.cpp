// CPU cost of the renderer alone: 10,000 quads queued, sorted, batched,
// transformed and handed to a backend that records nothing.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"
#include "support/RecordingDevice.h"

namespace {

namespace be = engine::backend;

constexpr int kQuads = 10000;

// 10,000 sprites, each its own quad command as sprite nodes draw, spread over
// global orders -2..2 so the sorted sub-queues have work.
class SpriteScene {
 public:
  explicit SpriteScene(int textureCount) : _quads(kQuads), _commands(kQuads) {
    _device = new halcytest::RecordingDevice();
    // With the log off, the time goes to the renderer and not to storing calls that nobody reads.
    _device->log.recording = false;
    be::Device::setInstance(_device);
    for (int i = 0; i < textureCount; ++i) {
      _textures.push_back(std::make_unique<halcytest::RecordingTexture2D>(be::TextureDescriptor{}));
    }
    _state = new be::ProgramState(be::Program::getBuiltinProgram(be::ProgramType::POSITION_TEXTURE_COLOR));
    for (int i = 0; i < kQuads; ++i) {
      auto& quad = _quads[static_cast<size_t>(i)];
      // Lays the quads out in rows of 100, ten units apart: i = 257 gives column 57 and row 2, so
      // x = 570 and y = 20.
      const float x = static_cast<float>(i % 100) * 10.0f;
      const float y = static_cast<float>(i / 100) * 10.0f;
      quad.bl.vertices = {x, y, 0};
      quad.br.vertices = {x + 10, y, 0};
      quad.tl.vertices = {x, y + 10, 0};
      quad.tr.vertices = {x + 10, y + 10, 0};
      // One program state serves all the commands, so they differ in texture, order and transform
      // but not in program.
      _commands[static_cast<size_t>(i)].getPipelineDescriptor().programState = _state;
    }
    _renderer = std::make_unique<engine::Renderer>();
    _renderer->init();
  }

  ~SpriteScene() {
    // The commands point at _state, so they go before it is released; the device that the scene
    // was built on goes last.
    _commands.clear();
    _renderer.reset();
    _state->release();
    be::Device::destroyInstance();
  }

  void frame() {
    _renderer->beginFrame();
    engine::Mat4 transform;
    for (int i = 0; i < kQuads; ++i) {
      auto& command = _commands[static_cast<size_t>(i)];
      transform.m[12] = static_cast<float>(i % 7);
      auto* texture = _textures[static_cast<size_t>(i) % _textures.size()].get();
      // Each global order from -2 to 2 gets 2,000 quads. Five is odd, so two textures still
      // alternate inside one order: order -2 takes i = 0, 5, 10, which use textures 0, 1, 0.
      command.init(static_cast<float>(i % 5 - 2), texture, engine::BlendFunc::ALPHA_PREMULTIPLIED,
                   &_quads[static_cast<size_t>(i)], 1, transform, 0);
      _renderer->addCommand(&command);
    }
    _renderer->render();
    _renderer->endFrame();
  }

  // A running total that nothing in this class resets, so runFrames divides it by the number of
  // frames.
  size_t drawCalls() const { return _device->log.drawCalls; }

 private:
  halcytest::RecordingDevice* _device = nullptr;
  std::vector<std::unique_ptr<halcytest::RecordingTexture2D>> _textures;
  be::ProgramState* _state = nullptr;
  // The commands are given raw pointers into this vector, so it keeps the size set in the
  // constructor; growing it would leave them dangling.
  std::vector<engine::V3F_C4B_T2F_Quad> _quads;
  std::vector<engine::QuadCommand> _commands;
  std::unique_ptr<engine::Renderer> _renderer;
};

void runFrames(benchmark::State& state, int textureCount) {
  SpriteScene scene(textureCount);
  for (auto _ : state) {
    scene.frame();
  }
  state.SetItemsProcessed(state.iterations() * kQuads);
  // The lower bound of 1 keeps the division defined if no iteration ran.
  state.counters["draws/frame"] =
      static_cast<double>(scene.drawCalls()) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

// One texture: each global-order sub-queue merges into one draw.
void BM_Render10kQuadsOneMaterial(benchmark::State& state) { runFrames(state, 1); }
BENCHMARK(BM_Render10kQuadsOneMaterial)->Unit(benchmark::kMicrosecond);

// Alternating textures: every quad is its own draw, the worst case for batching.
void BM_Render10kQuadsAlternatingMaterials(benchmark::State& state) { runFrames(state, 2); }
BENCHMARK(BM_Render10kQuadsAlternatingMaterials)->Unit(benchmark::kMicrosecond);

}  // namespace
