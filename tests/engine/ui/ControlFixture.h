// Controls on a headless director with a recording GPU: sprite frames of
// chosen sizes on one recorded texture, and touches placed by their point in
// drawing coordinates.
#pragma once

#include "support/TestEnvironment.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Touch.h"
#include "engine/extension/Control.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/DrawingFixture.h"
#include "engine/scene/SpriteFixture.h"

namespace uitest {

// Writes every control event it hears, with the sender, into a list.
class EventProbe : public engine::Ref {
 public:
  void onEvent(engine::Ref* sender, engine::extension::ControlEvent event) {
    heard.push_back(static_cast<int>(event));
    senders.push_back(sender);
  }
  void onOther(engine::Ref* /*sender*/, engine::extension::ControlEvent event) {
    heard.push_back(-static_cast<int>(event));
  }
  std::vector<int> heard;
  std::vector<engine::Ref*> senders;
};

// Touches placed by their point in drawing coordinates of the 1280 × 800
// design, on top of a scene-graph fixture.
template <class Base>
class TouchFixture : public Base {
 protected:
  void TearDown() override {
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    for (auto* touch : touches) touch->release();
    Base::TearDown();
  }

  engine::Touch* touchAt(engine::Vec2 point) {
    auto* touch = new engine::Touch();
    touch->setTouchInfo(0, point.x, 800.0f - point.y);
    touches.push_back(touch);
    return touch;
  }

  std::vector<engine::Touch*> touches;
};

class ControlTest : public TouchFixture<scenetest::DrawingTest> {
 protected:
  // A frame of that size in the cache, on the one texture all frames share.
  void addFrame(const std::string& name, float width, float height) {
    if (sheet == nullptr) sheet = recordedTexture(512, 512);
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::createWithTexture(sheet, engine::Rect(0, 0, width, height)), name);
  }

  engine::Sprite* sprite(float width, float height) {
    return engine::Sprite::createWithTexture(
        recordedTexture(static_cast<uint32_t>(width), static_cast<uint32_t>(height)));
  }

  engine::Texture2D* sheet = nullptr;
};

// The images the application ships, read from the source tree's resources
// onto a device that takes real pixels.
class ShippedImagesTest : public TouchFixture<scenetest::SpriteTest> {
 protected:
  void SetUp() override {
    TouchFixture<scenetest::SpriteTest>::SetUp();
    engine::FileUtils::getInstance()->addSearchPath(halcytest::sourceDirectory() + "/Resources/", true);
  }
};

}  // namespace uitest
