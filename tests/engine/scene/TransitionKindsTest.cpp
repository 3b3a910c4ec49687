// Every kind of transition run headless through the director's frames: each
// ends with the incoming scene running and both scenes set straight, and the
// kinds keep their own geometry on the way.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <type_traits>

#include "SceneFrameFixture.h"
#include "engine/2d/GridBase.h"
#include "engine/2d/NodeGrid.h"
#include "engine/2d/TransitionCrossFade.h"
#include "engine/2d/TransitionFade.h"
#include "engine/2d/TransitionFadeBL.h"
#include "engine/2d/TransitionFadeDown.h"
#include "engine/2d/TransitionFadeTR.h"
#include "engine/2d/TransitionFadeUp.h"
#include "engine/2d/TransitionFlipAngular.h"
#include "engine/2d/TransitionFlipX.h"
#include "engine/2d/TransitionFlipY.h"
#include "engine/2d/TransitionJumpZoom.h"
#include "engine/2d/TransitionMoveInB.h"
#include "engine/2d/TransitionMoveInL.h"
#include "engine/2d/TransitionMoveInR.h"
#include "engine/2d/TransitionMoveInT.h"
#include "engine/2d/TransitionRotoZoom.h"
#include "engine/2d/TransitionShrinkGrow.h"
#include "engine/2d/TransitionSlideInB.h"
#include "engine/2d/TransitionSlideInL.h"
#include "engine/2d/TransitionSlideInR.h"
#include "engine/2d/TransitionSlideInT.h"
#include "engine/2d/TransitionSplitCols.h"
#include "engine/2d/TransitionSplitRows.h"
#include "engine/2d/TransitionTurnOffTiles.h"
#include "engine/2d/TransitionZoomFlipAngular.h"
#include "engine/2d/TransitionZoomFlipX.h"
#include "engine/2d/TransitionZoomFlipY.h"
#include "engine/base/EventDispatcher.h"

namespace scenetest {
namespace {

using engine::Scene;
using engine::TransitionScene;
using Make = std::function<TransitionScene*(float duration, Scene* inScene)>;
using Orientation = TransitionScene::Orientation;

// One test parameter: the name labels the test and its failures, and make builds the transition at
// the moment a test asks for it, since a scene cannot be made before the fixture is set up.
struct Kind {
  const char* name;
  Make make;
  // Whether the incoming scene stays hidden for the first half.
  bool hidesInSceneFirst;
};

// gtest finds this function by argument-dependent lookup and prints the name in failure messages.
// Without it the parameter would be shown as raw bytes.
void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

// Wraps T::create in a function of one common type, so that unrelated transition classes fit into
// a single parameter list. Only the duration and the scene are passed, so kinds that also take an
// orientation run with their default.
template <class T>
Kind kind(const char* name, bool hidesInSceneFirst = false) {
  return {name,
          [](float duration, Scene* inScene) -> TransitionScene* { return T::create(duration, inScene); },
          hidesInSceneFirst};
}

// The frame fixture already derives from testing::Test, so only the parameter interface is added;
// deriving from TestWithParam as well would bring in a second Test base.
class TransitionKindTest : public SceneFrameTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(TransitionKindTest, RunsToTheEndAndLeavesTheIncomingSceneRunningAndStraight) {
  TracedScene* a = runFirst("A");
  TracedScene* b = TracedScene::create("B", &trace);
  TransitionScene* transition = GetParam().make(1.0f, b);
  ASSERT_NE(transition, nullptr);
  director->replaceScene(transition);
  // replaceScene() only schedules the change; the next frame makes the transition the running
  // scene. Event dispatch stays off from then until the incoming scene takes over, which the last
  // check confirms.
  frame();
  ASSERT_EQ(director->getRunningScene(), transition);
  EXPECT_FALSE(director->getEventDispatcher()->isEnabled());

  // A frame short of the half-way point.
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_EQ(b->isVisible(), !GetParam().hidesInSceneFirst);
  EXPECT_TRUE(a->isVisible());

  // The 40 is a limit that keeps a transition which never finishes from hanging the test. At 0.1 s
  // a frame it allows 4 s for a transition of 1 s.
  const int frames = framesUntilRunning(b, 40);
  EXPECT_GT(frames, 0);
  // The order matters: B enters before A exits, and A is cleaned up only after B has finished its
  // transition. A is destroyed by the end of this trace, so the pointer a must not be used below.
  EXPECT_EQ(takeTrace(),
            (Trace{"A.didStart", "B.enter", "A.exit", "B.didFinish", "A.cleanup", "A.destroyed"}));
  EXPECT_TRUE(b->isRunning());
  EXPECT_TRUE(b->isVisible());
  // Several kinds move, scale or turn the incoming scene on the way. Whatever they did has to be
  // undone, with no action left running that could shift it again later.
  EXPECT_EQ(b->getPosition(), engine::Vec2(0.0f, 0.0f));
  EXPECT_FLOAT_EQ(b->getScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(b->getScaleY(), 1.0f);
  EXPECT_FLOAT_EQ(b->getRotation(), 0.0f);
  EXPECT_EQ(b->getNumberOfRunningActions(), 0);
  EXPECT_TRUE(director->getEventDispatcher()->isEnabled());
}

// The kinds marked true are the fade and the six flips, which bring the new scene in only at the
// middle. The last argument turns each name into the test's suffix, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    All, TransitionKindTest,
    ::testing::Values(
        kind<engine::TransitionFade>("Fade", true), kind<engine::TransitionCrossFade>("CrossFade"),
        kind<engine::TransitionRotoZoom>("RotoZoom"), kind<engine::TransitionJumpZoom>("JumpZoom"),
        kind<engine::TransitionMoveInL>("MoveInL"), kind<engine::TransitionMoveInR>("MoveInR"),
        kind<engine::TransitionMoveInT>("MoveInT"), kind<engine::TransitionMoveInB>("MoveInB"),
        kind<engine::TransitionSlideInL>("SlideInL"), kind<engine::TransitionSlideInR>("SlideInR"),
        kind<engine::TransitionSlideInT>("SlideInT"), kind<engine::TransitionSlideInB>("SlideInB"),
        kind<engine::TransitionShrinkGrow>("ShrinkGrow"), kind<engine::TransitionFlipX>("FlipX", true),
        kind<engine::TransitionFlipY>("FlipY", true),
        kind<engine::TransitionFlipAngular>("FlipAngular", true),
        kind<engine::TransitionZoomFlipX>("ZoomFlipX", true),
        kind<engine::TransitionZoomFlipY>("ZoomFlipY", true),
        kind<engine::TransitionZoomFlipAngular>("ZoomFlipAngular", true),
        kind<engine::TransitionTurnOffTiles>("TurnOffTiles"), kind<engine::TransitionSplitCols>("SplitCols"),
        kind<engine::TransitionSplitRows>("SplitRows"), kind<engine::TransitionFadeTR>("FadeTR"),
        kind<engine::TransitionFadeBL>("FadeBL"), kind<engine::TransitionFadeUp>("FadeUp"),
        kind<engine::TransitionFadeDown>("FadeDown")),
    [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

class TransitionGeometryTest : public SceneFrameTest {};

TEST_F(TransitionGeometryTest, SlideInLMovesBothScenesByTheWidthLessHalfAPoint) {
  TracedScene* a = runFirst("A");
  TracedScene* b = TracedScene::create("B", &trace);
  auto* slide = engine::TransitionSlideInL::create(1.0f, b);
  EXPECT_FALSE(slide->isInSceneOnTop());
  director->replaceScene(slide);
  frame();
  // The incoming scene starts to the left by the width less half a point: 1280 - 0.5 = 1279.5.
  EXPECT_FLOAT_EQ(b->getPositionX(), -1279.5f);
  // Both scenes move together, the old one off to the right, until finish()
  // puts them back in place.
  float lastX = 0.0f;
  // Nine frames stop short of the end, where finish() would put both scenes back at 0 and the
  // distance between them would no longer hold. The old scene may only move to the right, so each
  // x is compared with the one before.
  for (int i = 0; i < 9; ++i) {
    frame();
    EXPECT_NEAR(a->getPositionX() - b->getPositionX(), 1279.5f, 1e-2f) << "frame " << i;
    EXPECT_GE(a->getPositionX(), lastX);
    lastX = a->getPositionX();
  }
  // 0.8 s in (the first frame of an action moves it by nothing), decelerating
  // as the square root of the time.
  EXPECT_NEAR(lastX, 1279.5f * std::sqrt(0.8f), 0.5f);
}

// Without an orientation the horizontal and angular flips turn to the right and the vertical ones
// upwards; one that is passed in replaces the default. The transitions are only created here,
// never run.
TEST_F(TransitionGeometryTest, FlipsTurnByOrientation) {
  Scene* b = Scene::create();
  EXPECT_EQ(engine::TransitionFlipX::create(1.0f, b)->getOrientation(), Orientation::Right);
  EXPECT_EQ(engine::TransitionFlipAngular::create(1.0f, b)->getOrientation(), Orientation::Right);
  EXPECT_EQ(engine::TransitionZoomFlipX::create(1.0f, b)->getOrientation(), Orientation::Right);
  EXPECT_EQ(engine::TransitionZoomFlipAngular::create(1.0f, b)->getOrientation(), Orientation::Right);
  EXPECT_EQ(engine::TransitionFlipY::create(1.0f, b)->getOrientation(), Orientation::Up);
  EXPECT_EQ(engine::TransitionZoomFlipY::create(1.0f, b)->getOrientation(), Orientation::Up);
  EXPECT_EQ(engine::TransitionFlipX::create(1.0f, b, Orientation::Left)->getOrientation(), Orientation::Left);
}

// Opens up the grid proxy of a tiled transition.
template <class T>
class Opened : public T {
 public:
  // Hides the create() of T, which would build a plain T without proxy(). The object is
  // constructed, initialised and handed to the autorelease pool, so the caller does not own it.
  static Opened* create(float duration, Scene* inScene) {
    auto* made = new Opened();
    made->initWithDuration(duration, inScene);
    made->autorelease();
    return made;
  }
  engine::NodeGrid* proxy() const {
    // The two families keep their proxy in members of different names. The branch not taken is
    // discarded for the given T, so the member it names need not exist there, and this-> delays
    // the lookup until T is known.
    if constexpr (std::is_base_of_v<engine::TransitionSplitCols, T>) {
      return this->_gridProxy;
    } else {
      return this->_outSceneProxy;
    }
  }
};

TEST_F(TransitionGeometryTest, TurnOffTilesCutsTheWindowIntoNineteenByTwelveTiles) {
  TracedScene* a = runFirst("A");
  auto* tiles = Opened<engine::TransitionTurnOffTiles>::create(1.0f, TracedScene::create("B", &trace));
  EXPECT_FALSE(tiles->isInSceneOnTop());
  director->replaceScene(tiles);
  frame();
  // The first frame makes the transition the running scene; the grid is looked at only after a
  // second one, when its action has had a step.
  frame();
  // The tiles are cut from the outgoing scene, which disappears to show the new one beneath it.
  // That is why the incoming scene must not be on top.
  EXPECT_EQ(tiles->proxy()->getTarget(), a);
  ASSERT_NE(tiles->proxy()->getGrid(), nullptr);
  EXPECT_EQ(tiles->proxy()->getGrid()->getGridSize(), engine::Size(19.0f, 12.0f));
}

TEST_F(TransitionGeometryTest, SplitColsShowsTheIncomingSceneOnlyFromTheMiddle) {
  TracedScene* a = runFirst("A");
  TracedScene* b = TracedScene::create("B", &trace);
  auto* split = Opened<engine::TransitionSplitCols>::create(1.0f, b);
  director->replaceScene(split);
  frame();
  // The first of these frames moves the action by nothing, so the fourth is 0.3 s into a
  // transition of 1 s and the columns still show the old scene.
  for (int i = 0; i < 4; ++i) {
    frame();
    EXPECT_EQ(split->proxy()->getTarget(), a) << "frame " << i;
  }
  // Three more frames bring it to 0.6 s, past the middle, where the same proxy has been switched
  // to the incoming scene.
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(split->proxy()->getTarget(), b);
}

}  // namespace
}  // namespace scenetest
