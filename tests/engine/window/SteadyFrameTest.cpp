// A steady frame in a real window makes no heap allocation, from the scene's
// updates through the renderer and the GPU layer to the presenter's thread:
// neither a frame in which every sprite moves (drawn whole) nor one in which a
// single sprite moves over a still scene (drawn and shown only where it
// changed). Allocations are counted through the executable's own operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "DesignWindow.h"
#include "bench/engine/sprites/AllocationCounter.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"

namespace {

constexpr float kFrameTime = 1.0f / 60;

struct Case {
  const char* name;
  int moving;
  int still;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class SteadyFrameTest : public testing::TestWithParam<Case> {};

TEST_P(SteadyFrameTest, MakesNoHeapAllocation) {
  const Case c = GetParam();
  std::atomic<unsigned long> windowId{0};
  engine::GLViewImpl* view = halcytest::openDesignWindow("halcy steady frame test", windowId);
  ASSERT_NE(view, nullptr) << "no window or graphics device";
  auto* director = engine::Director::getInstance();
  director->setClearColor(engine::Color4F(0.12f, 0.16f, 0.24f, 1.0f));

  auto* scene = engine::Scene::create();
  std::vector<engine::Sprite*> moving;
  for (int i = 0; i < c.moving + c.still; ++i) {
    engine::Sprite* sprite = demo::createCheckerSprite(32.0f);
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(static_cast<float>(37 * i % 1200), static_cast<float>(53 * i % 740));
    scene->addChild(sprite);
    if (i < c.moving) moving.push_back(sprite);
  }
  // Each moving sprite walks right and wraps round, at fractional positions.
  int frame = 0;
  director->getScheduler()->schedule(
      [&](float) {
        ++frame;
        for (size_t i = 0; i < moving.size(); ++i) {
          engine::Vec2 at = moving[i]->getPosition();
          at.x = at.x > 1240.0f ? 0.25f : at.x + 1.5f + 0.25f * static_cast<float>(i % 3);
          moving[i]->setPosition(at);
        }
      },
      scene, 0.0f, false, "walk");
  director->runWithScene(scene);

  // The first frames make what a frame keeps: buffers, the drawables' records
  // and the presenter's image.
  for (int i = 0; i < 40; ++i) director->mainLoop(kFrameTime);
  const uint64_t before = bench::allocationCount();
  for (int i = 0; i < 60; ++i) director->mainLoop(kFrameTime);
  const uint64_t allocations = bench::allocationCount() - before;

  EXPECT_GT(frame, 90) << "the scene's update did not run";
  EXPECT_EQ(allocations, 0u) << c.name << ": " << allocations << " allocations in 60 frames";
}

INSTANTIATE_TEST_SUITE_P(Frames, SteadyFrameTest,
                         testing::Values(Case{"EverySpriteMoves", 300, 0}, Case{"OneSpriteMovesOverAStillScene", 1, 300}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
