// Block programs of characters in the program editor's list, run on a real
// stage of 800 x 431 points that stands in a running scene.
#pragma once

#include <memory>
#include <vector>

#include "app/interpreter/InterpreterFixture.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/Scene.h"
#include "engine/base/Scheduler.h"
#include "script/PETimerManager.h"
#include "stage/PEStage.h"
#include "support/HeadlessStage.h"

namespace interpretertest {

class StageInterpreterTest : public InterpreterTest, protected testsupport::HeadlessStage {
 protected:
  // The real stage and its scene, not the interpreter fixture's stand-ins.
  using testsupport::HeadlessStage::scene;
  using testsupport::HeadlessStage::stage;

  void SetUp() override {
    InterpreterTest::SetUp();
    PEInstance::initVariableAccessors();
    editor = std::make_unique<PEProgramEditor>();
    openStage();
  }

  void TearDown() override {
    PEProcessor::destroyAll();
    PEInstance::leaveAll();
    engine::Director::getInstance()->getScheduler()->update(0.0f);
    editor.reset();
    closeStage();
    for (PECharacter* made : others) made->release();
    PETimerManager::destroyInstance();
    InterpreterTest::TearDown();
  }

  // The character with the entries, in the editor's list, with one instance on
  // the stage at (x, y) turned by angle.
  void loadOnStage(const std::string& entries, float x = 100, float y = 50, float angle = 30, bool backdrop = false) {
    load(entries);
    if (backdrop) character->setBackdrop(true);
    editor->addCharacter(character);
    maker = character->createInstance(stage);
    maker->setPosition(x, y);
    maker->setAngle(angle);
    // The backdrop's sprite belongs to the scene's root layer, which this stage
    // has none of: it stands on the stage node instead, so its programs run.
    if (backdrop && maker->getSprite()->getParent() == nullptr) stage->addChild(maker->getSprite());
  }

  PECharacter* other(int32_t id, bool backdrop = false) {
    PECharacter* made = PECharacter::create(id, backdrop ? "Stage" : "Dog");
    made->retain();
    if (backdrop) made->setBackdrop(true);
    editor->addCharacter(made);
    others.push_back(made);
    return made;
  }

  // The clones of the character: its instances other than the maker and the
  // fixture's own.
  std::vector<PEInstance*> clonesOf(PECharacter* of) const {
    std::vector<PEInstance*> clones;
    for (PEInstance* each : of->getInstances()) {
      if (each != maker && each != instance) clones.push_back(each);
    }
    return clones;
  }

  static std::string literal(PECharacter* of) { return PEValue::makeCharacterLiteral(of->getId()); }

  std::unique_ptr<PEProgramEditor> editor;
  PEInstance* maker = nullptr;
  std::vector<PECharacter*> others;
};

}  // namespace interpretertest
