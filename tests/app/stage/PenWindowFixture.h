// A running stage of the window's size in a real window, with a cat whose pose
// is a real picture (a solid green 40 x 20), so that stamps have a texture to
// copy: the pens' window tests draw on it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/AppWindowFixture.h"
#include "editor/PEProgramEditor.h"
#include "interpreter/PEProcessor.h"
#include "script/PEListenerManager.h"
#include "script/PEObject.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEPoseImage.h"
#include "stage/PEStage.h"
#include "support/TestEnvironment.h"

namespace stagetest {

class PenWindowTest : public uitest::AppWindowTest {
 protected:
  explicit PenWindowTest(uint8_t poseGreen = 255) : _poseGreen(poseGreen) {}

  void SetUp() override {
    AppWindowTest::SetUp();
    PEProcessor::initInternalFunctions();
    PEInstance::initVariableAccessors();
    editor = std::make_unique<PEProgramEditor>();
    stage = PEStage::create(nullptr, engine::Size(kWidth, kHeight));
    scene->addChild(stage);

    const std::string folder = halcytest::makeTemporaryFolder("pen-pose");
    std::vector<unsigned char> green(40 * 20 * 4);
    for (size_t i = 0; i < green.size(); i += 4) {
      green[i + 1] = _poseGreen;
      green[i + 3] = 255;
    }
    auto* image = new engine::Image();
    ASSERT_TRUE(image->initWithRawData(green.data(), static_cast<int64_t>(green.size()), 40, 20, 8, false));
    ASSERT_TRUE(image->saveToFile(folder + "image.png", false));
    image->release();
    cat = PECharacter::create(10000001, "Cat");
    cat->retain();
    PEPoseImage* pose = PEPoseImage::create(folder.substr(0, folder.size() - 1), 100000011, "pose", true);
    pose->quality = 1;
    cat->setPoseImage(pose);
    editor->addCharacter(cat);
  }

  void TearDown() override {
    if (stage) stage->setRunning(false);
    PEProcessor::destroyAll();
    PEInstance::leaveAll();
    frame();
    PEListenerManager::destroyInstance();
    editor.reset();
    cat->release();
    PEObject::drainAutoreleasePool();
    AppWindowTest::TearDown();
  }

  std::unique_ptr<PEProgramEditor> editor;
  PEStage* stage = nullptr;
  PECharacter* cat = nullptr;

 private:
  uint8_t _poseGreen;
};

}  // namespace stagetest
