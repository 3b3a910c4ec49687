#include <gtest/gtest.h>

#include <string>

#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"
#include "engine/platform/GLView.h"

namespace {

using engine::GLView;
using engine::Rect;
using engine::ResolutionPolicy;
using engine::Size;
using engine::Vec2;

struct PolicyCase {
  const char* name;
  ResolutionPolicy policy;
  float scaleX, scaleY;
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
  EXPECT_EQ(engine::Director::getInstance()->getWinSize(), c.design);
}

INSTANTIATE_TEST_SUITE_P(Policies, GLViewDesignResolutionTest, ::testing::ValuesIn(kPolicies),
                         [](const ::testing::TestParamInfo<PolicyCase>& info) {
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
  view->setFrameSize(800.0f, 600.0f);
  EXPECT_EQ(view->getDesignResolutionSize(), Size(1024.0f, 768.0f));
  view->release();
}

}  // namespace
