// The statistics display on the GPU device: when the frame-rate label
// changes, the smoothed frame time, and the labels rebuilt at a new scale.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "MetalFixture.h"
#include "engine/2d/LabelAtlas.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Renderer.h"

namespace engine {

struct DirectorStatsAccess {
  static LabelAtlas* fps(Director* d) { return d->_fpsLabel; }
  static LabelAtlas* batches(Director* d) { return d->_drawnBatchesLabel; }
  static LabelAtlas* vertices(Director* d) { return d->_drawnVerticesLabel; }
};

namespace {

using Access = DirectorStatsAccess;

class DirectorStatsTest : public metaltest::MetalTest {
 protected:
  void SetUp() override {
    MetalTest::SetUp();
    director = Director::getInstance();
    auto* view = new GLView();
    view->setFrameSize(480, 320);
    director->setOpenGLView(view);
    view->release();
    director->runWithScene(Scene::create());
    director->setDisplayStats(true);
  }
  void TearDown() override {
    director->end();
    director->mainLoop();
    PoolManager::destroyInstance();
    MetalTest::TearDown();
  }

  Director* director = nullptr;
};

TEST_F(DirectorStatsTest, FrameRateShowsOnceHalfASecondHasPassed) {
  float accumulated = 0.0f;
  int frames = 0;
  for (int i = 0; i < 40; ++i) {
    const float smoothed = director->getSecondsPerFrame();
    // The empty scene would be drawn once; here every frame is drawn.
    director->requestRedraw();
    director->mainLoop(1.0f / 60);
    ASSERT_NE(Access::fps(director), nullptr);
    ++frames;
    accumulated += director->getDeltaTime();
    if (accumulated <= 0.5f) {
      ASSERT_EQ(Access::fps(director)->getString(), "00.0") << i;
      continue;
    }
    char expected[30];
    std::snprintf(expected, sizeof(expected), "%.1f / %.3f", static_cast<float>(frames) / accumulated,
                  smoothed);
    EXPECT_EQ(Access::fps(director)->getString(), expected);
    EXPECT_EQ(expected[0], '6') << expected;  // about 60 a second
    break;
  }
  EXPECT_GT(accumulated, 0.5f);
  // An empty scene draws nothing: the counts stay at their start texts.
  EXPECT_EQ(Access::vertices(director)->getString(), "00000");
  EXPECT_EQ(Access::batches(director)->getString(), "000");
}

TEST_F(DirectorStatsTest, FrameRateCountsTheFramesDrawnOverAllTheTimePassed) {
  // Sixty frames a second, of which every third is drawn: the others show
  // nothing new.
  for (int i = 0; i < 40; ++i) {
    if (i % 3 == 0) director->requestRedraw();
    director->mainLoop(1.0f / 60);
    if (Access::fps(director)->getString() != "00.0") break;
  }
  const std::string shown = Access::fps(director)->getString();
  ASSERT_NE(shown, "00.0");
  // About 20, a little more for the frames the start draws (the scene's
  // first, the labels' upload); 60 if every frame run were counted.
  EXPECT_GT(std::atof(shown.c_str()), 18.0) << shown;
  EXPECT_LT(std::atof(shown.c_str()), 30.0) << shown;
}

TEST_F(DirectorStatsTest, SecondsPerFrameIsSmoothedOverFrames) {
  director->mainLoop(0.02f);
  float expected = director->getSecondsPerFrame();
  for (int i = 0; i < 5; ++i) {
    director->mainLoop(0.02f);
    expected = director->getDeltaTime() * 0.1f + expected * 0.9f;
    EXPECT_FLOAT_EQ(director->getSecondsPerFrame(), expected) << i;
  }
}

TEST_F(DirectorStatsTest, LabelsStackUpFromTheCornerAndAreRebuiltAtANewScale) {
  director->mainLoop(1.0f / 60);
  LabelAtlas* fps = Access::fps(director);
  EXPECT_EQ(fps->getPosition(), Vec2(0, 0));
  EXPECT_EQ(Access::batches(director)->getPosition(), Vec2(0, 22));
  EXPECT_EQ(Access::vertices(director)->getPosition(), Vec2(0, 44));
  EXPECT_EQ(fps->getContentSize(), Size(4 * 12, 32));

  fps->setString("12.5 / 0.016");
  director->setContentScaleFactor(2.0f);
  director->mainLoop(1.0f / 60);
  LabelAtlas* rebuilt = Access::fps(director);
  EXPECT_EQ(rebuilt->getString(), "12.5 / 0.016");
  EXPECT_FLOAT_EQ(rebuilt->getScale(), 0.5f);
  EXPECT_EQ(Access::batches(director)->getPosition(), Vec2(0, 11));
  EXPECT_EQ(Access::vertices(director)->getPosition(), Vec2(0, 22));
}

TEST_F(DirectorStatsTest, SwitchedOffNothingIsMade) {
  director->setDisplayStats(false);
  director->mainLoop(1.0f / 60);
  EXPECT_EQ(Access::fps(director), nullptr);
}

}  // namespace
}  // namespace engine
