// The stage in a real window, driven by touches through the window's own entry
// points: an instance dragged onto the grid, another pinched, a thick pen
// square drawn and read back in pixels, and one dragged off the edge.
#include <gtest/gtest.h>

#include <memory>

#include "app/ui/AppWindowFixture.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Sprite.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEPoseImage.h"
#include "stage/PEStage.h"

namespace stagetest {
namespace {

using engine::Vec2;

class StageWindowFlowTest : public uitest::AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    PEInstance::initVariableAccessors();
    editor = std::make_unique<PEProgramEditor>();
    stage = PEStage::create(nullptr, engine::Size(kWidth, kHeight));
    scene->addChild(stage);
    cat = PECharacter::create(10000001, "Cat");
    PEPoseImage* pose = PEPoseImage::create("", 100000011, "pose", true);
    pose->size = engine::Size(40, 20);
    cat->setPoseImage(pose);
    editor->addCharacter(cat);
  }
  void TearDown() override {
    PEInstance::leaveAll();
    frame();
    editor.reset();
    AppWindowTest::TearDown();
  }

  PEInstance* place(float x, float y) {
    PEInstance* instance = PEInstance::create(cat, stage);
    instance->setPosition(x, y);
    return instance;
  }
  bool isRed(int x, int y) const {
    const uitest::Rgb c = pixel(x, y);
    return c.r > 200 && c.g < 60 && c.b < 60;
  }

  std::unique_ptr<PEProgramEditor> editor;
  PEStage* stage = nullptr;
  PECharacter* cat = nullptr;
};

TEST_F(StageWindowFlowTest, DragPinchPenAndDropOff) {
  editor->gridSize = 20;
  PEInstance* dragged = place(100, 100);
  PEInstance* pinched = place(500, 300);
  PEInstance* painter = place(300, 60);
  PEInstance* dropped = place(700, 200);
  frame();

  // Dragged onto the grid: it lands in the centre of its cell.
  began(Vec2(100, 100));
  step();
  moved(Vec2(170, 130));
  step();
  moved(Vec2(237.6f, 152.2f));
  step();
  ended(Vec2(237.6f, 152.2f));
  frame();
  EXPECT_EQ(dragged->getX(), 230);
  EXPECT_EQ(dragged->getY(), 150);
  EXPECT_EQ(dragged->getSprite()->getPosition(), Vec2(230, 150));

  // Pinched to three times the finger distance: 2.8 after the dead zone.
  touches(&engine::GLView::handleTouchesBegin, {{1, Vec2(490, 300)}});
  step();
  touches(&engine::GLView::handleTouchesBegin, {{2, Vec2(510, 300)}});
  step();
  touches(static_cast<void (engine::GLView::*)(int, const intptr_t[], const float[], const float[])>(
              &engine::GLView::handleTouchesMove),
          {{1, Vec2(470, 300)}, {2, Vec2(530, 300)}});
  step();
  touches(&engine::GLView::handleTouchesEnd, {{1, Vec2(470, 300)}, {2, Vec2(530, 300)}});
  frame();
  EXPECT_NEAR(pinched->getScaleX(), 2.8f, 1e-3);
  EXPECT_NEAR(pinched->getSprite()->getScaleX(), 2.8f, 1e-3);
  EXPECT_EQ(stage->getTouchState(), 0);

  // A red square with a pen eight points wide, drawn while running.
  stage->setRunning(true);
  painter->penSize = 8;
  painter->penColor = engine::Color3B(255, 0, 0);
  painter->setPosition(300, 60);
  painter->setPenDown(true);
  for (const Vec2& corner : {Vec2(450, 60), Vec2(450, 210), Vec2(300, 210), Vec2(300, 60)})
    painter->moveTo(corner);
  painter->setPenDown(false);
  painter->setPosition(600, 380);
  stage->setRunning(false);
  frames(2);
  EXPECT_EQ(painter->findPenNode()->getParent(), stage->findPenBackLayer());
  for (int offset : {-3, 0, 3}) {
    EXPECT_TRUE(isRed(375, 60 + offset)) << "bottom edge at " << offset;
    EXPECT_TRUE(isRed(450 + offset, 135)) << "right edge at " << offset;
    EXPECT_TRUE(isRed(375, 210 + offset)) << "top edge at " << offset;
  }
  EXPECT_TRUE(isRed(450, 210)) << "the corner is joined";
  EXPECT_TRUE(isRed(453, 213)) << "the miter fills the outer corner";
  EXPECT_FALSE(isRed(375, 67)) << "no wider than the pen";
  EXPECT_FALSE(isRed(375, 135)) << "the inside stays empty";
  screenshot("stage_flow");

  // Dragged off the right edge, still moving outward: removed with a sound.
  began(Vec2(700, 200));
  step();
  moved(Vec2(785, 200));
  step();
  ended(Vec2(795, 200));
  frame();
  EXPECT_TRUE(dropped->hasLeft());
  EXPECT_FALSE(stage->hasInstance(dropped));
  std::vector<PEAudio::EffectRequest> effects = PEAudio::takeRequests();
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0].path, "se/cancel.m4a");
}

}  // namespace
}  // namespace stagetest
