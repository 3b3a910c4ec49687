// A stage of 800 × 431 points standing in a running scene that no window
// draws: what tests of instances, programs and the headless program editor
// put their characters on. Open it in SetUp; close it in TearDown once the
// instances have left and the editor is gone, since the scene's children go
// with it.
#pragma once

#include "engine/2d/Scene.h"
#include "engine/math/Size.h"
#include "stage/PEStage.h"

namespace testsupport {

struct HeadlessStage {
  void openStage() {
    scene = engine::Scene::create();
    scene->retain();
    scene->onEnter();
    stage = PEStage::create(nullptr, engine::Size(800, 431));
    scene->addChild(stage);
  }

  void closeStage() {
    scene->removeAllChildren();
    scene->onExit();
    scene->release();
    scene = nullptr;
    stage = nullptr;
  }

  engine::Scene* scene = nullptr;
  PEStage* stage = nullptr;
};

}  // namespace testsupport
