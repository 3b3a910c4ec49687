/*
 * Runs transform, size, visibility and colour actions on a live node and compares its state with
 * values worked out by hand. An action is handed to the node, gets a frame of zero length to
 * begin, and is then driven by frames of chosen length, so halfway and end states fall on exact
 * times. Many tests start several actions one after another, and each goes on from the state the
 * last one left. Changing a step therefore shifts the numbers expected further down in the same
 * test.
 */
#include "ActionsFixture.h"
#include "engine/2d/BezierBy.h"
#include "engine/2d/BezierTo.h"
#include "engine/2d/Blink.h"
#include "engine/2d/FadeIn.h"
#include "engine/2d/FadeOut.h"
#include "engine/2d/FadeTo.h"
#include "engine/2d/JumpBy.h"
#include "engine/2d/JumpTo.h"
#include "engine/2d/MoveBy.h"
#include "engine/2d/MoveTo.h"
#include "engine/2d/ResizeBy.h"
#include "engine/2d/ResizeTo.h"
#include "engine/2d/RotateBy.h"
#include "engine/2d/RotateTo.h"
#include "engine/2d/ScaleBy.h"
#include "engine/2d/ScaleTo.h"
#include "engine/2d/Sequence.h"
#include "engine/2d/SkewBy.h"
#include "engine/2d/SkewTo.h"
#include "engine/2d/TintBy.h"
#include "engine/2d/TintTo.h"

namespace actionstest {
namespace {

using engine::Color3B;
using engine::Node;
using engine::Size;
using engine::Vec2;
using engine::Vec3;

// The node starts at (10, 20) and not at the origin, so a relative move that ignored its starting
// point would be noticed.
class TransformTest : public ActionsTest {
 protected:
  void SetUp() override {
    ActionsTest::SetUp();
    node = runningNode();
    node->setPosition(10.0f, 20.0f);
  }

  // Runs the action and gives it the first step, at t = 0.
  void start(engine::Action* action) {
    // The zero-length frame lets the action read its starting values before time passes, so that
    // the frames a test runs afterwards count in full. It serves other actions already queued on
    // the node as well.
    node->runAction(action);
    frames(1, 0.0f);
  }

  Node* node = nullptr;
};

TEST_F(TransformTest, MovesAddWhateverElseMovedTheNode) {
  start(engine::MoveBy::create(1.0f, Vec2(100.0f, 0.0f)));
  frames(1, 0.5f);
  // The node is at (60, 20) here and goes to (60, 70). The second half of the move adds its 50 to
  // that instead of returning to the planned line, which ends at (110, 70).
  node->setPosition(node->getPosition() + Vec2(0.0f, 50.0f));  // by hand, halfway
  frames(1, 0.5f);
  EXPECT_EQ(node->getPosition(), Vec2(110.0f, 70.0f));

  // Two moves run at once, and both of their shares must arrive: (110, 70) plus (100, 0) plus (0,
  // 100).
  node->runAction(engine::MoveBy::create(1.0f, Vec2(100.0f, 0.0f)));
  start(engine::MoveBy::create(1.0f, Vec2(0.0f, 100.0f)));
  frames(4, 0.25f);
  EXPECT_EQ(node->getPosition(), Vec2(210.0f, 170.0f));
}

TEST_F(TransformTest, MoveToReachesItsPointAndATwoDimensionalOneBringsZToZero) {
  node->setPositionZ(5.0f);
  start(engine::MoveTo::create(1.0f, Vec2(30.0f, 40.0f)));
  frames(1, 0.5f);
  // Halfway from (10, 20, 5) to (30, 40, 0): the two-dimensional target stands for a depth of 0,
  // and z is drawn there along with the rest.
  EXPECT_EQ(node->getPosition3D(), Vec3(20.0f, 30.0f, 2.5f));
  frames(1, 0.5f);
  EXPECT_EQ(node->getPosition3D(), Vec3(30.0f, 40.0f, 0.0f));
  EXPECT_EQ(engine::MoveTo::create(1.0f, Vec2())->reverse(), nullptr);  // no reverse
}

TEST_F(TransformTest, RotateToTakesTheShorterWayFromANormalisedStart) {
  struct Case {
    float from;
    float to;
    float halfway;
  };
  const Case cases[] = {
      {350.0f, 10.0f, 360.0f},  // +20, not -340
      {810.0f, 0.0f, 45.0f},    // 810 starts from 90
      {-90.0f, 90.0f, 0.0f},    // exactly 180: left as it is
      {10.0f, 350.0f, 0.0f},    // -20
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    // The action of the previous case is only halfway at this point. Left running, it would go on
    // turning the node against the new one.
    node->stopAllActions();
    node->setRotation(c.from);
    start(engine::RotateTo::create(1.0f, c.to));
    // Only the halfway angle shows the direction taken: from 350 to 10 the short way passes 360,
    // the long one 180.
    frames(1, 0.5f);
    EXPECT_FLOAT_EQ(node->getRotation(), c.halfway);
  }
}

TEST_F(TransformTest, RotateByOnDifferingSkewsKeepsTheirDifference) {
  // The two skews differ, so the node has no single rotation angle. The action has to add its 30
  // to each: 10 to 40, and 40 to 70.
  node->setRotationSkewX(10.0f);
  node->setRotationSkewY(40.0f);
  start(engine::RotateBy::create(1.0f, 30.0f));
  frames(1, 1.0f);
  EXPECT_FLOAT_EQ(node->getRotationSkewX(), 40.0f);
  EXPECT_FLOAT_EQ(node->getRotationSkewY(), 70.0f);

  start(engine::RotateBy::create(1.0f, Vec3(0.0f, 90.0f, 0.0f))->reverse());
  frames(1, 1.0f);
  EXPECT_FLOAT_EQ(node->getRotation3D().y, -90.0f);
}

TEST_F(TransformTest, SkewToReducesXModulo180AndYModulo360) {
  node->setSkewX(200.0f);
  node->setSkewY(200.0f);
  start(engine::SkewTo::create(1.0f, 40.0f, 40.0f));
  // Already the first step at t = 0 changes the node: x is reduced from 200 to 200 - 180 = 20,
  // while y stays at 200, which is below 360.
  EXPECT_FLOAT_EQ(node->getSkewX(), 20.0f);
  EXPECT_FLOAT_EQ(node->getSkewY(), 200.0f);
  frames(1, 0.5f);
  EXPECT_FLOAT_EQ(node->getSkewX(), 30.0f);
  // From 200 to 40 the way is -160, so halfway is 200 - 80 = 120.
  EXPECT_FLOAT_EQ(node->getSkewY(), 120.0f);

  // Ends the skew at (40, 40), the base to which the relative one below adds 10 and -20.
  frames(1, 0.5f);
  start(engine::SkewBy::create(1.0f, 10.0f, -20.0f));
  frames(1, 1.0f);
  EXPECT_FLOAT_EQ(node->getSkewX(), 50.0f);
  EXPECT_FLOAT_EQ(node->getSkewY(), 20.0f);
}

TEST_F(TransformTest, ScalesAndResizesReachTheirEnds) {
  node->setScale(1.5f);
  start(engine::ScaleBy::create(1.0f, 2.0f));
  frames(1, 1.0f);
  EXPECT_FLOAT_EQ(node->getScaleX(), 3.0f);
  EXPECT_FLOAT_EQ(node->getScaleZ(), 3.0f);
  // The reverse of a scaling divides by the factor: 3 × 1/2 leads back to 1.5.
  start(engine::ScaleBy::create(1.0f, 2.0f)->reverse());
  frames(1, 1.0f);
  EXPECT_FLOAT_EQ(node->getScaleY(), 1.5f);

  start(engine::ScaleTo::create(1.0f, 2.0f, 3.0f));
  frames(1, 1.0f);
  EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
  EXPECT_FLOAT_EQ(node->getScaleY(), 3.0f);
  // With only x and y given, z is not left at its 1.5 but brought to 1.
  EXPECT_FLOAT_EQ(node->getScaleZ(), 1.0f);

  node->setContentSize(Size(10.0f, 10.0f));
  start(engine::ResizeTo::create(1.0f, Size(30.0f, 20.0f)));
  frames(1, 0.5f);
  // Each side is interpolated on its own: 10 to 30 gives 20, and 10 to 20 gives 15.
  EXPECT_EQ(node->getContentSize(), Size(20.0f, 15.0f));
  frames(1, 0.5f);
  start(engine::ResizeBy::create(1.0f, Size(-10.0f, 10.0f)));
  frames(1, 1.0f);
  EXPECT_EQ(node->getContentSize(), Size(20.0f, 30.0f));
}

TEST_F(TransformTest, BlinkHidesTheFirstHalfOfEachSliceAndStopRestores) {
  // Two blinks in 2 seconds make slices of one second, sampled four times each. At exactly half a
  // slice the node is still hidden, and the sample at 1.0 already belongs to the second slice, so
  // it is hidden too.
  start(engine::Blink::create(2.0f, 2));
  Trace seen;
  for (int i = 0; i < 7; ++i) {
    frames(1, 0.25f);
    seen.push_back(node->isVisible() ? "shown" : "hidden");
  }
  EXPECT_EQ(seen, (Trace{"hidden", "hidden", "shown", "hidden", "hidden", "hidden", "shown"}));
  frames(1, 0.25f);
  EXPECT_TRUE(node->isVisible());  // the last update hid it, then stop restored it

  // A count of 0 is accepted and hides the node, while a negative one is refused with null.
  auto* never = engine::Blink::create(1.0f, 0);
  start(never);
  frames(1, 0.5f);
  EXPECT_FALSE(node->isVisible());
  node->stopAction(never);
  EXPECT_EQ(engine::Blink::create(1.0f, -1), nullptr);
}

TEST_F(TransformTest, FadesAndTintsTruncateAndWrapTheirBytes) {
  node->setOpacity(255);
  start(engine::FadeTo::create(1.0f, 0));
  frames(1, 0.5f);
  EXPECT_EQ(node->getOpacity(), 127);  // 127.5 truncated

  // The fade is only halfway and would otherwise run on beside the tints.
  node->stopAllActions();
  node->setColor(Color3B(200, 10, 100));
  start(engine::TintBy::create(1.0f, 100, -20, 0));
  frames(1, 1.0f);
  // Bytes wrap at 256: 300 - 256 = 44, and -10 + 256 = 246. This wrapped colour is where the next
  // tint starts.
  EXPECT_EQ(node->getColor(), Color3B(44, 246, 100));  // 300 and -10 wrap

  start(engine::TintTo::create(1.0f, Color3B(0, 0, 255)));
  frames(1, 0.5f);
  // Halfway from (44, 246, 100) to (0, 0, 255); the blue 177.5 is truncated to 177.
  EXPECT_EQ(node->getColor(), Color3B(22, 123, 177));
}

TEST_F(TransformTest, AFadeMadeAsAnotherFadesReverseGoesBackToItsStart) {
  node->setOpacity(200);
  auto* out = engine::FadeOut::create(1.0f);
  // Made before the fade out has run, when its starting opacity is not yet known. The 200 must be
  // picked up while the sequence plays, otherwise the node would come back at 255.
  auto* back = out->reverse();
  start(engine::Sequence::create(out, back, nullptr));
  frames(1, 1.0f);
  EXPECT_EQ(node->getOpacity(), 0);
  frames(1, 1.0f);
  EXPECT_EQ(node->getOpacity(), 200);

  // A fade in of its own goes all the way.
  start(engine::FadeOut::create(1.0f));
  frames(1, 1.0f);
  start(engine::FadeIn::create(1.0f));
  frames(1, 1.0f);
  EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(TransformTest, JumpsPeakAtTheirHeightAndTouchTheLineBetween) {
  node->setPosition(0.0f, 0.0f);
  // Two jumps in one second last half a second each, so frames of 0.25 fall in turn on a peak and
  // on a landing.
  start(engine::JumpBy::create(1.0f, Vec2(100.0f, 0.0f), 30.0f, 2));
  Trace heights;
  for (int i = 0; i < 4; ++i) {
    frames(1, 0.25f);
    heights.push_back(number(node->getPositionY()));
  }
  EXPECT_EQ(heights, (Trace{"30", "0", "30", "0"}));
  EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);

  start(engine::JumpTo::create(1.0f, Vec2(0.0f, 50.0f), 10.0f, 1));
  frames(1, 1.0f);
  // The target is a place and not an offset: from (100, 0) the node lands on (0, 50).
  EXPECT_EQ(node->getPosition(), Vec2(0.0f, 50.0f));
  EXPECT_EQ(engine::JumpBy::create(1.0f, Vec2(), 1.0f, -1), nullptr);
  EXPECT_EQ(engine::JumpTo::create(1.0f, Vec2(), 1.0f, -1), nullptr);
}

TEST_F(TransformTest, BezierPathsEndAtTheirPointAndTheReverseComesBack) {
  node->setPosition(0.0f, 0.0f);
  // The first point is the end of the curve, the other two are its control points. At t = 0.5 the
  // weights are 3/8 for each control and 1/8 for the end: x = 37.5 + 12.5 = 50, y = 37.5 + 37.5 =
  // 75.
  engine::BezierConfig path{Vec2(100.0f, 0.0f), Vec2(0.0f, 100.0f), Vec2(100.0f, 100.0f)};
  auto* by = engine::BezierBy::create(1.0f, path);
  start(engine::Sequence::create(by, by->reverse(), nullptr));
  frames(1, 0.5f);
  EXPECT_FLOAT_EQ(node->getPositionX(), 50.0f);
  EXPECT_FLOAT_EQ(node->getPositionY(), 75.0f);
  frames(1, 0.5f);
  EXPECT_EQ(node->getPosition(), Vec2(100.0f, 0.0f));
  frames(2, 0.5f);
  EXPECT_EQ(node->getPosition(), Vec2(0.0f, 0.0f));

  node->setPosition(10.0f, 10.0f);
  start(engine::BezierTo::create(1.0f, path));
  frames(1, 1.0f);
  // Started from (10, 10), the node still ends on (100, 0) itself; a relative path would have led
  // to (110, 10).
  EXPECT_EQ(node->getPosition(), Vec2(100.0f, 0.0f));
}

TEST_F(TransformTest, ClonesActLikeTheirOriginalsAndToFormsHaveNoReverse) {
  engine::ActionInterval* originals[] = {
      engine::MoveBy::create(1.0f, Vec2(1.0f, 2.0f)),  engine::RotateBy::create(1.0f, 5.0f, 6.0f),
      engine::SkewBy::create(1.0f, 2.0f, 3.0f),        engine::ResizeBy::create(1.0f, Size(1.0f, 2.0f)),
      engine::ScaleBy::create(1.0f, 2.0f, 4.0f),       engine::TintBy::create(1.0f, 1, 2, 3),
      engine::JumpBy::create(1.0f, Vec2(4.0f, 5.0f), 2.0f, 3),
  };
  for (engine::ActionInterval* original : originals) {
    Node* left = runningNode();
    Node* right = runningNode();
    left->runAction(original);
    // The clone is taken before any frame has run, so it copies the settings of an action that has
    // not yet changed a node.
    right->runAction(original->clone());
    // Both nodes get the same frames, so they must agree at whatever point the actions have
    // reached; no zero-length first frame is needed.
    frames(2, 0.5f);
    EXPECT_EQ(left->getPosition3D(), right->getPosition3D());
    EXPECT_EQ(left->getRotationSkewX(), right->getRotationSkewX());
    EXPECT_EQ(left->getSkewY(), right->getSkewY());
    EXPECT_EQ(left->getContentSize(), right->getContentSize());
    EXPECT_EQ(left->getScaleY(), right->getScaleY());
    EXPECT_EQ(left->getColor(), right->getColor());
    // Only the existence of a reverse is checked here; what some of them do is tested further up.
    EXPECT_NE(original->reverse(), nullptr);
  }
  engine::ActionInterval* withoutReverse[] = {
      engine::RotateTo::create(1.0f, 5.0f), engine::SkewTo::create(1.0f, 1.0f, 1.0f),
      engine::ResizeTo::create(1.0f, Size()), engine::ScaleTo::create(1.0f, 2.0f),
      engine::FadeTo::create(1.0f, 3),       engine::TintTo::create(1.0f, 1, 2, 3),
      engine::BezierTo::create(1.0f, {}),
  };
  for (engine::ActionInterval* action : withoutReverse) {
    EXPECT_EQ(action->reverse(), nullptr);
    // Having no reverse does not keep an action from being copied.
    EXPECT_NE(action->clone(), nullptr);
  }
}

}  // namespace
}  // namespace actionstest
