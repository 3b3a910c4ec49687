// Scrolling layers driven in the window: rubber-band edges and springs, a
// fling coming to rest, one active layer at a time, pinch and wheel zoom
// around the fingers or cursor, the pull tab, and nested clipping in pixels.
#include <fstream>
#include <sstream>

#include "AppWindowFixture.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Touch.h"
#include "platform/SystemLog.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PELog.h"

namespace uitest {
namespace {

const engine::Color4B kRed(255, 0, 0, 255);

class ScrollingLayerTest : public AppWindowTest {
 protected:
  void SetUp() override {
    logPath = std::string(::testing::TempDir()) + "/scrolling-layer.log";
    std::remove(logPath.c_str());
    ::setenv(platform::kSystemLogFileVariable, logPath.c_str(), 1);
    PELog_SetEnabled(true);
    AppWindowTest::SetUp();
  }
  void TearDown() override {
    AppWindowTest::TearDown();
    PEScrollingLayer::activeScrollingLayer = nullptr;
    PELog_SetEnabled(false);
    ::unsetenv(platform::kSystemLogFileVariable);
  }

  // A 300 × 200 layer with its lower left corner at the origin given, holding
  // rows of 40 points built downward from the top of the inner node.
  PEScrollingLayer* list(const Vec2& origin, int rows, int pullTab = 0) {
    PEScrollingLayer* layer = PEScrollingLayer::create(pullTab, 300, 200);
    layer->setPosition(origin);
    for (int row = 0; row < rows; ++row) {
      engine::LayerColor* cell = block(engine::Color4B(static_cast<uint8_t>(40 + row * 5 % 200), 80, 160, 255),
                                       Size(300, 38));
      cell->setPosition(0, -40.0f * (row + 1) + 1);
      layer->innerNode->addChild(cell);
    }
    layer->setScrollRect(engine::Rect(0, 0, 300, 40.0f * rows));
    scene->addChild(layer);
    frame();  // drawn once, so its clip rectangle is known
    return layer;
  }

  std::string log() const {
    std::ifstream in(logPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string logPath;
};

TEST_F(ScrollingLayerTest, ADragPastTheTopIsDampedAndSpringsBackWhenReleased) {
  PEScrollingLayer* layer = list(Vec2(100, 100), 10);
  engine::Node* inner = layer->innerNode;
  ASSERT_FLOAT_EQ(inner->getPositionY(), 200.0f);  // the top row at the top
  began(Vec2(250, 250));
  moved(Vec2(250, 240));
  // At the limit a drag still moves one to one; past it every point counts less.
  EXPECT_NEAR(inner->getPositionY(), 190.0f, 0.01f);
  step();
  moved(Vec2(250, 230));
  EXPECT_NEAR(inner->getPositionY(), 185.0f, 0.01f);
  for (int i = 0; i < 40; ++i) {
    step();
    moved(Vec2(250, 230 - i - 1.0f));
  }
  // Far past the edge each further point of finger travel moves it little.
  const float pulled = inner->getPositionY();
  step();
  moved(Vec2(250, 189));
  EXPECT_NEAR(inner->getPositionY() - pulled, -1 / ((200 - pulled) / 10 + 1), 0.01f);
  EXPECT_LT(pulled - inner->getPositionY(), 0.3f);
  ended(Vec2(250, 189));
  float previous = inner->getPositionY();
  step();
  // A fifth of the remaining distance (less the friction) per frame.
  EXPECT_NEAR(inner->getPositionY() - previous, (200 - previous) / 5 - 0.4f, 0.01f);
  frames(60);
  EXPECT_LE(inner->getPositionY(), 200.0f);
  EXPECT_GE(inner->getPositionY(), 197.5f);
  screenshot("scrolling-spring-back");
}

TEST_F(ScrollingLayerTest, ContentShorterThanTheLayerSpringsBackToTheTop) {
  PEScrollingLayer* layer = list(Vec2(100, 100), 2);
  engine::Node* inner = layer->innerNode;
  began(Vec2(250, 200));
  for (int i = 1; i <= 5; ++i) {
    step();
    moved(Vec2(250, 200 + 10.0f * i));
  }
  // The limits swap: every point of the drag is damped.
  EXPECT_LT(inner->getPositionY(), 250.0f);
  ended(Vec2(250, 250));
  frames(90);
  EXPECT_NEAR(inner->getPositionY(), 200.0f, 2.5f);
}

TEST_F(ScrollingLayerTest, AFlingKeepsMovingAndSlowsByFrictionUntilItRests) {
  PEScrollingLayer* layer = list(Vec2(100, 100), 40);
  engine::Node* inner = layer->innerNode;
  began(Vec2(250, 120));
  for (int i = 1; i <= 5; ++i) {
    step();
    moved(Vec2(250, 120 + 20.0f * i));
  }
  ended(Vec2(250, 220));
  EXPECT_NEAR(layer->getVelocity().y, 20.0f, 0.01f);
  std::vector<float> steps;
  for (int i = 0; i < 60; ++i) {
    const float before = inner->getPositionY();
    frame();
    steps.push_back(inner->getPositionY() - before);
  }
  EXPECT_NEAR(steps[0], 19.6f, 0.01f);
  EXPECT_NEAR(steps[1], 19.2f, 0.01f);
  EXPECT_NEAR(steps[48], 0.4f, 0.01f);  // 19.6 - 48 × 0.4
  EXPECT_EQ(steps[49], 0.0f);           // below 0.1 it stops
  EXPECT_EQ(steps[59], 0.0f);
}

TEST_F(ScrollingLayerTest, OnlyTheActiveLayerFollowsAGesture) {
  PEScrollingLayer* left = list(Vec2(50, 100), 20);
  PEScrollingLayer* right = list(Vec2(450, 100), 20);
  left->consumesTouch = right->consumesTouch = false;
  began(Vec2(200, 200), 0);
  EXPECT_EQ(PEScrollingLayer::activeScrollingLayer, left);
  began(Vec2(600, 200), 1);
  moved(Vec2(600, 260), 1);
  EXPECT_FLOAT_EQ(right->innerNode->getPositionY(), 200.0f);
  EXPECT_EQ(right->getState(), PEScrollingLayer::IDLE);
  moved(Vec2(200, 230), 0);
  EXPECT_NEAR(left->innerNode->getPositionY(), 230.0f, 0.01f);
  ended(Vec2(600, 260), 1);
  ended(Vec2(200, 230), 0);
  EXPECT_EQ(PEScrollingLayer::activeScrollingLayer, nullptr);
}

TEST_F(ScrollingLayerTest, APinchScalesAroundThePointBetweenTheFingersWithinTheLimits) {
  PEScrollingLayer* layer = list(Vec2(100, 100), 10);
  layer->setTouchMode(1);
  engine::Node* inner = layer->innerNode;
  touches(&engine::GLView::handleTouchesBegin, {{0, Vec2(200, 200)}, {1, Vec2(300, 200)}});
  EXPECT_EQ(layer->getState(), PEScrollingLayer::PINCHING);
  const Vec2 focal = inner->convertToNodeSpace(Vec2(250, 200));
  auto moveBoth = [this](const Vec2& a, const Vec2& b) {
    touches(static_cast<void (engine::GLView::*)(int, const intptr_t[], const float[], const float[])>(
                &engine::GLView::handleTouchesMove),
            {{0, a}, {1, b}});
    step();
  };
  moveBoth(Vec2(180, 200), Vec2(380, 200));  // 100 apart, now 200
  EXPECT_FLOAT_EQ(inner->getScale(), 2.0f);
  const Vec2 under = inner->convertToWorldSpace(focal);
  EXPECT_NEAR(under.x, 280.0f, 0.01f);
  EXPECT_NEAR(under.y, 200.0f, 0.01f);
  moveBoth(Vec2(240, 200), Vec2(260, 200));  // 20 apart
  EXPECT_FLOAT_EQ(inner->getScale(), 0.3f);
  // One finger lifts: the other is ignored until it lifts too.
  touches(&engine::GLView::handleTouchesEnd, {{0, Vec2(240, 200)}});
  EXPECT_EQ(layer->getState(), PEScrollingLayer::PINCH_OVER);
  touches(&engine::GLView::handleTouchesEnd, {{1, Vec2(260, 200)}});
  EXPECT_EQ(layer->getState(), PEScrollingLayer::IDLE);
}

TEST_F(ScrollingLayerTest, InOneFingerModeAPinchCannotScale) {
  PEScrollingLayer* layer = list(Vec2(100, 100), 10);
  engine::Touch second;
  second.setTouchInfo(7, 300, 231);
  layer->beginPinch(&second);
  EXPECT_EQ(layer->innerNode->getScale(), 1.0f);
  EXPECT_NE(log().find("ScrollingLayer(300x200): cannot scale"), std::string::npos) << log();
}

TEST_F(ScrollingLayerTest, TheWheelScrollsOrScalesUnderTheCursorButNotDuringADrag) {
  PEScrollingLayer* layer = list(Vec2(100, 100), 20);
  engine::Node* inner = layer->innerNode;
  // GLFW's upward turn is a negative engine offset: the list scrolls back up,
  // which the top limit stops.
  wheel(Vec2(250, 200), 1);
  frame();
  EXPECT_FLOAT_EQ(inner->getPositionY(), 200.0f);
  wheel(Vec2(250, 200), -2);
  frame();
  EXPECT_FLOAT_EQ(inner->getPositionY(), 210.0f);
  // Outside the layer nothing happens.
  wheel(Vec2(700, 50), -2);
  frame();
  EXPECT_FLOAT_EQ(inner->getPositionY(), 210.0f);
  layer->removeFromParent();

  // Scaling: the content point under the cursor stays there.
  layer = list(Vec2(100, 100), 20);
  inner = layer->innerNode;
  layer->setTouchMode(1);
  const Vec2 focal = inner->convertToNodeSpace(Vec2(250, 200));
  wheel(Vec2(250, 200), -2);
  frame();
  EXPECT_FLOAT_EQ(inner->getScale(), 1.5f);
  const Vec2 under = inner->convertToWorldSpace(focal);
  EXPECT_NEAR(under.x, 250.0f, 0.01f);
  EXPECT_NEAR(under.y, 200.0f, 0.01f);

  began(Vec2(250, 200));
  wheel(Vec2(250, 200), -2);
  frame();
  EXPECT_FLOAT_EQ(inner->getScale(), 1.5f);
  EXPECT_NE(log().find("may conflict mode=1002"), std::string::npos) << log();
  ended(Vec2(250, 200));
}

TEST_F(ScrollingLayerTest, ThePullTabResizesButNeverToTenPointsOrLess) {
  struct Delegate : PEScrollingLayerDelegate {
    int resized = 0;
    void onResized(PEScrollingLayer*) override { ++resized; }
  } delegate;
  PEScrollingLayer* layer = list(Vec2(100, 100), 10, 1);
  ASSERT_NE(layer->getPullTab(), nullptr);
  layer->delegate = &delegate;
  const Vec2 tab = layer->convertToWorldSpace(layer->getPullTab()->getPosition() - Vec2(4, 4));
  began(tab);
  EXPECT_EQ(layer->getState(), PEScrollingLayer::RESIZING);
  moved(tab - Vec2(100, 0));
  EXPECT_NEAR(layer->getContentSize().width, 200.0f, 0.01f);
  moved(tab - Vec2(280, 0));
  const float narrow = layer->getContentSize().width;
  EXPECT_NEAR(narrow, 20.0f, 0.01f);
  moved(tab - Vec2(295, 0));  // would be 5 wide
  EXPECT_EQ(layer->getContentSize().width, narrow);
  EXPECT_EQ(delegate.resized, 2);
  EXPECT_EQ(layer->getPullTab()->getPositionX(), narrow);
  ended(tab - Vec2(295, 0));
  layer->delegate = nullptr;
}

TEST_F(ScrollingLayerTest, AClippingLayerInsideAnotherDrawsOnlyInTheIntersection) {
  PEClippingLayer* outer = PEClippingLayer::create();
  outer->setContentSize(Size(200, 200));
  outer->setPosition(100, 100);
  scene->addChild(outer);
  PEClippingLayer* inner = PEClippingLayer::create();
  inner->setContentSize(Size(200, 200));
  inner->setPosition(100, 100);  // (200, 200) to (400, 400) on screen
  outer->addChild(inner);
  engine::LayerColor* paint = block(kRed, Size(800, 431));
  paint->setPosition(-200, -200);
  inner->addChild(paint);
  // A sibling after the clipped subtree draws unclipped again.
  engine::LayerColor* after = block(engine::Color4B(0, 255, 0, 255), Size(20, 20));
  after->setPosition(700, 20);
  scene->addChild(after);
  frames(2);
  screenshot("clipping-nested");
  EXPECT_EQ(pixel(250, 250), (Rgb{255, 0, 0}));
  EXPECT_EQ(pixel(150, 150), (Rgb{0, 0, 0}));
  EXPECT_EQ(pixel(350, 350), (Rgb{0, 0, 0}));
  EXPECT_EQ(pixel(250, 350), (Rgb{0, 0, 0}));
  EXPECT_EQ(pixel(710, 30), (Rgb{0, 255, 0}));
  EXPECT_EQ(inner->getClipRect().origin, Vec2(200, 200));
  EXPECT_EQ(inner->getClipRect().size, Size(100, 100));
}

}  // namespace
}  // namespace uitest
