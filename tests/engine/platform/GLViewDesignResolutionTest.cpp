/*
 * Checks how GLView turns a frame size, a design size and a policy into scales, a viewport
 * rectangle and a visible area, and how rectangles in design points become whole pixels. One table
 * of cases feeds the three parameterised tests, which set the frame size first and the design
 * resolution second, since the fit is worked out from both. Two plain tests cover a view with no
 * accepted design resolution and the truncation to pixels.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/2d/Camera.h"
#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Renderer.h"

namespace {

using engine::GLView;
using engine::Rect;
using engine::ResolutionPolicy;
using engine::Size;
using engine::Vec2;

// The plain ratios are 1280 / 1600 = 0.8 across and 800 / 800 = 1 down. ShowAll uses the smaller
// for both axes, so the height is 640 and bars of 80 remain; NoBorder uses the larger, so 320 of
// the width hangs over, 160 on either side.
struct PolicyCase {
  const char* name;
  ResolutionPolicy policy;
  float scaleX, scaleY;
  // The size after the policy has acted, not the one passed in: FixedWidth keeps 1600 and
  // stretches the height to 800 / 0.8 = 1000, FixedHeight keeps 800 and cuts the width to 1280 /
  // 1.
  Size design;
  Rect viewPort;
};

// A 1600 x 800 design on a 1280 x 800 frame under each policy.
const PolicyCase kPolicies[] = {
    {"ShowAll", ResolutionPolicy::SHOW_ALL, 0.8f, 0.8f, Size(1600.0f, 800.0f),
     Rect(0.0f, 80.0f, 1280.0f, 640.0f)},
    {"NoBorder", ResolutionPolicy::NO_BORDER, 1.0f, 1.0f, Size(1600.0f, 800.0f),
     Rect(-160.0f, 0.0f, 1600.0f, 800.0f)},
    {"ExactFit", ResolutionPolicy::EXACT_FIT, 0.8f, 1.0f, Size(1600.0f, 800.0f),
     Rect(0.0f, 0.0f, 1280.0f, 800.0f)},
    {"FixedWidth", ResolutionPolicy::FIXED_WIDTH, 0.8f, 0.8f, Size(1600.0f, 1000.0f),
     Rect(0.0f, 0.0f, 1280.0f, 800.0f)},
    {"FixedHeight", ResolutionPolicy::FIXED_HEIGHT, 1.0f, 1.0f, Size(1280.0f, 800.0f),
     Rect(0.0f, 0.0f, 1280.0f, 800.0f)},
};

class GLViewDesignResolutionTest : public ::testing::TestWithParam<PolicyCase> {
 protected:
  void TearDown() override {
    view->release();
    engine::Director* director = engine::Director::getInstance();
    director->end();
    director->mainLoop();
    engine::PoolManager::destroyInstance();
  }

  // The fixture owns the reference that comes with new, and TearDown gives it back.
  GLView* view = new GLView();
};

TEST_P(GLViewDesignResolutionTest, ScalesAndViewportFollowThePolicyAndTheDirectorTakesTheDesignSize) {
  const PolicyCase& c = GetParam();
  view->setFrameSize(1280.0f, 800.0f);
  view->setDesignResolutionSize(1600.0f, 800.0f, c.policy);
  EXPECT_FLOAT_EQ(view->getScaleX(), c.scaleX);
  EXPECT_FLOAT_EQ(view->getScaleY(), c.scaleY);
  EXPECT_EQ(view->getDesignResolutionSize(), c.design);
  EXPECT_TRUE(view->getViewPortRect().equals(c.viewPort));
  // The view was not handed over with setOpenGLView; setting the design resolution is enough to
  // give the director its size.
  EXPECT_EQ(engine::Director::getInstance()->getWinSize(), c.design);
}

INSTANTIATE_TEST_SUITE_P(Policies, GLViewDesignResolutionTest, ::testing::ValuesIn(kPolicies),
                         [](const ::testing::TestParamInfo<PolicyCase>& info) {
                           // GoogleTest builds test names from this, so a case name must be unique
                           // and free of spaces and punctuation.
                           return std::string(info.param.name);
                         });

TEST(GLViewFrameTest, FrameSizeBecomesTheDesignSizeUntilOneIsSet) {
  auto* view = new GLView();
  view->setFrameSize(1024.0f, 768.0f);
  EXPECT_EQ(view->getDesignResolutionSize(), Size(1024.0f, 768.0f));
  EXPECT_EQ(view->getVisibleSize(), Size(1024.0f, 768.0f));
  EXPECT_EQ(view->getVisibleOrigin(), Vec2(0.0f, 0.0f));

  // A zero-sized design resolution is ignored.
  view->setDesignResolutionSize(0.0f, 600.0f, ResolutionPolicy::SHOW_ALL);
  // The second frame size does not replace the design size taken from the first, so 1024 x 768
  // also shows that the 0 x 600 call had no effect.
  view->setFrameSize(800.0f, 600.0f);
  EXPECT_EQ(view->getDesignResolutionSize(), Size(1024.0f, 768.0f));
  view->release();
}

TEST_P(GLViewDesignResolutionTest, VisibleAreaIsTheFramesPartOfTheDesignUnderNoBorderOnly) {
  const PolicyCase& c = GetParam();
  view->setFrameSize(1280.0f, 800.0f);
  view->setDesignResolutionSize(1600.0f, 800.0f, c.policy);
  const bool noBorder = c.policy == ResolutionPolicy::NO_BORDER;
  EXPECT_EQ(view->getVisibleSize(), noBorder ? Size(1280.0f, 800.0f) : c.design);
  // The 160 points cut off on the left at scale 1 are where the visible part begins.
  EXPECT_EQ(view->getVisibleOrigin(), noBorder ? Vec2(160.0f, 0.0f) : Vec2(0.0f, 0.0f));
  EXPECT_TRUE(view->getVisibleRect().equals(view->getSafeAreaRect()));
}

TEST_P(GLViewDesignResolutionTest, ViewportAndScissorGoToPixelsAndTheScissorComesBack) {
  const PolicyCase& c = GetParam();
  view->setFrameSize(1280.0f, 800.0f);
  view->setDesignResolutionSize(1600.0f, 800.0f, c.policy);

  view->setViewPortInPoints(0.0f, 0.0f, c.design.width, c.design.height);
  const engine::Viewport& viewport = engine::Camera::getDefaultViewport();
  EXPECT_EQ(viewport.x, static_cast<int>(c.viewPort.origin.x));
  EXPECT_EQ(viewport.y, static_cast<int>(c.viewPort.origin.y));
  EXPECT_EQ(viewport.width, static_cast<unsigned>(c.viewPort.size.width));
  EXPECT_EQ(viewport.height, static_cast<unsigned>(c.viewPort.size.height));

  view->setScissorInPoints(100.0f, 50.0f, 200.0f, 100.0f);
  const float* pixels = engine::Director::getInstance()->getRenderer()->getScissorRect();
  // Under ShowAll this is 100 * 0.8 + 0 = 80 and the width 200 * 0.8 = 160; under NoBorder the
  // left edge is 100 - 160 = -60.
  EXPECT_FLOAT_EQ(pixels[0], static_cast<float>(static_cast<int>(100.0f * c.scaleX + c.viewPort.origin.x)));
  EXPECT_FLOAT_EQ(pixels[2], static_cast<float>(static_cast<unsigned>(200.0f * c.scaleX)));
  const engine::Rect back = view->getScissorRect();
  // Pixels were cut to whole numbers on the way in, so the way back may be off by up to one pixel,
  // which is 1 / 0.8 = 1.25 points at scale 0.8.
  EXPECT_NEAR(back.origin.x, 100.0f, 1.0f / c.scaleX);
  EXPECT_NEAR(back.origin.y, 50.0f, 1.0f / c.scaleY);
  EXPECT_NEAR(back.size.width, 200.0f, 1.0f / c.scaleX);
  EXPECT_NEAR(back.size.height, 100.0f, 1.0f / c.scaleY);
}

TEST(GLViewViewportTest, TruncatesToWholePixels) {
  auto* view = new GLView();
  view->setFrameSize(1000.0f, 700.0f);
  // Scale 0.625 with bars of 100 at the top and bottom.
  view->setDesignResolutionSize(1600.0f, 800.0f, ResolutionPolicy::SHOW_ALL);
  // The origin lands at 0.625 and 100.625 and the size is 1.875, giving 0, 100 and 1. Rounding to
  // nearest would give 1, 101 and 2.
  view->setViewPortInPoints(1.0f, 1.0f, 3.0f, 3.0f);
  const engine::Viewport& viewport = engine::Camera::getDefaultViewport();
  EXPECT_EQ(viewport.x, 0);
  EXPECT_EQ(viewport.y, 100);
  EXPECT_EQ(viewport.width, 1u);
  EXPECT_EQ(viewport.height, 1u);
  view->release();
  engine::Director* director = engine::Director::getInstance();
  director->end();
  director->mainLoop();
  engine::PoolManager::destroyInstance();
}

}  // namespace
