// A drawing program on the real stage, in a real 1280 x 800 window (Mesa's
// llvmpipe under Xvfb): ten instances with their pens down (size 4, so every
// step is a quad with its join) walk three points, turn four degrees, bounce
// at the edges and wait a frame, for ever, as the interpreter runs them frame
// by frame.
//
// Time is simulated: frames are stepped at 1/60 s of the clock each, as fast
// as they go, so after `seconds` the drawing holds what that many seconds at
// 60 frames a second draw, the same strokes a run of that many wall seconds
// at 60 fps leaves. The benchmark then times single frames there:
// "main_ms" is the main thread's CPU time per frame (the software
// rasteriser's own threads not counted), the real time per iteration the
// whole frame's, and "vertices" the renderer's vertices of a frame.
// "kept_vertices" counts what the pens hold: the drawing's size, and
// "texture_mb" the memory of the pen layer's texture. BM_PenDrawingStraightAfter
// draws the same with every pen layer drawn straight, shape by shape, as
// a plain draw node draws, for comparison (up to 60 simulated seconds).
// HALCY_BENCH_PEN_SECONDS lists the simulated seconds to measure after
// (10, 60 and 300 unless it is set).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <utility>
#include <string>
#include <vector>

#include "bench/support/BenchWindow.h"
#include "bench/support/ScratchFolder.h"
#include "blocks/PEBlock.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "interpreter/PEInterpreterPass.h"
#include "interpreter/PEProcessor.h"
#include "script/PEObject.h"
#include "script/PETimerManager.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEPenLayer.h"
#include "stage/PEPoseImage.h"
#include "stage/PEStage.h"
#include "utils/PEJsonUtils.h"

namespace {

constexpr float kFrameTime = 1.0f / 60;
constexpr int kPens = 10;
// The straight drawing is measured up to this many simulated seconds.
constexpr int64_t kLongestStraight = 60;

using Clock = std::chrono::steady_clock;

// The simulated clock the director reads.
Clock::time_point& simulatedNow() {
  static Clock::time_point now{};
  return now;
}

// One window and director for the whole run, on the simulated clock; null
// without a display.
engine::Director* director() {
  static engine::Director* made = []() -> engine::Director* {
    engine::Director* director =
        halcybench::openBenchWindow("pens bench", HALCY_BUILD_RESOURCES_DIR, kFrameTime);
    if (director == nullptr) return nullptr;
    director->setClock([] { return simulatedNow(); });
    PEProcessor::initInternalFunctions();
    PEInstance::initVariableAccessors();
    return director;
  }();
  return made;
}

double threadMilliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

int64_t wallMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

// The drawing program's listener, in the built-ins the palette's blocks call,
// and the loop's definition.
std::string programJson() {
  return R"([{"attributes":{"blockType":"defineLoop","definitionId":"@forever","group":"Flow"},)"
         R"("input":[{"type":"inLabel","value":"forever"}]},)"
         R"({"attributes":{"blockType":"defineListener","definitionId":"~onStart","group":"Message"},)"
         R"("input":[{"type":"inLabel","value":"when started"}]},)"
         R"({"attributes":{"x":"0","y":"0"},"program":[{"call":"~onStart"},)"
         R"({"call":"@setPenSize","callArgs":["4"]},{"call":"@startPen"},)"
         R"({"call":"@forever","children":[)"
         R"({"call":"@forwardN","callArgs":["3"]},{"call":"@addToVariable","callArgs":["$angle","4"]},)"
         R"({"call":"@bounceAtEdge"},{"call":"@sleep","callArgs":["0.02"]}]}]}])";
}

// The stage, its painters and their programs, for one benchmark.
class PenStage {
 public:
  explicit PenStage(engine::Director* director) : _director(director) {
    _editor = new PEProgramEditor();
    const engine::Size size = director->getWinSize();
    _stage = PEStage::create(nullptr, size);
    _stage->retain();
    director->getRunningScene()->addChild(_stage);

    // A pose of a real picture: a 24 x 24 red square.
    const std::string folder = halcybench::makeScratchFolder("pens-pose");
    std::vector<unsigned char> red(24 * 24 * 4);
    for (size_t i = 0; i < red.size(); i += 4) {
      red[i] = 224;
      red[i + 3] = 255;
    }
    auto* image = new engine::Image();
    image->initWithRawData(red.data(), static_cast<int64_t>(red.size()), 24, 24, 8, false);
    image->saveToFile(folder + "/image.png", false);
    image->release();
    _character = PECharacter::create(10000001, "Pen");
    _character->retain();
    PEPoseImage* pose = PEPoseImage::create(folder, 100000011, "pose", true);
    pose->quality = 1;
    _character->setPoseImage(pose);
    _editor->addCharacter(_character);
    _character->loadProgramsFromJson(parseJson(programJson()), false);
    PEBlock* start = nullptr;
    for (PEBlock* block : _character->getPrograms()) {
      if (block->is(PEBlockKind::LISTENER) && block->getName() == "~onStart") start = block;
    }
    _stage->setRunning(true);
    for (int i = 0; i < kPens; ++i) {
      PEInstance* pen = PEInstance::create(_character, _stage);
      pen->setPosition(size.width * (i + 1) / (kPens + 1), size.height * ((i % 3) + 1) / 4);
      pen->setAngle(static_cast<float>(i * 37));
      pen->penColor =
          engine::Color3B(static_cast<uint8_t>(40 + i * 20), 80, static_cast<uint8_t>(240 - i * 20));
      _pens.push_back(pen);
      if (start) PEProcessor::create(pen, start, {});
    }
  }
  ~PenStage() {
    PEProcessor::destroyAll();
    _stage->setRunning(false);
    PEInstance::leaveAll();
    _stage->removeFromParent();
    _stage->release();
    frame();
    PETimerManager::getInstance()->clear();
    delete _editor;
    _character->release();
    PEObject::drainAutoreleasePool();
  }
  PenStage(const PenStage&) = delete;
  PenStage& operator=(const PenStage&) = delete;

  // One frame of 1/60 s on the simulated clock, then the interpreter's pass as
  // the programming scene runs it after the draw.
  void frame() {
    simulatedNow() += std::chrono::microseconds(16667);
    _director->mainLoop(kFrameTime);
    PETimerManager* timers = PETimerManager::getInstance();
    timers->measureFrame(kFrameTime);
    timers->update();
    PEInterpreterPass::run(wallMilliseconds);
  }

  double textureMegabytes() const {
    const auto* back = static_cast<const PEPenLayer*>(_stage->findPenBackLayer());
    return back ? static_cast<double>(back->getTextureBytes()) / (1024.0 * 1024.0) : 0.0;
  }

  double keptVertices() const {
    double vertices = 0;
    for (PEInstance* pen : _pens) {
      if (const engine::DrawNode* node = pen->findPenNode())
        vertices += node->getTriangles().count + node->getLines().count + node->getPoints().count;
    }
    return vertices;
  }

 private:
  engine::Director* _director;
  PEProgramEditor* _editor = nullptr;
  PEStage* _stage = nullptr;
  PECharacter* _character = nullptr;
  std::vector<PEInstance*> _pens;
};

void drawFor(benchmark::State& state, bool straight) {
  engine::Director* d = director();
  if (d == nullptr) {
    state.SkipWithError("no window or graphics device");
    return;
  }
  const int seconds = static_cast<int>(state.range(0));
  PEPenLayer::setStraightVertices(straight ? std::numeric_limits<int>::max() : PEPenLayer::kStraightVertices);
  PenStage stage(d);
  for (int i = 0; i < seconds * 60; ++i) stage.frame();
  double mainMs = 0;
  double vertices = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const double before = threadMilliseconds();
    stage.frame();
    mainMs += threadMilliseconds() - before;
    vertices += d->getRenderer()->getDrawnVertices();
    ++frames;
  }
  state.counters["main_ms"] = mainMs / static_cast<double>(frames);
  state.counters["vertices"] = vertices / static_cast<double>(frames);
  state.counters["kept_vertices"] = stage.keptVertices();
  state.counters["texture_mb"] = stage.textureMegabytes();
  PEPenLayer::setStraightVertices(PEPenLayer::kStraightVertices);
}

void BM_PenDrawingAfter(benchmark::State& state) { drawFor(state, false); }
void BM_PenDrawingStraightAfter(benchmark::State& state) { drawFor(state, true); }
// The simulated seconds to measure after, from HALCY_BENCH_PEN_SECONDS (a
// list such as "10,60,300"; the smoke test asks for 1).
std::vector<int64_t> measuredSeconds() {
  std::vector<int64_t> seconds;
  const char* asked = std::getenv("HALCY_BENCH_PEN_SECONDS");
  std::string list = asked != nullptr && *asked != '\0' ? asked : "10,60,300";
  size_t at = 0;
  while (at < list.size()) {
    const size_t comma = std::min(list.find(',', at), list.size());
    const long value = std::strtol(list.substr(at, comma - at).c_str(), nullptr, 10);
    if (value > 0) seconds.push_back(value);
    at = comma + 1;
  }
  return seconds;
}

const bool registered = [] {
  using Function = void (*)(benchmark::State&);
  const std::pair<const char*, Function> benchmarks[] = {{"BM_PenDrawingAfter", BM_PenDrawingAfter},
                                                         {"BM_PenDrawingStraightAfter", BM_PenDrawingStraightAfter}};
  for (const auto& [name, function] : benchmarks) {
    benchmark::internal::Benchmark* bench = benchmark::RegisterBenchmark(name, function);
    bench->ArgName("seconds");
    // Drawn straight, a long drawing takes longer to draw than its time.
    const bool straight = function == BM_PenDrawingStraightAfter;
    for (int64_t seconds : measuredSeconds()) {
      if (!straight || seconds <= kLongestStraight) bench->Arg(seconds);
    }
    bench->Iterations(120)->UseRealTime()->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
