// A project folder opened the way the program editor opens one (its own
// `loadProject`, on a headless stage in a running scene), started as Play
// starts it ("~onStart" on every instance after the snapshot Stop restores)
// and run by the programming scene's own pass, pass after pass with no frame
// in between, until every processor has ended. The interpreter benchmark runs
// the project folders of bench/programs/ with it, and a test pins their step
// counts and results.
#pragma once

#include "support/TestEnvironment.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/PEProgramEditor.h"
#include "editor/ProgrammingScene.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/GLView.h"
#include "interpreter/PEProcessor.h"
#include "script/PEListenerManager.h"
#include "script/PEObject.h"
#include "script/PETimerManager.h"
#include "script/PEValue.h"
#include "shell/AppDelegate.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "support/HeadlessStage.h"

namespace halcytest {

// The folder of one of the benchmark's programs.
inline std::string benchProgramFolder(const std::string& name) {
  return halcytest::sourceDirectory() + "/bench/programs/" + name + "/";
}

class ProgramProjectRun : public testsupport::HeadlessStage {
 public:
  // What one run from Play to the end of its last processor did.
  struct Outcome {
    uint64_t steps = 0;
    uint64_t passes = 0;
  };

  // The director must exist, with a view; the caller keeps the engine's
  // process-wide state (user folders, resources) as it wants it.
  explicit ProgramProjectRun(const std::string& folder) {
    PEProcessor::initInternalFunctions();
    PEInstance::initVariableAccessors();
    openStage();
    editor = std::make_unique<PEProgramEditor>();
    editor->stage = stage;
    editor->projectFolder = folder;
    editor->projectJsonPath = folder + "project.json";
    editor->charactersFolder = folder + "characters/";
    editor->backgroundsFolder = folder + "backgrounds/";
    editor->soundsFolder = folder + "sounds/";
    loaded = editor->loadProject(editor->projectJsonPath);
    PEObject::drainAutoreleasePool();
  }

  ~ProgramProjectRun() {
    PEProcessor::destroyAll();
    PEInstance::leaveAll();
    engine::Director::getInstance()->getScheduler()->update(0.0f);
    editor.reset();
    closeStage();
    PETimerManager::destroyInstance();
    PEListenerManager::destroyInstance();
    PEObject::drainAutoreleasePool();
  }

  ProgramProjectRun(const ProgramProjectRun&) = delete;
  ProgramProjectRun& operator=(const ProgramProjectRun&) = delete;

  // Play, then passes of the scene on the clock until every processor has
  // ended (or `maxPasses` passes ran).
  Outcome play(const ProgrammingScene::Clock& clock, uint64_t maxPasses = 1000000) {
    for (PEInstance* instance : PEInstance::getLiveInstances()) instance->resetForPlay(true);
    editor->saveInstanceState();
    PEProgramEditor::dispatchMessage("~onStart");
    // Held until the end, so that their step counts can be read.
    std::vector<PEProcessor*> started(PEProcessor::getLiveProcessors().begin(),
                                      PEProcessor::getLiveProcessors().end());
    for (PEProcessor* processor : started) processor->retain();
    Outcome outcome;
    while (!PEProcessor::getLiveProcessors().empty() && outcome.passes < maxPasses) {
      ProgrammingScene::executionPass(ProgrammingScene::kBudgetMillis, clock);
      ++outcome.passes;
    }
    for (PEProcessor* processor : started) {
      outcome.steps += static_cast<uint64_t>(processor->getStepCount());
      processor->release();
    }
    PEObject::drainAutoreleasePool();
    return outcome;
  }

  // The text of the instance variable on the first instance of the character
  // named so; "<none>" when there is no such variable.
  std::string variable(const std::string& character, const std::string& name) const {
    for (PECharacter* each : editor->getCharacters()) {
      if (each->getName() != character || each->getInstances().empty()) continue;
      PEValue* value = (*each->getInstances().begin())->getVariableValue(name);
      return value ? value->getText() : "<none>";
    }
    return "<none>";
  }

  // The same for the backdrop's instance: a variable of the stage.
  std::string stageVariable(const std::string& name) const {
    PECharacter* backdrop = editor->background.get();
    if (backdrop == nullptr || backdrop->getInstances().empty()) return "<none>";
    PEValue* value = (*backdrop->getInstances().begin())->getVariableValue(name);
    return value ? value->getText() : "<none>";
  }

  std::unique_ptr<PEProgramEditor> editor;
  bool loaded = false;
};

}  // namespace halcytest
