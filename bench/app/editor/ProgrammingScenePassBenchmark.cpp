// The programming scene's interpreter pass over 100 instances, each running a
// tight loop of arithmetic and motion blocks: one pass per iteration, with its
// event drain, its 14 ms budget on the wall clock and its autorelease drain.
// Reports blocks per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "editor/ProgrammingScene.h"
#include "engine/base/Director.h"
#include "engine/platform/GLView.h"
#include "interpreter/PEProcessor.h"
#include "script/PEListenerManager.h"
#include "script/PEObject.h"
#include "script/PETimerManager.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "support/StageStandIn.h"
#include "support/StubApplication.h"
#include "utils/PEJsonUtils.h"
#include "utils/PETimeUtils.h"

namespace {

// All the instances are made from one character, and each is expected to keep one processor
// running until the end.
constexpr int kInstances = 100;

// Six definitions, then the one program that uses them. A turn of the loop raises $_n by 1, sets
// $_m to ($_n + 3) mod 7, moves $x by 1 and copies $_m to $y. With $_n at 4 after the raise, $_m
// and $y become 7 mod 7 = 0; at 5 they become 1. The loop has no exit, so the work never runs out
// between passes.
const char* kProgram = R"([
{"attributes":{"blockType":"defineListener","definitionId":"~onStart"},"input":[{"type":"inLabel","value":"when started"}]},
{"attributes":{"blockType":"defineLoop","definitionId":"@forever"},"input":[{"type":"inLabel","value":"forever"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@setVariable"},"input":[{"type":"inLabel","value":"set"},{"type":"inValue","value":"v","picker":"variable"},{"type":"inLabel","value":"to"},{"type":"inValue","value":"x"}]},
{"attributes":{"blockType":"defineAction","definitionId":"@addToVariable"},"input":[{"type":"inLabel","value":"change"},{"type":"inValue","value":"v","picker":"variable"},{"type":"inLabel","value":"by"},{"type":"inValue","value":"x"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@add"},"input":[{"type":"inValue","value":"a"},{"type":"inLabel","value":"+"},{"type":"inValue","value":"b"}]},
{"attributes":{"blockType":"defineFunction","definitionId":"@mod"},"input":[{"type":"inValue","value":"a"},{"type":"inLabel","value":"mod"},{"type":"inValue","value":"b"}]},
{"attributes":{"x":"0","y":"0"},"program":[{"call":"~onStart"},
 {"call":"@forever","children":[
   {"call":"@addToVariable","callArgs":["$_n","1"]},
   {"call":"@setVariable","callArgs":["$_m",{"call":"@mod","callArgs":[{"call":"@add","callArgs":["$_n","3"]},"7"]}]},
   {"call":"@addToVariable","callArgs":["$x","1"]},
   {"call":"@setVariable","callArgs":["$y","$_m"]}]}]}
])";

void ensureDirector() {
  // The director and its view outlive a single run of the benchmark, so repeated calls must not
  // make them again.
  static bool made = false;
  if (made) return;
  made = true;
  // Made before the director is first asked for, and never deleted, so it lasts as long as the
  // process.
  static halcytest::StubApplication* application = new halcytest::StubApplication();
  (void)application;
  auto* view = new engine::GLView();
  engine::Director::getInstance()->setOpenGLView(view);
  // Gives up the reference that came with new, which leaves the view to the director.
  view->release();
}

void BM_PassOverAHundredInstancesInTightLoops(benchmark::State& state) {
  ensureDirector();
  PEProcessor::initInternalFunctions();
  PEInstance::initVariableAccessors();
  // Held by pointer so that the teardown can destroy the stage at a chosen point, before the
  // function ends.
  auto stage = std::make_unique<halcytest::StageStandIn>();
  PECharacter* character = PECharacter::create(10000001, "Bench");
  // This reference carries the character over the pool drain below and is given back in the
  // teardown.
  character->retain();
  character->loadProgramsFromJson(parseJson(kProgram), false);
  PEObject::drainAutoreleasePool();
  for (int i = 0; i < kInstances; ++i) stage->addInstance(character);
  // Posted once, when all the instances are on the stage. The event drain of a pass delivers it,
  // and later passes carry on inside the loops it started.
  PEListenerManager::getInstance()->postEvent("~onStart", nullptr, {});

  const ProgrammingScene::Clock clock = [] { return getCurrentTimeMillis(); };
  uint64_t blocks = 0;
  for (auto _ : state) {
    // The block count is a running total, so a pass is credited with the difference: 5,000 before
    // and 12,000 after add 7,000.
    const uint64_t before = PEProcessor::getExecutedBlockCount();
    ProgrammingScene::executionPass(ProgrammingScene::kBudgetMillis, clock);
    blocks += PEProcessor::getExecutedBlockCount() - before;
  }
  // A rate measured with fewer running instances would describe another load, so it is reported as
  // an error. There is no return here, and the teardown still runs.
  if (PEProcessor::getLiveProcessors().size() != static_cast<size_t>(kInstances)) {
    state.SkipWithError("not every instance was running");
  }
  // The sum covers all iterations, and kIsRate divides it by the measured time.
  state.counters["blocks_per_s"] =
      benchmark::Counter(static_cast<double>(blocks), benchmark::Counter::kIsRate);
  // Processors go first, while the stage and the character they run on still exist. The pool is
  // drained last, to free what the earlier steps left in it.
  PEProcessor::destroyAll();
  stage.reset();
  character->release();
  PETimerManager::destroyInstance();
  PEListenerManager::destroyInstance();
  PEObject::drainAutoreleasePool();
}

BENCHMARK(BM_PassOverAHundredInstancesInTightLoops)->Unit(benchmark::kMillisecond);

}  // namespace
