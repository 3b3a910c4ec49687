// Filling the scripts canvas again, which runs after every definition dialog,
// character edit and undo: one character of 2,000 blocks (40 programs of 50
// blocks, each with a number argument) shown in a program editor built on a
// recording device, so the sprites are real nodes without a window.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <fstream>
#include <string>

#include "bench/support/ScratchFolder.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/Layer.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"
#include "engine/platform/FileUtils.h"
#include "platform/Platform.h"
#include "projects/PEProjectRef.h"
#include "script/PEListenerManager.h"
#include "script/PEObject.h"
#include "script/PETimerManager.h"
#include "shell/AppDelegate.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "support/RecordingDevice.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PELog.h"
#include "utils/PESpriteUtils.h"

namespace {

namespace be = engine::backend;

// Each program counts its "~onStart" head among its 50 blocks, so 40 × 50 gives the 2,000 blocks,
// of which 40 × 49 = 1,960 are "@forward" calls.
constexpr int kPrograms = 40;
constexpr int kBlocksPerProgram = 50;
constexpr int kProjectId = 20000001;

// Builds the text of a project file with an empty backdrop and one character. The two definitions
// lead the character's own program list, ahead of the programs that call them, and each program
// appended after them brings its own leading comma.
std::string projectJson() {
  std::string programs =
      R"({"attributes":{"blockType":"defineListener","definitionId":"~onStart"},"input":[{"type":"inLabel","value":"when started"}]},)"
      R"({"attributes":{"blockType":"defineAction","definitionId":"@forward","group":"Motion"},)"
      R"("input":[{"type":"inLabel","value":"move"},{"type":"inValue","value":"n","picker":"number","default":"1"}]})";
  for (int p = 0; p < kPrograms; ++p) {
    // Programs are stacked downwards 1,200 apart: program 0 is at y = 0, program 1 at -1200 and
    // program 39 at -46800.
    programs += R"(,{"attributes":{"type":"program","x":"20","y":")" + std::to_string(-1200 * p) +
                R"("},"program":[{"call":"~onStart","callArgs":[]})";
    // Counting starts at 1 because the head is block 0. The counter is also the argument, so the
    // calls carry "1" to "49".
    for (int b = 1; b < kBlocksPerProgram; ++b) {
      programs += R"(,{"call":"@forward","callArgs":[")" + std::to_string(b) + R"("]})";
    }
    programs += "]}";
  }
  return R"({"attributes":{},"background":{"attributes":{"id":"1","name":""},"images":[],"sounds":[],)"
         R"("programs":[],"instances":[]},"characters":[{"attributes":{"id":"10000002","name":"Cat"},)"
         R"("images":[],"sounds":[],"programs":[)" +
         programs + R"(],"instances":[]}]})";
}

// The benchmark's data folder is a fresh temporary one, never the user's.
void useScratchFolders() {
  // The initialiser of a function static runs once per process. The library may call a benchmark
  // function several times while it settles the iteration count, and the later calls keep the
  // first folder. The last argument of setenv replaces a value already set in the environment.
  static const bool done = [] {
    ::setenv("XDG_DATA_HOME", halcybench::makeScratchFolder("canvas").c_str(), 1);
    return true;
  }();
  (void)done;
}

void BM_RefreshBlocksOf2000Blocks(benchmark::State& state) {
  // Comes before the project folder is asked for, so that the file written below lands in the
  // scratch folder.
  useScratchFolders();
  // The device has to be in place before the first call for the director, which is made with it.
  be::Device::setInstance(new halcytest::RecordingDevice());
  engine::Director::getInstance();
  engine::FileUtils::getInstance()->setSearchPaths({HALCY_BUILD_RESOURCES_DIR});
  setResourceScaleFactor(2.0f);
  engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("spritesheet/spritesheet-tolva.plist");
  PEInstance::initVariableAccessors();
  PELog_SetEnabled(false);

  PEProjectRef* project = PEProjectRef::create(kProjectId, "Bench");
  project->retain();
  SelectorInfo selector;
  // The same name goes to getProjectFolder below, so the selector and the written file agree on
  // where the project lives.
  selector.name = "projects";
  project->setSelectorInfo(selector);
  const std::string folder = AppDelegate::getInstance()->getProjectFolder(kProjectId, "projects");
  platform::createDirectories(folder);
  // The stream is a temporary, closed at the end of this statement, so the whole text is on disk
  // before the editor is created and initialised.
  std::ofstream(folder + "/project.json", std::ios::binary) << projectJson();

  engine::Layer* root = engine::Layer::create();
  root->retain();
  root->setContentSize(engine::Size(1280, 800));
  engine::Layer* content = engine::Layer::create();
  root->addChild(content);
  content->setContentSize(engine::Size(1280, 800));
  PEProgramEditor* editor = PEProgramEditor::create(project);
  // The order of the tests matters: init is called on an editor that exists, and the characters
  // are asked for once init has succeeded. An empty list counts as a failure too, since there
  // would be nothing to refresh.
  if (editor == nullptr || !editor->init(nullptr, root, content) || editor->getCharacters().empty()) {
    state.SkipWithError("the project did not open");
    return;
  }
  // The id is the one projectJson gives its single character, so the two must change together.
  PECharacter* character = editor->findCharacter(10000002);
  editor->prepare(character);
  editor->onEditorOpened_();

  // Loading, preparing and opening are done by now, so an iteration times one refresh and nothing
  // else.
  for (auto _ : state) {
    editor->refreshBlocks();
    benchmark::DoNotOptimize(editor->topDepth);
  }
  // Both counters are read once, after the last refresh. They show the load the character and the
  // canvas really held, which the time alone would not.
  state.counters["blocks"] = static_cast<double>(character->getBlocksById().size());
  state.counters["sprites"] = static_cast<double>(editor->getScriptsCanvas()->innerNode->getChildrenCount());

  // The nodes leave the content layer before the root is released. Both pools are drained after
  // the managers are destroyed but before the sprite frame cache goes.
  content->removeAllChildren();
  root->release();
  project->release();
  PEInstance::leaveAll();
  PETimerManager::destroyInstance();
  PEListenerManager::destroyInstance();
  PEObject::drainAutoreleasePool();
  engine::PoolManager::getInstance()->getCurrentPool()->clear();
  engine::SpriteFrameCache::destroyInstance();
  // The recording device stays: the director and the shader caches made with it
  // live on, and the benchmarks that run after this one draw labels through them.
}
BENCHMARK(BM_RefreshBlocksOf2000Blocks)->Unit(benchmark::kMillisecond);

}  // namespace
