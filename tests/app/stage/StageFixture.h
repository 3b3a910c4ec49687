// A stage of 800 × 431 points in a running scene, a program editor, and
// characters with placeholder poses of known sizes. Actions are stepped by
// hand with fixed frame times; calls posted to the main thread run at
// endFrame.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "editor/PEProgramEditor.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "script/PEObject.h"
#include "script/PETimerManager.h"
#include "sound/PESynthesizer.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEPoseImage.h"
#include "stage/PEStage.h"
#include "support/HeadlessStage.h"
#include "support/BuildPaths.h"

namespace stagetest {

inline constexpr float kFrame = 1.0f / 60.0f;

class StageTest : public ::testing::Test, protected testsupport::HeadlessStage {
 protected:
  void SetUp() override {
    // Labels read the bundle font the build lays out.
    ::setenv("HALCY_RESOURCES", HALCY_BUILD_RESOURCES_DIR, 1);
    engine::FileUtils::destroyInstance();
    director = engine::Director::getInstance();
    director->setAnimationInterval(kFrame);
    PETimerManager::destroyInstance();
    PEInstance::initVariableAccessors();
    editor = std::make_unique<PEProgramEditor>();
    openStage();
    cat = character(10000001, "Cat", {{40, 20, 1}});
  }

  void TearDown() override {
    PEInstance::leaveAll();
    endFrame();
    editor.reset();
    closeStage();
    PEObject::drainAutoreleasePool();
    EXPECT_TRUE(PEInstance::getLiveInstances().empty());
    PESynthesizer* synthesizer = PESynthesizer::getInstance();
    synthesizer->stop();
    synthesizer->useMusicThread = false;
    synthesizer->stop();
    synthesizer->musicContextSwitchTime = 0.03f;
    PETimerManager::destroyInstance();
  }

  struct PoseSize {
    float width;
    float height;
    float quality;
  };

  // A character of the program editor's list with one placeholder pose per entry.
  PECharacter* character(int32_t id, const std::string& name, std::initializer_list<PoseSize> poses) {
    PECharacter* made = PECharacter::create(id, name);
    int32_t n = 0;
    for (const PoseSize& entry : poses) {
      ++n;
      PEPoseImage* pose = PEPoseImage::create("", id * 10 + n, "pose" + std::to_string(n), true);
      pose->size = engine::Size(entry.width, entry.height);
      pose->quality = entry.quality;
      made->setPoseImage(pose);
    }
    editor->addCharacter(made);
    return made;
  }

  PEInstance* create(PECharacter* of, float x = 0, float y = 0) {
    PEInstance* instance = PEInstance::create(of, stage);
    if (instance) instance->setPosition(x, y);
    return instance;
  }

  // Steps the actions by one fixed frame.
  void step(float seconds = kFrame) { director->getActionManager()->update(seconds); }
  // The end of a frame: calls posted to the main thread run.
  void endFrame() { director->getScheduler()->update(0.0f); }

  engine::Director* director = nullptr;
  std::unique_ptr<PEProgramEditor> editor;
  PECharacter* cat = nullptr;
};

}  // namespace stagetest
