// The interpreter pass of the programming scene: queued events become
// processors (targeted, broadcast, and the end events of taps), rounds of
// steps run within the budget of the pass clock, and no pass runs while
// another scene is pushed over the programming scene.
#include "app/editor/EditorSceneFixture.h"
#include "home/HomeScene.h"
#include "script/PEMessageQueueItem.h"

namespace editortest {
namespace {

using ProgrammingScenePassTest = EditorSceneTest;

TEST_F(ProgrammingScenePassTest, TargetedEventsReachTheTargetAndBroadcastsEveryListener) {
  fixture.programs = {{kCatId, {program("~onBell", addingOnce("rang", 1))}},
                      {kDogId, {program("~onBell", addingOnce("rang", 1))}}};
  open();
  PEListenerManager* events = PEListenerManager::getInstance();
  ASSERT_TRUE(events->postEvent("~onBell", catInstance(), {}));
  frame();
  EXPECT_EQ(variable(catInstance(), "rang"), 1);
  EXPECT_EQ(variable(dogInstance(), "rang"), 0);

  events->postEvent("~onBell", nullptr, {});
  frame();
  EXPECT_EQ(variable(catInstance(), "rang"), 2);
  EXPECT_EQ(variable(dogInstance(), "rang"), 1);

  // Nobody listens: the item still leaves the queue and nothing starts.
  events->postEvent("~onSilence", nullptr, {});
  EXPECT_EQ(ProgrammingScene::executionPass(ProgrammingScene::kBudgetMillis, [] { return int64_t{0}; }), 1);
  EXPECT_EQ(events->popEvent(), nullptr);
  EXPECT_TRUE(PEProcessor::getLiveProcessors().empty());
}

TEST_F(ProgrammingScenePassTest, TapRunsStartTheirEndListenersOnlyWhileTapsOnBlocksArePlayable) {
  const struct {
    int tapBlockToPlay;
    const char* event;
    double ended;
  } cases[] = {{0, "~onTap", 0}, {1, "~onTap", 1}, {2, "~onTap", 1}, {1, "~onTapBlock", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.event) + " with tapBlockToPlay " + std::to_string(c.tapBlockToPlay));
    fixture.programs = {
        {kCatId,
         {program("~onTap", setting("tapped", 1)), program("~onTapBlock", setting("tapped", 1)),
          program("~onTapProcessorEnded", setting("ended", 1))}},
        {kDogId, {}}};
    fixture.attributes = R"("tapBlockToPlay":)" + std::to_string(c.tapBlockToPlay);
    open();
    ASSERT_TRUE(PEListenerManager::getInstance()->postEvent(c.event, catInstance(), {}));
    frames(3);
    EXPECT_EQ(variable(catInstance(), "tapped"), 1);
    EXPECT_EQ(variable(catInstance(), "ended"), c.ended);
    director->replaceScene(HomeScene::createScene());
    frames(2);
    EXPECT_EQ(ProgrammingScene::sharedObject(), nullptr);
  }
}

TEST_F(ProgrammingScenePassTest, RoundsGoOnWhileTheBudgetLastsAndAtLeastOnce) {
  fixture.programs = {{kCatId, {program("~onBell", foreverAdding("x", 1))}}, {kDogId, {}}};
  open();
  // Nothing runs: one round all the same.
  EXPECT_EQ(ProgrammingScene::executionPass(14, [] { return int64_t{0}; }), 1);

  PEListenerManager::getInstance()->postEvent("~onBell", catInstance(), {});
  const struct {
    int64_t step;
    int rounds;
  } clocks[] = {{1, 15}, {5, 3}, {7, 3}, {8, 2}, {20, 1}};
  for (const auto& clock : clocks) {
    int64_t now = 0;
    EXPECT_EQ(ProgrammingScene::executionPass(14, [&] { return now += clock.step; }), clock.rounds)
        << "a clock of " << clock.step << " ms a reading";
  }
  // The scene's own pass reads the clock it was given.
  clockStep = 7;
  const float before = catInstance()->getX();
  frame();
  EXPECT_GT(catInstance()->getX(), before);
}

TEST_F(ProgrammingScenePassTest, NoPassRunsWhileAnotherSceneIsPushedOverTheProgrammingScene) {
  fixture.programs = {{kCatId, {program("~onBell", addingOnce("rang", 1))}}, {kDogId, {}}};
  open();
  director->pushScene(HomeScene::createScene());
  frames(2);
  EXPECT_FALSE(scene->isHooked());
  PEListenerManager::getInstance()->postEvent("~onBell", nullptr, {});
  frames(3);
  EXPECT_EQ(variable(catInstance(), "rang"), 0);

  director->popScene();
  frames(2);
  EXPECT_TRUE(scene->isHooked());
  EXPECT_EQ(variable(catInstance(), "rang"), 1);
}

}  // namespace
}  // namespace editortest
