// Ease actions: the progress each hands its inner action, what their clones
// and reverses are, and how they start and stop the inner action.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ProbeAction.h"
#include "engine/2d/EaseBackIn.h"
#include "engine/2d/EaseBackInOut.h"
#include "engine/2d/EaseBackOut.h"
#include "engine/2d/EaseBezierAction.h"
#include "engine/2d/EaseBounceIn.h"
#include "engine/2d/EaseBounceInOut.h"
#include "engine/2d/EaseBounceOut.h"
#include "engine/2d/EaseCircleActionIn.h"
#include "engine/2d/EaseCircleActionInOut.h"
#include "engine/2d/EaseCircleActionOut.h"
#include "engine/2d/EaseCubicActionIn.h"
#include "engine/2d/EaseCubicActionInOut.h"
#include "engine/2d/EaseCubicActionOut.h"
#include "engine/2d/EaseElasticIn.h"
#include "engine/2d/EaseElasticInOut.h"
#include "engine/2d/EaseElasticOut.h"
#include "engine/2d/EaseExponentialIn.h"
#include "engine/2d/EaseExponentialInOut.h"
#include "engine/2d/EaseExponentialOut.h"
#include "engine/2d/EaseIn.h"
#include "engine/2d/EaseInOut.h"
#include "engine/2d/EaseOut.h"
#include "engine/2d/EaseQuadraticActionIn.h"
#include "engine/2d/EaseQuadraticActionInOut.h"
#include "engine/2d/EaseQuadraticActionOut.h"
#include "engine/2d/EaseQuarticActionIn.h"
#include "engine/2d/EaseQuarticActionInOut.h"
#include "engine/2d/EaseQuarticActionOut.h"
#include "engine/2d/EaseQuinticActionIn.h"
#include "engine/2d/EaseQuinticActionInOut.h"
#include "engine/2d/EaseQuinticActionOut.h"
#include "engine/2d/EaseRateAction.h"
#include "engine/2d/EaseSineIn.h"
#include "engine/2d/EaseSineInOut.h"
#include "engine/2d/EaseSineOut.h"
#include "engine/2d/TweenFunction.h"
#include "engine/scene/SceneGraphFixture.h"

namespace actionstest {
namespace {

using namespace engine;
namespace tw = engine::tween;

using EaseActionTest = scenetest::SceneGraphTest;

// Ties one ease class to what it should do. The name labels failures, make wraps a given inner
// action, and curve is the function the ease should follow. The fields are std::function because
// some rows hold a bare function and others a lambda that fixes a rate or period.
struct EaseRow {
  const char* name;
  // Also called with null, in which case it has to answer null instead of crashing.
  std::function<ActionEase*(ActionInterval*)> make;
  // Expected progress for a linear time share between 0 and 1.
  std::function<float(float)> curve;
  // Whether an action is of the class this one reverses into.
  std::function<bool(const Action*)> reversesInto;
};

// Builds a row for an ease whose create takes nothing but the inner action. E appears in no
// parameter, so it can't be deduced and each call has to name it. Eases that need a rate, a period
// or control values are written out by hand in the table.
template <class E>
EaseRow plain(const char* name, float (*curve)(float), std::function<bool(const Action*)> reversesInto) {
  // The lambda spells out its return type so that the E* from create is converted to ActionEase*.
  return {name, [](ActionInterval* a) -> ActionEase* { return E::create(a); }, curve,
          std::move(reversesInto)};
}
// Answers false for null as well, since dynamic_cast of a null pointer gives null. A subclass of E
// would also pass, so this is looser than the typeid comparison used for clones.
template <class E>
bool is(const Action* a) {
  return dynamic_cast<const E*>(a) != nullptr;
}

// The table that drives the curve test. Exponential, sine, bounce, back and elastic rows swap In
// and Out when reversed, and their InOut forms reverse into their own class. The quadratic,
// quartic, quintic, circle and cubic rows, those with a rate and the Bezier row all reverse into
// the class they started from. A new ease needs one row here to get the curve, clone, reverse and
// null checks.
std::vector<EaseRow> easeRows() {
  return {
      plain<EaseExponentialIn>("ExponentialIn", tw::expoIn, is<EaseExponentialOut>),
      plain<EaseExponentialOut>("ExponentialOut", tw::expoOut, is<EaseExponentialIn>),
      plain<EaseExponentialInOut>("ExponentialInOut", tw::expoInOut, is<EaseExponentialInOut>),
      plain<EaseSineIn>("SineIn", tw::sineIn, is<EaseSineOut>),
      plain<EaseSineOut>("SineOut", tw::sineOut, is<EaseSineIn>),
      plain<EaseSineInOut>("SineInOut", tw::sineInOut, is<EaseSineInOut>),
      plain<EaseBounceIn>("BounceIn", tw::bounceIn, is<EaseBounceOut>),
      plain<EaseBounceOut>("BounceOut", tw::bounceOut, is<EaseBounceIn>),
      plain<EaseBounceInOut>("BounceInOut", tw::bounceInOut, is<EaseBounceInOut>),
      plain<EaseBackIn>("BackIn", tw::backIn, is<EaseBackOut>),
      plain<EaseBackOut>("BackOut", tw::backOut, is<EaseBackIn>),
      plain<EaseBackInOut>("BackInOut", tw::backInOut, is<EaseBackInOut>),
      plain<EaseQuadraticActionIn>("QuadraticIn", tw::quadraticIn, is<EaseQuadraticActionIn>),
      plain<EaseQuadraticActionOut>("QuadraticOut", tw::quadraticOut, is<EaseQuadraticActionOut>),
      plain<EaseQuadraticActionInOut>("QuadraticInOut", tw::quadraticInOut, is<EaseQuadraticActionInOut>),
      plain<EaseQuarticActionIn>("QuarticIn", tw::quartIn, is<EaseQuarticActionIn>),
      plain<EaseQuarticActionOut>("QuarticOut", tw::quartOut, is<EaseQuarticActionOut>),
      plain<EaseQuarticActionInOut>("QuarticInOut", tw::quartInOut, is<EaseQuarticActionInOut>),
      plain<EaseQuinticActionIn>("QuinticIn", tw::quintIn, is<EaseQuinticActionIn>),
      plain<EaseQuinticActionOut>("QuinticOut", tw::quintOut, is<EaseQuinticActionOut>),
      plain<EaseQuinticActionInOut>("QuinticInOut", tw::quintInOut, is<EaseQuinticActionInOut>),
      plain<EaseCircleActionIn>("CircleIn", tw::circIn, is<EaseCircleActionIn>),
      plain<EaseCircleActionOut>("CircleOut", tw::circOut, is<EaseCircleActionOut>),
      plain<EaseCircleActionInOut>("CircleInOut", tw::circInOut, is<EaseCircleActionInOut>),
      plain<EaseCubicActionIn>("CubicIn", tw::cubicIn, is<EaseCubicActionIn>),
      plain<EaseCubicActionOut>("CubicOut", tw::cubicOut, is<EaseCubicActionOut>),
      plain<EaseCubicActionInOut>("CubicInOut", tw::cubicInOut, is<EaseCubicActionInOut>),
      {"In", [](ActionInterval* a) -> ActionEase* { return EaseIn::create(a, 3); },
       [](float t) { return tw::powerIn(t, 3); }, is<EaseIn>},
      {"Out", [](ActionInterval* a) -> ActionEase* { return EaseOut::create(a, 3); },
       [](float t) { return tw::powerOut(t, 3); }, is<EaseOut>},
      {"InOut", [](ActionInterval* a) -> ActionEase* { return EaseInOut::create(a, 3); },
       [](float t) { return tw::powerInOut(t, 3); }, is<EaseInOut>},
      {"ElasticIn", [](ActionInterval* a) -> ActionEase* { return EaseElasticIn::create(a, 0.4f); },
       [](float t) { return tw::elasticIn(t, 0.4f); }, is<EaseElasticOut>},
      {"ElasticOut", [](ActionInterval* a) -> ActionEase* { return EaseElasticOut::create(a, 0.4f); },
       [](float t) { return tw::elasticOut(t, 0.4f); }, is<EaseElasticIn>},
      {"ElasticInOut", [](ActionInterval* a) -> ActionEase* { return EaseElasticInOut::create(a, 0.4f); },
       [](float t) { return tw::elasticInOut(t, 0.4f); }, is<EaseElasticInOut>},
      {"Bezier",
       [](ActionInterval* a) -> ActionEase* {
         // The control values are set after create, and they must match the four given to
         // cubicBezier in the curve below.
         EaseBezierAction* made = EaseBezierAction::create(a);
         // The test also calls make with null and expects null back, so the parameters are set
         // only on an ease that was made.
         if (made != nullptr) made->setBezierParams(0, 0.3f, 0.7f, 1);
         return made;
       },
       [](float t) { return tw::cubicBezier(0, 0.3f, 0.7f, 1, t); }, is<EaseBezierAction>},
  };
}

// Runs the ease for 4 seconds in steps of 0.5 and answers what its inner action received.
std::vector<float> received(ActionEase* ease, Node* node) {
  // The ease has to wrap a ProbeAction that hasn't been run before: progress only grows, so values
  // from an earlier run would still be at the front of the result.
  ease->startWithTarget(node);
  // The first step after a start counts as time zero, so it gets a delta of 0 and yields the
  // curve's value at 0. Each later step then adds a full 0.5 s.
  ease->step(0.0f);
  while (!ease->isDone()) ease->step(0.5f);
  // The cast is unchecked, so an inner action of another class would be undefined behaviour. The
  // vector is returned as a copy, so a later run can't change it.
  return static_cast<ProbeAction*>(ease->getInnerAction())->progress;
}

// Takes each row through four checks in turn: the values handed on, the clone, the reverse, and
// the cases where there is nothing to build. One node serves all rows, because a ProbeAction
// records progress and changes nothing on its target.
TEST_F(EaseActionTest, EveryEaseHandsOnItsCurve) {
  Node* node = Node::create();
  for (const EaseRow& row : easeRows()) {
    // Adds the row's name to failure messages, which would otherwise all point at the same lines.
    SCOPED_TRACE(row.name);
    ActionEase* ease = row.make(ProbeAction::create(4));
    // A fatal check, because the lines below dereference the pointer.
    ASSERT_NE(ease, nullptr);
    // The ease takes its duration from the inner action.
    EXPECT_EQ(ease->getDuration(), 4.0f);
    const std::vector<float> values = received(ease, node);
    // One value at time zero and eight from the 0.5 s steps up to 4 s make nine.
    ASSERT_EQ(values.size(), 9u);
    for (size_t i = 0; i < values.size(); ++i) {
      // Step i is at i * 0.5 s of 4 s, which is i / 8. For i = 3 that is 1.5 s, so the inner
      // action should have received curve(0.375).
      EXPECT_FLOAT_EQ(values[i], row.curve(static_cast<float>(i) / 8.0f)) << "step " << i;
    }
    // A clone eases the same way around a copy of the inner action.
    auto* copy = static_cast<ActionEase*>(ease->clone());
    ASSERT_NE(copy, nullptr);
    // typeid of the dereferenced pointers compares the classes of the objects themselves, so a
    // clone that came back as a base class would fail.
    EXPECT_EQ(typeid(*copy), typeid(*ease));
    // With a shared inner action the clone's run would append to the same vector, and the next
    // check would see 18 values instead of 9.
    EXPECT_NE(copy->getInnerAction(), ease->getInnerAction());
    // Exact equality is fair here, since both runs do the same arithmetic on the same inputs.
    EXPECT_EQ(received(copy, node), values);
    // The reverse wraps the inner action's reverse.
    ActionInterval* reversed = ease->reverse();
    ASSERT_NE(reversed, nullptr);
    // Checked before the unchecked cast below, which counts on the reverse being an ease too.
    EXPECT_TRUE(row.reversesInto(reversed));
    auto* reversedEase = static_cast<ActionEase*>(reversed);
    // ProbeAction flips this flag only in reverse(), so true shows the inner action was reversed
    // and not merely cloned.
    EXPECT_TRUE(static_cast<ProbeAction*>(reversedEase->getInnerAction())->isReversed());
    // Without an inner action there is nothing to ease, and without its reverse no reverse.
    EXPECT_EQ(row.make(nullptr), nullptr);
    // A ProbeAction made with false as its second argument answers null from reverse(), and the
    // ease has to pass that on.
    EXPECT_EQ(row.make(ProbeAction::create(1, false))->reverse(), nullptr);
  }
}

// Steps the ease by hand, with no manager, so that the inner action can be inspected between
// steps.
TEST_F(EaseActionTest, EaseInOfRateTwoSquaresTheProgress) {
  auto* inner = ProbeAction::create(2);
  EaseIn* ease = EaseIn::create(inner, 2);
  ease->startWithTarget(Node::create());
  ease->step(0.0f);
  // One second of two is a time share of 0.5, and 0.5 squared is 0.25.
  ease->step(1.0f);
  EXPECT_FLOAT_EQ(inner->last(), 0.25f);
  ease->step(1.0f);
  EXPECT_FLOAT_EQ(inner->last(), 1.0f);
  EXPECT_TRUE(ease->isDone());
  // Only the ease is stepped: the inner action's own clock never ran.
  EXPECT_EQ(inner->getElapsed(), 0.0f);
}

// Each family treats its parameter in its own way. EaseIn and EaseInOut turn a rate r into 1 / r
// when reversed, elastic eases keep their period, and the Bezier ease reverses the order of its
// four values. Clones keep the parameter as it is.
TEST_F(EaseActionTest, ReversesKeepOrInvertTheirParameter) {
  // A rate of 2 becomes 1 / 2, which undoes the squaring: 0.25 to the power 0.5 is 0.5 again.
  EaseIn* in = EaseIn::create(ProbeAction::create(1), 2)->reverse();
  EXPECT_FLOAT_EQ(in->getRate(), 0.5f);
  EXPECT_FLOAT_EQ(EaseInOut::create(ProbeAction::create(1), 4)->reverse()->getRate(), 0.25f);
  EXPECT_FLOAT_EQ(EaseOut::create(ProbeAction::create(1), 2)->clone()->getRate(), 2.0f);
  // Reversing an Out gives an In, a different class, so the result needs a cast before its period
  // can be read.
  auto* elastic =
      dynamic_cast<EaseElasticIn*>(EaseElasticOut::create(ProbeAction::create(1), 0.4f)->reverse());
  ASSERT_NE(elastic, nullptr);
  EXPECT_FLOAT_EQ(elastic->getPeriod(), 0.4f);
  EXPECT_FLOAT_EQ(EaseElasticInOut::create(ProbeAction::create(1), 0.2f)->clone()->getPeriod(), 0.2f);

  EaseBezierAction* bezier = EaseBezierAction::create(ProbeAction::create(1));
  // Read before setBezierParams, so this is the value an ease has straight after create.
  EXPECT_EQ(bezier->getP1(), 0.0f);
  bezier->setBezierParams(0, 0.3f, 0.7f, 1);
  EaseBezierAction* copy = bezier->clone();
  EXPECT_EQ(copy->getP0(), 0.0f);
  EXPECT_FLOAT_EQ(copy->getP1(), 0.3f);
  EXPECT_FLOAT_EQ(copy->getP2(), 0.7f);
  EXPECT_EQ(copy->getP3(), 1.0f);
  // The values 0, 0.3, 0.7, 1 come back as 1, 0.7, 0.3, 0.
  EaseBezierAction* back = bezier->reverse();
  EXPECT_EQ(back->getP0(), 1.0f);
  EXPECT_FLOAT_EQ(back->getP1(), 0.7f);
  EXPECT_FLOAT_EQ(back->getP2(), 0.3f);
  EXPECT_EQ(back->getP3(), 0.0f);

  // A plain rate action eases nothing and has no copies.
  EaseRateAction* rate = EaseRateAction::create(ProbeAction::create(1), 5);
  // Both answers are null, so code that clones or reverses a general ease has to allow for that.
  EXPECT_EQ(rate->clone(), nullptr);
  EXPECT_EQ(rate->reverse(), nullptr);
  // The action lasts 1 s, so steps of 0.5 give 0, 0.5 and 1. The rate of 5 leaves no mark on them.
  const std::vector<float> values = received(rate, Node::create());
  EXPECT_EQ(values, (std::vector<float>{0.0f, 0.5f, 1.0f}));
}

// The ease is done at time share 1, yet the inner action's last value is the curve's 0.999. An
// action eased this way ends just short of its final state.
TEST_F(EaseActionTest, TheExponentialInEaseStopsShortOfTheEnd) {
  auto* inner = ProbeAction::create(1);
  received(EaseExponentialIn::create(inner), Node::create());
  EXPECT_FLOAT_EQ(inner->last(), 0.999f);
}

// With no duration to divide by, the first step goes straight to the end whatever its delta is.
TEST_F(EaseActionTest, AZeroDurationEaseEndsOnItsFirstStep) {
  auto* inner = ProbeAction::create(0);
  EaseSineOut* ease = EaseSineOut::create(inner);
  EXPECT_EQ(ease->getDuration(), 0.0f);
  ease->startWithTarget(Node::create());
  ease->step(0.016f);
  // A single value: no 0 is handed on before the 1.
  EXPECT_EQ(inner->progress, std::vector<float>{1.0f});
  EXPECT_TRUE(ease->isDone());
}

// The ease passes its target on when it starts and clears both targets when it stops.
TEST_F(EaseActionTest, StartingAndStoppingReachTheInnerAction) {
  Node* node = Node::create();
  auto* inner = ProbeAction::create(1);
  EaseBackOut* ease = EaseBackOut::create(inner);
  ease->startWithTarget(node);
  EXPECT_EQ(inner->getTarget(), node);
  ease->stop();
  EXPECT_EQ(inner->getTarget(), nullptr);
  EXPECT_EQ(ease->getTarget(), nullptr);

  // Without a target nothing starts, and stepping it reaches no inner action.
  EaseBackOut* lost = EaseBackOut::create(ProbeAction::create(1));
  lost->startWithTarget(nullptr);
  lost->step(0.5f);
  EXPECT_TRUE(static_cast<ProbeAction*>(lost->getInnerAction())->progress.empty());
}

}  // namespace
}  // namespace actionstest
