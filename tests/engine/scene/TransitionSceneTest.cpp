// The life cycle every transition shares, driven through the director's own
// frames: who is told what and when, events held back while it runs, and a
// transition that is replaced before it hands over.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

#include "SceneFrameFixture.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/TransitionFade.h"
#include "engine/2d/TransitionMoveInL.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"

namespace scenetest {
namespace {

using engine::Scene;
using engine::TransitionFade;
using engine::TransitionScene;

class TransitionSceneTest : public SceneFrameTest {
 protected:
  // Notes "after_draw" in the trace each time the scene hears the event.
  void hearAfterDraw(engine::Node* scene) {
    auto* listener = engine::EventListenerCustom::create(
        "director_after_draw", [this](engine::EventCustom*) { trace.push_back("after_draw"); });
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
  }

  static bool contains(const Trace& trace, const std::string& entry) {
    return std::find(trace.begin(), trace.end(), entry) != trace.end();
  }
};

TEST_F(TransitionSceneTest, FadeTellsBothScenesInOrderAndHoldsEventsBackWhileItRuns) {
  TracedScene* a = runFirst("A");
  hearAfterDraw(a);
  frame();
  EXPECT_EQ(takeTrace(), (Trace{"after_draw"}));

  TracedScene* b = TracedScene::create("B", &trace);
  director->replaceScene(TransitionFade::create(1.0f, b, engine::Color3B(10, 20, 30)));
  ASSERT_GT(framesUntilRunning(b), 0);
  EXPECT_EQ(takeTrace(),
            (Trace{"A.didStart", "B.enter", "A.exit", "B.didFinish", "A.cleanup", "A.destroyed"}));
  EXPECT_TRUE(b->isVisible());
  EXPECT_TRUE(director->getEventDispatcher()->isEnabled());
}

TEST_F(TransitionSceneTest, FadeCoversTheOldSceneThenUncoversTheNewOne) {
  TracedScene* a = runFirst("A");
  TracedScene* b = TracedScene::create("B", &trace);
  TransitionFade* fade = TransitionFade::create(1.0f, b, engine::Color3B(200, 0, 0));
  director->replaceScene(fade);
  frame();  // the switch: the fade starts
  auto* layer = static_cast<engine::LayerColor*>(fade->getChildByTag(TransitionScene::kFadeLayerTag));
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getLocalZOrder(), 2);
  EXPECT_EQ(layer->getColor(), engine::Color3B(200, 0, 0));
  EXPECT_EQ(layer->getOpacity(), 0);
  EXPECT_TRUE(a->isVisible());
  EXPECT_FALSE(b->isVisible());

  // Until the half-way point the colour thickens over the old scene; from
  // there the new scene shows under the thinning colour.
  uint8_t lastOpacity = 0;
  int frames = 0;
  for (; a->isVisible() && frames < 20; ++frames) {
    EXPECT_GE(layer->getOpacity(), lastOpacity);
    lastOpacity = layer->getOpacity();
    frame();
  }
  EXPECT_EQ(frames, 6);  // 0.5 s of 0.1 s frames, after the frame that starts the fade
  EXPECT_EQ(layer->getOpacity(), 255);
  EXPECT_TRUE(b->isVisible());
  frame();
  EXPECT_LT(layer->getOpacity(), 255);
  EXPECT_FALSE(a->isVisible());
  EXPECT_EQ(director->getRunningScene(), fade);
}

TEST_F(TransitionSceneTest, WorkLeftForTheEndOfTheTransitionRunsAfterTheFadeCompletes) {
  runFirst("A");
  TracedScene* b = TracedScene::create("B", &trace);
  bool finished = false;
  b->setOnEnterTransitionDidFinishCallback([&] { finished = true; });
  TransitionFade* fade = TransitionFade::create(1.0f, b);
  director->replaceScene(fade);
  for (int i = 0; i < 8; ++i) {
    frame();
    EXPECT_FALSE(finished) << "frame " << i;
  }
  ASSERT_GT(framesUntilRunning(b), 0);
  EXPECT_TRUE(finished);
}

TEST_F(TransitionSceneTest, PushedTransitionLeavesTheOldSceneOnTheStackUncleaned) {
  runFirst("A");
  TracedScene* b = TracedScene::create("B", &trace);
  director->pushScene(TransitionFade::create(0.4f, b));
  ASSERT_GT(framesUntilRunning(b), 0);
  EXPECT_EQ(takeTrace(), (Trace{"A.didStart", "B.enter", "A.exit", "B.didFinish"}));
  EXPECT_EQ(director->getSceneCount(), 2u);

  director->popScene();
  frame();
  EXPECT_EQ(takeTrace(),
            (Trace{"B.didStart", "B.exit", "B.cleanup", "B.destroyed", "A.enter", "A.didFinish"}));
}

TEST_F(TransitionSceneTest, ZeroDurationStillHandsOverOnALaterFrame) {
  runFirst("A");
  TracedScene* b = TracedScene::create("B", &trace);
  TransitionFade* fade = TransitionFade::create(0.0f, b);
  director->replaceScene(fade);
  frame();
  EXPECT_EQ(director->getRunningScene(), fade);
  EXPECT_GT(framesUntilRunning(b, 5), 0);
}

TEST_F(TransitionSceneTest, WithoutARunningSceneAnEmptySceneLeavesInsteadOfTheOldOne) {
  TracedScene* b = TracedScene::create("B", &trace);
  TransitionFade* fade = TransitionFade::create(0.4f, b);
  ASSERT_NE(fade->getOutScene(), nullptr);
  EXPECT_TRUE(fade->getOutScene()->isRunning());
  director->runWithScene(fade);
  ASSERT_GT(framesUntilRunning(b), 0);
  EXPECT_EQ(takeTrace(), (Trace{"B.enter", "B.didFinish"}));
}

TEST_F(TransitionSceneTest, ASceneReplacingTheHandOverBeforeTheSwitchWins) {
  runFirst("A");
  TracedScene* b = TracedScene::create("B", &trace);
  TransitionFade* fade = TransitionFade::create(0.2f, b);
  director->replaceScene(fade);
  frame();
  // The hand-over queues B; another replacement in the same frame drops it.
  fade->finish();
  fade->switchToInScene(0.0f);
  TracedScene* c = TracedScene::create("C", &trace);
  director->replaceScene(c);
  frame();
  EXPECT_EQ(director->getRunningScene(), c);
  const Trace seen = takeTrace();
  EXPECT_TRUE(contains(seen, "B.exit"));
  EXPECT_FALSE(contains(seen, "B.didFinish"));
  EXPECT_TRUE(contains(seen, "C.didFinish"));
}

// A second scene change while a transition runs must win: the first
// transition may neither keep animating nor hand its scene over later.
struct ReplacementCase {
  const char* name;
  // Makes the first transition from the running scene to `b`.
  std::function<TransitionScene*(Scene* b)> first;
  // Makes what replaces it, showing `c`.
  std::function<Scene*(Scene* c)> replacement;
};

void PrintTo(const ReplacementCase& replaced, std::ostream* out) { *out << replaced.name; }

class TransitionReplacedTest : public TransitionSceneTest,
                               public ::testing::WithParamInterface<ReplacementCase> {};

TEST_P(TransitionReplacedTest, TheReplacingSceneStaysAndTheFirstIncomingSceneNeverRuns) {
  const ReplacementCase& replaced = GetParam();
  runFirst("A");
  TracedScene* b = TracedScene::create("B", &trace);
  director->replaceScene(replaced.first(b));
  for (int i = 0; i < 3; ++i) frame();

  TracedScene* c = TracedScene::create("C", &trace);
  director->replaceScene(replaced.replacement(c));
  ASSERT_GT(framesUntilRunning(c), 0);
  // Long past the end of the first transition.
  for (int i = 0; i < 30; ++i) {
    frame();
    ASSERT_EQ(director->getRunningScene(), c) << "frame " << i;
  }
  const Trace seen = takeTrace();
  EXPECT_FALSE(contains(seen, "B.didFinish"));
  // The abandoned scenes left the stage, and nothing holds them any more.
  for (const char* entry : {"A.exit", "B.exit", "A.destroyed", "B.destroyed", "C.didFinish"}) {
    EXPECT_TRUE(contains(seen, entry)) << entry;
  }
  EXPECT_TRUE(c->isRunning());
  EXPECT_TRUE(director->getEventDispatcher()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransitionReplacedTest,
    ::testing::Values(ReplacementCase{"MoveReplacedByAScene",
                                      [](Scene* b) -> TransitionScene* {
                                        return engine::TransitionMoveInL::create(1.0f, b);
                                      },
                                      [](Scene* c) -> Scene* { return c; }},
                      ReplacementCase{
                          "FadeReplacedByAFade",
                          [](Scene* b) -> TransitionScene* { return TransitionFade::create(1.0f, b); },
                          [](Scene* c) -> Scene* { return TransitionFade::create(1.0f, c); }}),
    [](const ::testing::TestParamInfo<ReplacementCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scenetest
