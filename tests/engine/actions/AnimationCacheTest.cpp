// Frame animations as data, the animation cache and its property lists of
// formats 1 and 2, and sprites showing a frame of a cached animation.
#include <gtest/gtest.h>

#include "engine/2d/Animation.h"
#include "engine/2d/AnimationCache.h"
#include "engine/2d/AnimationFrame.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/SheetMaker.h"
#include "engine/scene/SpriteFixture.h"
#include "support/TestEnvironment.h"

namespace scenetest {
namespace {

using engine::Animation;
using engine::AnimationCache;
using engine::AnimationFrame;
using engine::Rect;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Checks the animation cache by building property lists in memory, writing them to a temporary
// folder and loading them back through the real file path, so reading a list is tested along with
// what it gives. Each test starts with three named sprite frames in the shared sprite frame cache,
// which the lists refer to by name. The results are then looked up by animation name and their
// entries compared with the fixture's frames by pointer. Both caches are singletons, so teardown
// destroys them to keep one test's names out of the next.
class AnimationCacheTest : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    cache = AnimationCache::getInstance();
    // The three frames have equal rectangles, so tests tell them apart by pointer through the
    // frames map.
    for (const char* name : {"walk1.png", "walk2.png", "jump.png"}) {
      SpriteFrame* frame = SpriteFrame::createWithTexture(texture(8, 8), Rect(0, 0, 8, 8));
      SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
      frames[name] = frame;
    }
  }
  // The caches go before the base fixture is torn down, the reverse of the order in SetUp.
  void TearDown() override {
    AnimationCache::destroyInstance();
    SpriteFrameCache::destroyInstance();
    SpriteTest::TearDown();
  }

  // Writes the dictionary as a property list and loads it into the cache.
  void load(ValueMap root, const std::string& name = "animations.plist") {
    // The name is appended as it stands and may include a subfolder, which has to exist before the
    // write.
    const std::string path = folder + name;
    // A failed write ends only this helper, not the test that called it; the cache is then left as
    // it was and the caller's own expectations fail next.
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(root, path));
    cache->addAnimationsWithFile(path);
  }

  // Builds a list with a properties dictionary. The empty spritesheets array is needed: a list
  // that has properties but no such key adds no animation, as the end of
  // MissingAndMalformedFilesAddNothing shows.
  static ValueMap withAnimations(ValueMap animations, int format) {
    ValueMap properties;
    properties["format"] = Value(format);
    properties["spritesheets"] = Value(ValueVector{});
    ValueMap root;
    root["animations"] = Value(std::move(animations));
    root["properties"] = Value(std::move(properties));
    return root;
  }

  // In format 1 the frames are bare names and one delay serves them all; there are no units, loops
  // or user data.
  static ValueMap format1(std::initializer_list<const char*> names, float delay) {
    ValueVector list;
    for (const char* name : names) list.emplace_back(name);
    ValueMap description;
    description["frames"] = Value(list);
    description["delay"] = Value(delay);
    return description;
  }

  // The smallest format 2 entry. Without a delayUnits key it is read as 0 units, so tests that
  // need a length must add one.
  static ValueMap entry(const char* frame) {
    ValueMap made;
    made["spriteframe"] = Value(frame);
    return made;
  }

  // GoogleTest constructs a new fixture object for each test, so this initializer runs once per
  // test.
  std::string folder = halcytest::makeTemporaryFolder("animations");
  AnimationCache* cache = nullptr;
  // Plain pointers that own nothing. Looking up a misspelled name with [] inserts a null pointer
  // instead of failing.
  std::map<std::string, SpriteFrame*> frames;
};

TEST_F(AnimationCacheTest, AnimationsCountTheirEntriesInUnits) {
  Animation* walk = Animation::createWithSpriteFrames({frames["walk1.png"], frames["walk2.png"]}, 0.5f);
  EXPECT_EQ(walk->getFrames().size(), 2u);
  // Each sprite frame becomes an entry of 1 unit: 1 + 1 = 2 units, and 2 × 0.5 s = 1 s.
  EXPECT_EQ(walk->getTotalDelayUnits(), 2.0f);
  EXPECT_EQ(walk->getDuration(), 1.0f);
  EXPECT_EQ(walk->getLoops(), 1u);
  EXPECT_FALSE(walk->getRestoreOriginalFrame());

  ValueMap note;
  note["step"] = Value(1);
  Animation* uneven = Animation::create({AnimationFrame::create(frames["walk1.png"], 1, {}),
                                         AnimationFrame::create(frames["walk2.png"], 2, note),
                                         AnimationFrame::create(frames["jump.png"], 1, {})},
                                        0.25f, 3);
  EXPECT_EQ(uneven->getTotalDelayUnits(), 4.0f);
  // 1 + 2 + 1 = 4 units of 0.25 s make 1 s. The 3 loops are not counted in; the duration is that
  // of a single pass.
  EXPECT_EQ(uneven->getDuration(), 1.0f);
  uneven->setRestoreOriginalFrame(true);

  // A clone shares the entries and recounts their units.
  Animation* copy = uneven->clone();
  ASSERT_EQ(copy->getFrames().size(), 3u);
  EXPECT_EQ(copy->getFrames().at(1), uneven->getFrames().at(1));
  EXPECT_EQ(copy->getTotalDelayUnits(), 4.0f);
  EXPECT_EQ(copy->getLoops(), 3u);
  EXPECT_TRUE(copy->getRestoreOriginalFrame());

  // An entry's clone has its own sprite frame and the same user data.
  AnimationFrame* entryCopy = uneven->getFrames().at(1)->clone();
  EXPECT_NE(entryCopy->getSpriteFrame(), frames["walk2.png"]);
  EXPECT_TRUE(entryCopy->getSpriteFrame()->getRect().equals(Rect(0, 0, 8, 8)));
  EXPECT_EQ(entryCopy->getDelayUnits(), 2.0f);
  EXPECT_EQ(entryCopy->getUserInfo().at("step").asInt(), 1);

  Animation* empty = Animation::create();
  empty->addSpriteFrameWithFile(folder + "missing.png");
  // An image that can't be loaded adds no entry at all, so the duration stays 0.
  EXPECT_TRUE(empty->getFrames().empty());
  EXPECT_EQ(empty->getDuration(), 0.0f);
}

TEST_F(AnimationCacheTest, ImagesBecomeWholeTextureEntries) {
  writeSheetTexture(folder + "sheet.png", standardSheet());
  Animation* animation = Animation::create();
  animation->addSpriteFrameWithFile(folder + "sheet.png");
  ASSERT_EQ(animation->getFrames().size(), 1u);
  EXPECT_TRUE(
      animation->getFrames().at(0)->getSpriteFrame()->getRect().equals(Rect(0, 0, kSheetSize, kSheetSize)));
  animation->addSpriteFrameWithTexture(texture(16, 16), Rect(4, 4, 8, 8));
  // The whole-image entry and the partial-texture entry count 1 unit each.
  EXPECT_EQ(animation->getTotalDelayUnits(), 2.0f);
}

TEST_F(AnimationCacheTest, NamesHoldOneAnimationEach) {
  Animation* first = Animation::create();
  Animation* second = Animation::create();
  // Our own reference, given back by the release at the end of the test.
  first->retain();
  cache->addAnimation(first, "run");
  EXPECT_EQ(first->getReferenceCount(), 3u);  // ours, the pool's and the cache's
  cache->addAnimation(second, "run");
  EXPECT_EQ(cache->getAnimation("run"), second);
  // Replacing the animation under a name drops the cache's reference to the old one: 3 - 1 = 2,
  // ours and the pool's.
  EXPECT_EQ(first->getReferenceCount(), 2u);
  // The same animation again under its own name keeps it alive.
  cache->addAnimation(second, "run");
  EXPECT_EQ(cache->getAnimation("run"), second);
  EXPECT_EQ(cache->getAnimation("never"), nullptr);
  cache->addAnimation(first, "");
  cache->removeAnimation("");
  EXPECT_EQ(cache->getAnimation(""), first);
  cache->removeAnimation("run");
  EXPECT_EQ(cache->getAnimation("run"), nullptr);
  first->release();
}

TEST_F(AnimationCacheTest, FormatOneKeepsTheFramesItFinds) {
  ValueMap animations;
  animations["walk"] = Value(format1({"walk1.png", "walk2.png"}, 0.2f));
  // One name of two is known, so the animation is kept with a single entry.
  animations["half"] = Value(format1({"walk1.png", "nowhere.png"}, 0.2f));
  // No name is known. Format 1 then stores no animation, while format 2 stores an empty one.
  animations["ghost"] = Value(format1({"nowhere.png", "nobody.png"}, 0.2f));
  ValueMap root;
  root["animations"] = Value(animations);  // no properties: format 1
  load(root);

  Animation* walk = cache->getAnimation("walk");
  ASSERT_NE(walk, nullptr);
  ASSERT_EQ(walk->getFrames().size(), 2u);
  EXPECT_EQ(walk->getFrames().at(0)->getSpriteFrame(), frames["walk1.png"]);
  EXPECT_EQ(walk->getFrames().at(1)->getSpriteFrame(), frames["walk2.png"]);
  EXPECT_EQ(walk->getFrames().at(1)->getDelayUnits(), 1.0f);
  EXPECT_FLOAT_EQ(walk->getDelayPerUnit(), 0.2f);
  EXPECT_EQ(walk->getLoops(), 1u);
  EXPECT_FALSE(walk->getRestoreOriginalFrame());
  // Two entries of 1 unit at 0.2 s per unit give 0.4 s.
  EXPECT_FLOAT_EQ(walk->getDuration(), 0.4f);
  ASSERT_NE(cache->getAnimation("half"), nullptr);
  EXPECT_EQ(cache->getAnimation("half")->getFrames().size(), 1u);
  EXPECT_EQ(cache->getAnimation("ghost"), nullptr);
}

TEST_F(AnimationCacheTest, FormatTwoReadsEntriesLoopsAndNotifications) {
  ValueMap noted = entry("walk2.png");
  noted["delayUnits"] = Value(2);
  ValueMap sound;
  // The notification dictionary becomes the entry's user data.
  sound["sound"] = Value("step.wav");
  noted["notification"] = Value(sound);
  ValueMap quiet = entry("jump.png");
  quiet["delayUnits"] = Value("1.5");  // numbers may come as strings
  quiet["notification"] = Value("not a dictionary");

  ValueMap walk;
  // Four entries, of which the third names an unknown frame and is skipped, so the jump entry ends
  // up at index 2.
  walk["frames"] =
      Value(ValueVector{Value(entry("walk1.png")), Value(noted), Value(entry("nowhere.png")), Value(quiet)});
  walk["delayPerUnit"] = Value(0.1f);
  walk["restoreOriginalFrame"] = Value(true);
  ValueMap still;
  still["frames"] = Value(ValueVector{Value(entry("walk1.png"))});
  // An explicit 0 is kept as 0; only a missing loops key gives the default of 1, as for walk.
  still["loops"] = Value(0);
  ValueMap lost;
  lost["frames"] = Value(ValueVector{Value(entry("nowhere.png"))});
  lost["loops"] = Value(4);
  ValueMap animations;
  animations["walk"] = Value(walk);
  animations["still"] = Value(still);
  animations["lost"] = Value(lost);
  load(withAnimations(animations, 2));

  Animation* loaded = cache->getAnimation("walk");
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->getFrames().size(), 3u);
  // A missing delayUnits counts as 0 here, unlike the 1 unit that format 1 gives every entry.
  EXPECT_EQ(loaded->getFrames().at(0)->getDelayUnits(), 0.0f);
  EXPECT_TRUE(loaded->getFrames().at(0)->getUserInfo().empty());
  EXPECT_EQ(loaded->getFrames().at(1)->getDelayUnits(), 2.0f);
  EXPECT_EQ(loaded->getFrames().at(1)->getUserInfo().at("sound").asString(), "step.wav");
  EXPECT_EQ(loaded->getFrames().at(2)->getSpriteFrame(), frames["jump.png"]);
  EXPECT_EQ(loaded->getFrames().at(2)->getDelayUnits(), 1.5f);
  // A notification that is not a dictionary is ignored and the entry itself stays.
  EXPECT_TRUE(loaded->getFrames().at(2)->getUserInfo().empty());
  // 0 + 2 + 1.5 units; the skipped entry adds nothing.
  EXPECT_EQ(loaded->getTotalDelayUnits(), 3.5f);
  EXPECT_FLOAT_EQ(loaded->getDelayPerUnit(), 0.1f);
  EXPECT_EQ(loaded->getLoops(), 1u);
  EXPECT_TRUE(loaded->getRestoreOriginalFrame());

  ASSERT_NE(cache->getAnimation("still"), nullptr);
  EXPECT_EQ(cache->getAnimation("still")->getLoops(), 0u);
  EXPECT_FALSE(cache->getAnimation("still")->getRestoreOriginalFrame());
  // Kept though none of its frames was found.
  ASSERT_NE(cache->getAnimation("lost"), nullptr);
  EXPECT_TRUE(cache->getAnimation("lost")->getFrames().empty());
  EXPECT_EQ(cache->getAnimation("lost")->getLoops(), 4u);
}

TEST_F(AnimationCacheTest, SheetsLoadNextToTheFileWhateverTheFormat) {
  std::string sheets = folder + "sheets/";
  engine::FileUtils::getInstance()->createDirectory(sheets);
  writeSheetTexture(sheets + "sheet.png", standardSheet());
  writeSheet(sheets + "sheet.plist", sheetDictionary(standardSheet(), 2, "sheet.png"));
  ValueMap animations;
  // The fixture registers no red.png, so the frame can come only from the sheet.
  animations["red"] = Value(format1({"red.png"}, 0.1f));
  // Format 3 is neither of the two that are read, so the sheets are loaded but the animations are
  // passed over.
  ValueMap root = withAnimations(animations, 3);
  // A bare file name, found relative to the property list's own folder.
  root["properties"].asValueMap()["spritesheets"] = Value(ValueVector{Value("sheet.plist")});
  load(root, "sheets/future.plist");
  EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("red.png"), nullptr);
  EXPECT_EQ(cache->getAnimation("red"), nullptr);

  // The same sheet read in format 1 gives the animation.
  root["properties"].asValueMap()["format"] = Value(1);
  load(root, "sheets/current.plist");
  ASSERT_NE(cache->getAnimation("red"), nullptr);
  EXPECT_EQ(cache->getAnimation("red")->getFrames().at(0)->getSpriteFrame(),
            SpriteFrameCache::getInstance()->getSpriteFrameByName("red.png"));
}

TEST_F(AnimationCacheTest, MissingAndMalformedFilesAddNothing) {
  cache->addAnimationsWithFile("");
  cache->addAnimationsWithFile(folder + "absent.plist");

  // Wrong kinds where dictionaries and arrays belong, and required keys left out.
  ValueMap notDescription;
  ValueMap framesAsText;
  framesAsText["frames"] = Value("walk1.png");
  framesAsText["delay"] = Value(0.1f);
  // The frame name is valid, so only the missing delay can keep this animation out.
  ValueMap noDelay;
  noDelay["frames"] = Value(ValueVector{Value("walk1.png")});
  ValueMap entriesAsText;
  // Format 2 wants dictionaries as entries. Text and numbers are skipped one by one, which leaves
  // the animation stored but empty.
  entriesAsText["frames"] = Value(ValueVector{Value("walk1.png"), Value(7)});
  ValueMap animations;
  animations["text"] = Value("walk");
  animations["framesAsText"] = Value(framesAsText);
  animations["noDelay"] = Value(noDelay);
  load(withAnimations(animations, 1), "one.plist");
  EXPECT_EQ(cache->getAnimation("text"), nullptr);
  EXPECT_EQ(cache->getAnimation("framesAsText"), nullptr);
  EXPECT_EQ(cache->getAnimation("noDelay"), nullptr);

  ValueMap second;
  second["entriesAsText"] = Value(entriesAsText);
  // Frames given as text refuse the whole animation in format 2 as well, unlike bad entries inside
  // a proper array.
  second["framesAsText"] = Value(framesAsText);
  load(withAnimations(second, 2), "two.plist");
  ASSERT_NE(cache->getAnimation("entriesAsText"), nullptr);
  EXPECT_TRUE(cache->getAnimation("entriesAsText")->getFrames().empty());
  EXPECT_EQ(cache->getAnimation("framesAsText"), nullptr);

  ValueMap root;
  // An array where the dictionary of animations belongs; loading has to get past it without a
  // crash.
  root["animations"] = Value(ValueVector{});
  load(root, "list.plist");
  // The walk description below is valid format 1, so its absence from the cache comes from the
  // missing spritesheets key alone.
  ValueMap noSheets;
  noSheets["format"] = Value(1);
  ValueMap walk;
  walk["walk"] = Value(format1({"walk1.png"}, 0.1f));
  root["animations"] = Value(walk);
  root["properties"] = Value(noSheets);
  load(root, "nosheets.plist");
  EXPECT_EQ(cache->getAnimation("walk"), nullptr);
}

TEST_F(AnimationCacheTest, SpritesShowAFrameOfACachedAnimation) {
  cache->addAnimation(Animation::createWithSpriteFrames({frames["walk1.png"], frames["walk2.png"]}, 0.1f),
                      "walk");
  // Starts on a frame outside the animation, so that the first change can be seen.
  engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frames["jump.png"]);
  sprite->setDisplayFrameWithAnimationName("walk", 1);
  EXPECT_EQ(sprite->getSpriteFrame(), frames["walk2.png"]);
  // Valid indexes are 0 and 1. An index past the end, like an unknown name, leaves the sprite on
  // the frame it shows.
  sprite->setDisplayFrameWithAnimationName("walk", 2);
  sprite->setDisplayFrameWithAnimationName("unknown", 0);
  sprite->setDisplayFrameWithAnimationName("", 0);
  EXPECT_EQ(sprite->getSpriteFrame(), frames["walk2.png"]);
  sprite->setDisplayFrameWithAnimationName("walk", 0);
  EXPECT_EQ(sprite->getSpriteFrame(), frames["walk1.png"]);
}

TEST_F(AnimationCacheTest, TheDirectorsResetEmptiesTheCache) {
  cache->addAnimation(Animation::create(), "idle");
  director->end();
  director->mainLoop();
  // Asks getInstance() again because the cache member was taken before the reset and may point to
  // an instance that is gone.
  EXPECT_EQ(AnimationCache::getInstance()->getAnimation("idle"), nullptr);
  // A fresh director for the fixture to end.
  SceneGraphTest::SetUp();
}

}  // namespace
}  // namespace scenetest
