/*
 * Checks joints between two bodies both through the engine's interface and through the Chipmunk
 * constraints behind it. Constructing a joint enters it in the lists of both bodies, but its
 * constraints are only built in an update after the world was given the joint, so the tests call
 * run(1) before they look at constraints. They then set a velocity on one body and judge the joint
 * by where the bodies end up. Gravity is off in the fixture, so only those velocities and the
 * joints cause movement.
 */
#include <chipmunk/chipmunk.h>

#include <cmath>
#include <functional>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsJointDistance.h"
#include "engine/physics/PhysicsJointFixed.h"
#include "engine/physics/PhysicsJointGear.h"
#include "engine/physics/PhysicsJointGroove.h"
#include "engine/physics/PhysicsJointLimit.h"
#include "engine/physics/PhysicsJointMotor.h"
#include "engine/physics/PhysicsJointPin.h"
#include "engine/physics/PhysicsJointRatchet.h"
#include "engine/physics/PhysicsJointRotaryLimit.h"
#include "engine/physics/PhysicsJointRotarySpring.h"
#include "engine/physics/PhysicsJointSpring.h"

namespace physicstest {
namespace {

using engine::PhysicsJoint;
using engine::PhysicsJointDistance;
using engine::PhysicsJointFixed;
using engine::PhysicsJointGear;
using engine::PhysicsJointGroove;
using engine::PhysicsJointLimit;
using engine::PhysicsJointMotor;
using engine::PhysicsJointPin;
using engine::PhysicsJointRatchet;
using engine::PhysicsJointRotaryLimit;
using engine::PhysicsJointRotarySpring;
using engine::PhysicsJointSpring;

// Two balls of radius 10 with their centres 50 apart: the gap of 30 keeps them from touching
// unless a joint pulls them together.
class PhysicsJointTest : public PhysicsTest {
 protected:
  void SetUp() override {
    // Must come first, since ball() adds nodes to the scene created there.
    PhysicsTest::SetUp();
    a = ball(Vec2(0, 0));
    b = ball(Vec2(50, 0));
  }

  // This overload hides the fixture's inSpace for bodies, so inside this class only joints can be
  // passed.
  bool inSpace(const PhysicsJoint* joint) const {
    for (cpConstraint* constraint : joint->getConstraints()) {
      if (!cpSpaceContainsConstraint(world->getSpace(), constraint)) return false;
    }
    // The loop finds nothing to reject in an empty list, so a joint whose constraints are not
    // built yet has to be turned down here.
    return !joint->getConstraints().empty();
  }

  float distance() const { return a->getPosition().distance(b->getPosition()); }

  // Not retained here: the nodes in the scene keep both bodies alive.
  PhysicsBody* a = nullptr;
  PhysicsBody* b = nullptr;
};

TEST_F(PhysicsJointTest, EveryKindIsCreatedAddedAndStepped) {
  struct Case {
    const char* name;
    std::function<PhysicsJoint*(PhysicsBody*, PhysicsBody*)> make;
    // Number of library constraints the joint should own once built; the fixed joint is the one
    // kind here that needs two.
    size_t constraints;
  };
  const Case cases[] = {
      {"fixed",
       [](PhysicsBody* p, PhysicsBody* q) { return PhysicsJointFixed::construct(p, q, Vec2(25, 0)); }, 2},
      {"pin at a point",
       [](PhysicsBody* p, PhysicsBody* q) { return PhysicsJointPin::construct(p, q, Vec2(25, 0)); }, 1},
      {"pin with anchors",
       [](PhysicsBody* p, PhysicsBody* q) {
         return PhysicsJointPin::construct(p, q, Vec2(10, 0), Vec2(-10, 0));
       },
       1},
      {"limit",
       [](PhysicsBody* p, PhysicsBody* q) {
         // The bounds 10 and 60 enclose the starting distance of 50, so the joint begins
         // satisfied.
         return PhysicsJointLimit::construct(p, q, Vec2(), Vec2(), 10, 60);
       },
       1},
      {"distance",
       [](PhysicsBody* p, PhysicsBody* q) { return PhysicsJointDistance::construct(p, q, Vec2(), Vec2()); },
       1},
      {"spring",
       [](PhysicsBody* p, PhysicsBody* q) {
         return PhysicsJointSpring::construct(p, q, Vec2(), Vec2(), 100, 1);
       },
       1},
      {"groove",
       [](PhysicsBody* p, PhysicsBody* q) {
         return PhysicsJointGroove::construct(p, q, Vec2(0, 0), Vec2(100, 0), Vec2());
       },
       1},
      {"rotary spring",
       [](PhysicsBody* p, PhysicsBody* q) { return PhysicsJointRotarySpring::construct(p, q, 100, 1); }, 1},
      {"rotary limit",
       [](PhysicsBody* p, PhysicsBody* q) { return PhysicsJointRotaryLimit::construct(p, q, -1, 1); }, 1},
      {"ratchet",
       [](PhysicsBody* p, PhysicsBody* q) { return PhysicsJointRatchet::construct(p, q, 0, 0.5f); }, 1},
      {"gear", [](PhysicsBody* p, PhysicsBody* q) { return PhysicsJointGear::construct(p, q, 0, 2); }, 1},
      {"motor", [](PhysicsBody* p, PhysicsBody* q) { return PhysicsJointMotor::construct(p, q, 3); }, 1},
  };
  // All kinds share the same two bodies, so each pass has to end by undoing its joint, positions
  // and velocities, or the next kind would start from a disturbed scene.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsJoint* joint = c.make(a, b);
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(a->getJoints(), std::vector<PhysicsJoint*>{joint});
    EXPECT_EQ(b->getJoints(), std::vector<PhysicsJoint*>{joint});
    // Construction alone builds nothing in the library; the update after addJoint does that.
    EXPECT_TRUE(joint->getConstraints().empty());
    world->addJoint(joint);
    EXPECT_EQ(joint->getWorld(), world);
    run(1);
    EXPECT_EQ(joint->getConstraints().size(), c.constraints);
    EXPECT_TRUE(inSpace(joint));
    EXPECT_EQ(world->getAllJoints(), std::vector<PhysicsJoint*>{joint});
    // A push and a spin make the constraint work for half a second; a badly built one could show
    // up as NaN or infinity in the positions.
    a->setVelocity(Vec2(-30, 10));
    a->setAngularVelocity(1.0f);
    run(30);
    EXPECT_TRUE(std::isfinite(a->getPosition().x) && std::isfinite(b->getPosition().y));
    // Destroyed with the removal from the world.
    world->removeJoint(joint);
    EXPECT_TRUE(a->getJoints().empty());
    EXPECT_TRUE(b->getJoints().empty());
    EXPECT_TRUE(world->getAllJoints().empty());
    // Positions are reset through the nodes, and the next update carries them into the bodies.
    a->getOwner()->setPosition(Vec2(0, 0));
    b->getOwner()->setPosition(Vec2(50, 0));
    a->setVelocity(Vec2());
    b->setVelocity(Vec2());
    a->setAngularVelocity(0);
    b->setAngularVelocity(0);
  }
}

TEST_F(PhysicsJointTest, JointsHoldTheirBodiesAsTheyMove) {
  PhysicsJointDistance* rod = PhysicsJointDistance::construct(a, b, Vec2(), Vec2());
  world->addJoint(rod);
  run(1);
  // No length was passed, so the rod takes the distance between its anchors, here the two centres:
  // 50.
  EXPECT_NEAR(rod->getDistance(), 50.0f, 1e-3f);
  a->setVelocity(Vec2(-100, 0));
  // One second at 100 units per second: without the rod a would be at -100 with b still at 50, 150
  // apart.
  run(60);
  EXPECT_NEAR(distance(), 50.0f, 0.5f);
  EXPECT_LT(b->getPosition().x, 50.0f);  // dragged along
}

TEST_F(PhysicsJointTest, SettingsBeforeTheFirstUpdateAreReplayedThen) {
  PhysicsJointLimit* limit = PhysicsJointLimit::construct(a, b, Vec2(), Vec2(), 10.0f, 80.0f);
  // Replaces the 10 given at construction, while the maximum of 80 stays as constructed; both
  // reach the library in the first update.
  limit->setMin(20.0f);
  limit->setMaxForce(500.0f);
  EXPECT_EQ(limit->getMin(), 20.0f);
  // Not given yet: the pending record holds zero.
  EXPECT_EQ(limit->getMax(), 0.0f);
  // Unlike the minimum, the force just set does not show in the getter until the joint is built.
  EXPECT_EQ(limit->getMaxForce(), engine::PHYSICS_INFINITY);
  world->addJoint(limit);
  run(1);
  cpConstraint* slide = limit->getConstraints().front();
  EXPECT_EQ(cpSlideJointGetMin(slide), 20.0);
  EXPECT_EQ(limit->getMax(), 80.0f);
  EXPECT_EQ(cpConstraintGetMaxForce(slide), 500.0);
  EXPECT_EQ(limit->getMaxForce(), 500.0f);
  EXPECT_NEAR(cpConstraintGetErrorBias(slide), 5.822859e-5, 1e-10);
  // Once made, setters act at once.
  limit->setMax(40.0f);
  EXPECT_EQ(cpSlideJointGetMax(slide), 40.0);
}

TEST_F(PhysicsJointTest, ALimitWithoutBoundsKeepsTheCurrentDistanceAsItsMaximum) {
  // Carries the nodes' positions into the bodies before the joint is constructed.
  run(1);
  PhysicsJointLimit* limit = PhysicsJointLimit::construct(a, b, Vec2(5, 0), Vec2());
  world->addJoint(limit);
  run(1);
  EXPECT_EQ(limit->getMin(), 0.0f);
  // The anchor on a is at x = 5 and b's centre at x = 50, which leaves 45.
  EXPECT_NEAR(limit->getMax(), 45.0f, 1e-4f);
  b->setVelocity(Vec2(200, 0));
  run(30);
  // Unhindered, b would travel 100 units in half a second. The limit allows 45 from the anchor, so
  // 50 between centres, plus a little give.
  EXPECT_LT(distance(), 52.0f);
}

TEST_F(PhysicsJointTest, AFixedJointMovesBothNodesOntoItsAnchorAndStopsTheirContacts) {
  // The contact mask is 0 by default, which reports nothing; without these lines the empty trace
  // below would prove nothing.
  a->setContactTestBitmask(1);
  b->setContactTestBitmask(1);
  Trace trace;
  listen(recorder(&trace));
  PhysicsJointFixed* weld = PhysicsJointFixed::construct(a, b, Vec2(20, 30));
  world->addJoint(weld);
  run(1);
  EXPECT_FALSE(weld->isCollisionEnabled());
  run(10);
  EXPECT_NEAR(a->getPosition().x, 20.0f, 0.5f);
  EXPECT_NEAR(b->getPosition().y, 30.0f, 0.5f);
  // Both balls now lie on the same spot and overlap fully, yet no contact phase was reported,
  // because the joint switched collision between them off.
  EXPECT_TRUE(trace.empty());
}

TEST_F(PhysicsJointTest, ARotaryLimitWithoutBoundsAllowsNoRelativeTurn) {
  PhysicsJointRotaryLimit* lock = PhysicsJointRotaryLimit::construct(a, b);
  world->addJoint(lock);
  run(1);
  EXPECT_EQ(lock->getMin(), 0.0f);
  EXPECT_EQ(lock->getMax(), 0.0f);
  a->setAngularVelocity(3.0f);
  run(60);
  EXPECT_NEAR(a->getRotation(), b->getRotation(), 0.5f);
  // Equal rotations would also result if the joint had simply stopped a, so this makes sure the
  // pair really turned together.
  EXPECT_GT(std::abs(a->getRotation()), 10.0f);
}

TEST_F(PhysicsJointTest, DisablingAndRemovingBodies) {
  PhysicsJointGear* gear = PhysicsJointGear::construct(a, b, 0.0f, 1.0f);
  world->addJoint(gear);
  run(1);
  EXPECT_TRUE(inSpace(gear));
  // Removing without destroying keeps the joint and its constraints.
  gear->removeFromWorld();
  EXPECT_FALSE(inSpace(gear));
  EXPECT_EQ(gear->getWorld(), nullptr);
  // The constraints outlive the removal and are used again when the joint is added back.
  EXPECT_EQ(gear->getConstraints().size(), 1u);
  EXPECT_TRUE(a->getJoints().empty());
  gear->setEnable(true);
  EXPECT_EQ(gear->getWorld(), nullptr);  // a joint out of every world has nowhere to go
  world->addJoint(gear);
  run(1);
  gear->setEnable(false);
  // Disabling takes the constraints out at once, without waiting for an update.
  EXPECT_FALSE(inSpace(gear));
  // Added again it comes back with the constraints it kept.
  world->addJoint(gear);
  // The repeated call must not list the joint twice, neither in the world nor in the body.
  world->addJoint(gear);
  run(1);
  EXPECT_TRUE(inSpace(gear));
  EXPECT_EQ(world->getAllJoints(), std::vector<PhysicsJoint*>{gear});
  EXPECT_EQ(a->getJoints(), std::vector<PhysicsJoint*>{gear});
  // The second argument destroys the joint, so gear must not be used after this line.
  world->removeJoint(gear, true);
  EXPECT_TRUE(world->getAllJoints().empty());

  PhysicsJointMotor* motor = PhysicsJointMotor::construct(a, b, 1.0f);
  world->addJoint(motor);
  run(1);
  motor->setRate(2.0f);
  EXPECT_EQ(motor->getRate(), 2.0f);
  // A body's removal destroys its joints and takes them from the other body.
  world->removeBody(a);
  EXPECT_TRUE(b->getJoints().empty());
  EXPECT_TRUE(world->getAllJoints().empty());
}

TEST_F(PhysicsJointTest, AJointAddedAndRemovedBeforeAnUpdateNeverEntersTheSpace) {
  PhysicsJointPin* pin = PhysicsJointPin::construct(a, b, Vec2(25, 0));
  world->addJoint(pin);
  world->removeJoint(pin, true);  // deleted at once
  EXPECT_TRUE(a->getJoints().empty());
  // The pin no longer exists, so the update must not find it among the joints waiting to enter.
  run(1);
  EXPECT_TRUE(world->getAllJoints().empty());
}

}  // namespace
}  // namespace physicstest
