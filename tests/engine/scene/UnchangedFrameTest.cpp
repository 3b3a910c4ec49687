// A frame that would show nothing new is neither drawn nor presented, while
// everything else of the frame goes on: the scheduler, the actions, the frame
// events and the frame count. Any visible change draws the next frame. Whole
// director frames on a recording device.
#include <algorithm>
#include <cctype>
#include <functional>
#include <string>

#include "SceneFrameFixture.h"
#include "engine/2d/MoveBy.h"
#include "engine/2d/Sprite.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/UtilsCapture.h"
#include "engine/renderer/backend/ContentGeneration.h"

namespace scenetest {
namespace {

class UnchangedFrameTest : public SceneFrameTest {
 protected:
  void SetUp() override {
    SceneFrameTest::SetUp();
    scene = runFirst("scene");
    sprite = engine::Sprite::createWithTexture(squareTexture());
    sprite->setPosition(640.0f, 400.0f);
    scene->addChild(sprite);
    director->getScheduler()->schedulePerFrame([this](float) { ++updates; }, this, 0, false);
    director->getEventDispatcher()->addCustomEventListener("director_after_draw",
                                                           [this](engine::EventCustom*) { ++afterDraws; });
    director->getOpenGLView()->setCallObserver(
        [this](const char* call) { trace.push_back(std::string("view.") + call); });
    // The first frame with the sprite is drawn; the one after it shows the same.
    frame();
  }

  // Whether the next frame draws anything, presents it, and counts it drawn.
  bool nextFrameDraws() {
    device->log.clear();
    trace.clear();
    const uint32_t drawn = director->getDrawnFrames();
    frame();
    // A drawn frame clears the screen first, even when nothing is on it.
    const bool draws = !device->log.matching("beginRenderPass").empty();
    const bool presents = std::find(trace.begin(), trace.end(), "view.swapBuffers") != trace.end();
    EXPECT_EQ(draws, presents) << "a frame is presented exactly when it is drawn";
    EXPECT_EQ(director->getDrawnFrames(), drawn + (draws ? 1u : 0u));
    return draws;
  }

  TracedScene* scene = nullptr;
  engine::Sprite* sprite = nullptr;
  int updates = 0;
  int afterDraws = 0;
};

TEST_F(UnchangedFrameTest, AFrameThatChangesNothingIsSkippedButTheFrameStillRuns) {
  ASSERT_FALSE(nextFrameDraws());
  const uint32_t total = director->getTotalFrames();
  const int updatesBefore = updates;
  const int afterDrawsBefore = afterDraws;
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(nextFrameDraws()) << "frame " << i;
  // A program counts frames and time as before.
  EXPECT_EQ(director->getTotalFrames(), total + 5);
  EXPECT_EQ(updates, updatesBefore + 5);
  EXPECT_EQ(afterDraws, afterDrawsBefore + 5);
  EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.1f);
}

struct VisibleChange {
  const char* name;
  std::function<void(engine::Scene*, engine::Sprite*)> make;
};

class VisibleChangeTest : public UnchangedFrameTest, public ::testing::WithParamInterface<VisibleChange> {};

TEST_P(VisibleChangeTest, DrawsTheNextFrameAndOnlyThatOne) {
  ASSERT_FALSE(nextFrameDraws());
  GetParam().make(scene, sprite);
  EXPECT_TRUE(nextFrameDraws()) << GetParam().name;
  EXPECT_FALSE(nextFrameDraws()) << GetParam().name << ": nothing changed since";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, VisibleChangeTest,
    ::testing::Values(
        VisibleChange{"moved", [](engine::Scene*, engine::Sprite* s) { s->setPositionX(s->getPositionX() + 1); }},
        VisibleChange{"turned", [](engine::Scene*, engine::Sprite* s) { s->setRotation(10.0f); }},
        VisibleChange{"scaled", [](engine::Scene*, engine::Sprite* s) { s->setScale(2.0f); }},
        VisibleChange{"recoloured",
                      [](engine::Scene*, engine::Sprite* s) { s->setColor(engine::Color3B(255, 0, 0)); }},
        VisibleChange{"faded", [](engine::Scene*, engine::Sprite* s) { s->setOpacity(100); }},
        VisibleChange{"hidden", [](engine::Scene*, engine::Sprite* s) { s->setVisible(false); }},
        VisibleChange{"given another texture",
                      [](engine::Scene*, engine::Sprite* s) { s->setTexture(squareTexture()); }},
        VisibleChange{"cut to part of its texture",
                      [](engine::Scene*, engine::Sprite* s) { s->setTextureRect(engine::Rect(0, 0, 16, 16)); }},
        VisibleChange{"joined by another",
                      [](engine::Scene* scene, engine::Sprite*) {
                        engine::Sprite* other = engine::Sprite::createWithTexture(squareTexture());
                        other->setPosition(100.0f, 100.0f);
                        scene->addChild(other);
                      }},
        VisibleChange{"removed", [](engine::Scene*, engine::Sprite* s) { s->removeFromParent(); }},
        VisibleChange{"put behind", [](engine::Scene*, engine::Sprite* s) { s->setGlobalZOrder(-5.0f); }},
        VisibleChange{"cleared to another colour",
                      [](engine::Scene*, engine::Sprite*) {
                        engine::Director::getInstance()->setClearColor(engine::Color4F(0.2f, 0.3f, 0.4f, 1.0f));
                      }},
        VisibleChange{"uploaded into",
                      [](engine::Scene*, engine::Sprite*) { engine::backend::noteContentChanged(); }},
        VisibleChange{"exposed by the window system",
                      [](engine::Scene*, engine::Sprite*) { engine::Director::getInstance()->requestRedraw(); }}),
    [](const ::testing::TestParamInfo<VisibleChange>& info) {
      std::string name;
      for (const char* c = info.param.name; *c != '\0'; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c)) != 0) name += *c;
      }
      return name;
    });

TEST_F(UnchangedFrameTest, ARunningActionDrawsEveryFrameUntilItEnds) {
  ASSERT_FALSE(nextFrameDraws());
  sprite->runAction(engine::MoveBy::create(0.45f, engine::Vec2(50.0f, 0.0f)));
  // An action's first step only starts its clock; five frames of 0.1 s move.
  EXPECT_FALSE(nextFrameDraws()) << "the action's first step";
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(nextFrameDraws()) << "frame " << i;
  EXPECT_FALSE(nextFrameDraws()) << "the action is over";
}

TEST_F(UnchangedFrameTest, AScreenCaptureDrawsTheFrameItReads) {
  ASSERT_FALSE(nextFrameDraws());
  engine::utils::captureScreen([](bool, const std::string&) {}, "unchanged.png");
  EXPECT_TRUE(nextFrameDraws());
  EXPECT_EQ(device->log.matching("captureScreen").size(), 1u);
}

}  // namespace
}  // namespace scenetest
