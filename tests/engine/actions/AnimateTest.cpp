// Frame animations played on sprites: split times, passes, the frame shown at
// each step, the original frame restored, notifications, and the reverse.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/2d/Animate.h"
#include "engine/2d/Animation.h"
#include "engine/2d/AnimationFrame.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/scene/SpriteFixture.h"

namespace scenetest {
namespace {

using engine::Animate;
using engine::Animation;
using engine::AnimationFrame;
using engine::Rect;
using engine::SpriteFrame;
using engine::Value;
using engine::ValueMap;

class AnimateTest : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    for (int i = 0; i < 4; ++i)
      frames.push_back(SpriteFrame::createWithTexture(texture(8, 8), Rect(0, 0, 8, 8)));
    original = SpriteFrame::createWithTexture(texture(8, 8), Rect(0, 0, 8, 8));
    sprite = engine::Sprite::createWithSpriteFrame(original);
  }

  // Entries of the given units on frames 0, 1, 2 …; user data where noted is non-empty.
  Animation* animation(std::initializer_list<float> units, float delayPerUnit, uint32_t loops = 1,
                       std::initializer_list<int> noted = {}) {
    engine::Vector<AnimationFrame*> entries;
    int i = 0;
    for (float u : units) {
      ValueMap info;
      for (int n : noted) {
        if (n == i) info["entry"] = Value(i);
      }
      entries.pushBack(AnimationFrame::create(frames[static_cast<size_t>(i)], u, info));
      ++i;
    }
    return Animation::create(entries, delayPerUnit, loops);
  }

  int shown() const {
    for (size_t i = 0; i < frames.size(); ++i) {
      if (sprite->getSpriteFrame() == frames[i]) return static_cast<int>(i);
    }
    return sprite->getSpriteFrame() == original ? -1 : -2;
  }

  std::vector<SpriteFrame*> frames;
  SpriteFrame* original = nullptr;
  engine::Sprite* sprite = nullptr;
};

TEST_F(AnimateTest, SplitTimesFollowTheUnits) {
  struct Row {
    std::initializer_list<float> units;
    float delay;
    std::vector<float> splits;
    float duration;
  };
  const Row rows[] = {
      {{1, 1}, 0.5f, {0, 0.5f}, 1.0f},
      {{1, 2, 1}, 0.25f, {0, 0.25f, 0.75f}, 1.0f},
      // Nothing to divide by: every entry starts at once, and no split time is a NaN.
      {{0, 0, 0}, 0.5f, {0, 0, 0}, 0.0f},
      {{1, 1}, 0.0f, {0, 0.5f}, 0.0f},
      {{}, 0.5f, {}, 0.0f},
  };
  for (const Row& row : rows) {
    Animate* animate = Animate::create(animation(row.units, row.delay));
    ASSERT_NE(animate, nullptr);
    EXPECT_EQ(animate->getSplitTimes(), row.splits);
    EXPECT_EQ(animate->getDuration(), row.duration);
  }
  EXPECT_EQ(Animate::create(nullptr), nullptr);
}

TEST_F(AnimateTest, EntriesAppearAtTheirSplitTimes) {
  Animate* animate = Animate::create(animation({1, 1}, 0.5f));
  animate->startWithTarget(sprite);
  animate->step(0.0f);
  EXPECT_EQ(shown(), 0);
  animate->step(0.4f);
  EXPECT_EQ(shown(), 0);
  animate->step(0.1f);
  EXPECT_EQ(shown(), 1);
  animate->step(0.5f);
  EXPECT_TRUE(animate->isDone());
  animate->stop();
  EXPECT_EQ(shown(), 1);  // without the restore flag the last entry stays
}

TEST_F(AnimateTest, PassesStartAgainFromTheFirstEntry) {
  Animate* animate = Animate::create(animation({1, 1}, 0.5f, 3));
  EXPECT_EQ(animate->getDuration(), 3.0f);
  animate->startWithTarget(sprite);
  animate->update(0.1f);
  EXPECT_EQ(shown(), 0);
  animate->update(0.3f);  // 0.9 of the first pass
  EXPECT_EQ(shown(), 1);
  animate->update(0.4f);  // 1.2: the second pass, before its second entry
  EXPECT_EQ(animate->getExecutedLoops(), 1u);
  EXPECT_EQ(shown(), 0);
  // At the end every entry not yet shown in the last pass is shown in turn.
  animate->update(1.0f);
  EXPECT_EQ(shown(), 1);
}

TEST_F(AnimateTest, TheRestoreFlagPutsTheOriginalFrameBack) {
  Animation* restoring = animation({1, 1}, 0.5f);
  restoring->setRestoreOriginalFrame(true);
  Animate* animate = Animate::create(restoring);
  const engine::BlendFunc additive{engine::backend::BlendFactor::ONE, engine::backend::BlendFactor::ONE};
  sprite->setBlendFunc(additive);
  animate->startWithTarget(sprite);
  animate->update(1.0f);
  EXPECT_EQ(shown(), 1);
  EXPECT_EQ(sprite->getBlendFunc().dst, additive.dst);  // showing a frame keeps the blend function
  animate->stop();
  EXPECT_EQ(shown(), -1);

  // The original is taken again at every start.
  sprite->setSpriteFrame(frames[3]);
  animate->startWithTarget(sprite);
  animate->update(0.6f);
  animate->stop();
  EXPECT_EQ(shown(), 3);
}

TEST_F(AnimateTest, EntriesWithUserDataAnnounceThemselves) {
  struct Heard {
    engine::Node* target;
    int entry;
  };
  std::vector<Heard> heard;
  director->getEventDispatcher()->addCustomEventListener(
      "AnimationFrameDisplayedNotification", [&heard](engine::EventCustom* event) {
        const auto* info = static_cast<const engine::AnimationFrameDisplayedInfo*>(event->getUserData());
        heard.push_back({info->target, info->userInfo->at("entry").asInt()});
      });
  Animate* animate = Animate::create(animation({1, 1, 1}, 0.1f, 2, {0, 2}));
  animate->startWithTarget(sprite);
  animate->update(0.0f);
  animate->update(0.25f);  // entry 1 has no user data
  ASSERT_EQ(heard.size(), 1u);
  animate->update(0.6f);  // into the second pass before entry 2 was reached
  ASSERT_EQ(heard.size(), 2u);
  animate->update(1.0f);  // the rest of the last pass
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0].target, sprite);
  EXPECT_EQ(heard[0].entry, 0);
  EXPECT_EQ(heard[1].entry, 0);
  EXPECT_EQ(heard[2].entry, 2);
}

TEST_F(AnimateTest, TheReversePlaysClonesLastFirst) {
  Animation* forward = animation({1, 2}, 0.5f, 2);
  forward->setRestoreOriginalFrame(true);
  Animate* reversed = Animate::create(forward)->reverse();
  ASSERT_NE(reversed, nullptr);
  Animation* backward = reversed->getAnimation();
  ASSERT_EQ(backward->getFrames().size(), 2u);
  EXPECT_EQ(backward->getFrames().at(0)->getDelayUnits(), 2.0f);
  EXPECT_NE(backward->getFrames().at(0), forward->getFrames().at(1));
  EXPECT_NE(backward->getFrames().at(0)->getSpriteFrame(), frames[1]);
  EXPECT_EQ(backward->getLoops(), 2u);
  EXPECT_TRUE(backward->getRestoreOriginalFrame());
  ASSERT_EQ(reversed->getSplitTimes().size(), 2u);
  EXPECT_EQ(reversed->getSplitTimes()[0], 0.0f);
  EXPECT_FLOAT_EQ(reversed->getSplitTimes()[1], 2.0f / 3.0f);

  Animate* copy = Animate::create(forward)->clone();
  EXPECT_NE(copy->getAnimation(), forward);
  EXPECT_EQ(copy->getAnimation()->getFrames().at(0), forward->getFrames().at(0));
}

TEST_F(AnimateTest, EntriesAddedLaterAreNotPlayed) {
  Animation* growing = animation({1}, 0.5f);
  Animate* animate = Animate::create(growing);
  growing->addSpriteFrame(frames[3]);
  animate->startWithTarget(sprite);
  animate->update(1.0f);
  EXPECT_EQ(shown(), 0);
}

}  // namespace
}  // namespace scenetest
