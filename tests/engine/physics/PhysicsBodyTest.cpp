/*
 * Checks how a body derives mass, moment and area from its shapes, and how its switches, limits
 * and offsets act on motion. Expected values come from geometry, such as density times area, and
 * several tests also read the Chipmunk body under the wrapper to see that both agree. The mass,
 * mask and offset tests work on a body straight after creation and never step. The motion tests
 * place bodies with ball and advance them with run, where 60 frames make one second.
 */
#include <chipmunk/chipmunk.h>

#include <cmath>
#include <numbers>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsShapeBox.h"
#include "engine/physics/PhysicsShapeCircle.h"

namespace physicstest {
namespace {

using engine::PHYSICS_INFINITY;
using engine::PhysicsMaterial;
using engine::PhysicsShapeBox;
using engine::PhysicsShapeCircle;

constexpr float kPi = std::numbers::pi_v<float>;

using PhysicsBodyTest = PhysicsTest;

// A circle of radius 10 has an area of about 314.16, so density 0.1 gives a mass of 31.416. Had
// the default mass of 1 been kept and added to, the result would be 32.416. The second circle does
// add, giving 62.832.
TEST_F(PhysicsBodyTest, TheFirstShapeReplacesTheDefaultsAndLaterShapesAdd) {
  PhysicsBody* body = PhysicsBody::create();
  EXPECT_EQ(body->getMass(), 1.0f);
  EXPECT_EQ(body->getMoment(), 200.0f);
  const PhysicsMaterial material(0.1f, 0.5f, 0.5f);
  PhysicsShape* first = body->addShape(PhysicsShapeCircle::create(10.0f, material));
  const float area = kPi * 100.0f;
  EXPECT_NEAR(body->getMass(), 0.1f * area, 1e-3f);
  EXPECT_NEAR(body->getArea(), area, 1e-3f);
  EXPECT_NEAR(body->getDensity(), 0.1f, 1e-6f);
  EXPECT_NEAR(body->getMoment(), first->getMoment(), 1e-3f);
  // The wrapper's mass was checked above; this reads the library's copy, which is the one the
  // solver uses.
  EXPECT_NEAR(cpBodyGetMass(body->getCPBody()), 0.1 * area, 1e-3);

  body->addShape(PhysicsShapeCircle::create(10.0f, material));
  EXPECT_NEAR(body->getMass(), 0.2f * area, 1e-3f);
  EXPECT_NEAR(body->getArea(), 2.0f * area, 1e-3f);
  EXPECT_NEAR(body->getMoment(), 2.0f * first->getMoment(), 1e-2f);

  // Adding the same shape again changes nothing.
  body->addShape(first);
  EXPECT_EQ(body->getShapes().size(), 2u);
}

TEST_F(PhysicsBodyTest, RemovingTheLastShapeRestoresTheDefaults) {
  PhysicsBody* body = PhysicsBody::createBox(Size(10, 10));
  EXPECT_NEAR(body->getMass(), 10.0f, 1e-4f);
  PhysicsShape* shape = body->getShapes().front();
  shape->setTag(7);
  // The number is matched against the shape's tag, not its position in the list: the one shape
  // sits at index 0 and still goes.
  body->removeShape(7);
  EXPECT_TRUE(body->getShapes().empty());
  EXPECT_EQ(body->getMass(), 1.0f);
  EXPECT_EQ(body->getMoment(), 200.0f);
  EXPECT_EQ(body->getArea(), 0.0f);
  // Defaults are replaced again by the next shape.
  body->addShape(PhysicsShapeBox::create(Size(2, 5), PhysicsMaterial(1.0f, 0, 0)));
  EXPECT_NEAR(body->getMass(), 10.0f, 1e-4f);
}

TEST_F(PhysicsBodyTest, MassTable) {
  struct Case {
    const char* name;
    PhysicsBody* body;
    float mass;
    float moment;
    bool dynamic;
  };
  const Vec2 triangle[3] = {Vec2(0, 0), Vec2(10, 0), Vec2(0, 10)};
  // Boxes and polygons made without a material weigh 0.1 per unit of area: 20 x 10 gives 20, and
  // the triangle's area of 50 gives 5. The box's moment is mass * (w² + h²) / 12, hence 400 + 100
  // = 500. A moment of -1 marks a value the loop doesn't check.
  const Case cases[] = {
      {"plain", PhysicsBody::create(), 1.0f, 200.0f, true},
      {"with mass", PhysicsBody::create(5.0f), 5.0f, 200.0f, true},
      {"with mass and moment", PhysicsBody::create(5.0f, 30.0f), 5.0f, 30.0f, true},
      {"box", PhysicsBody::createBox(Size(20, 10)), 20.0f, 20.0f * 500.0f / 12.0f, true},
      {"triangle", PhysicsBody::createPolygon(triangle, 3), 5.0f, -1.0f, true},
      {"edge segment", PhysicsBody::createEdgeSegment(Vec2(0, 0), Vec2(10, 0)), PHYSICS_INFINITY,
       PHYSICS_INFINITY, false},
      {"edge box", PhysicsBody::createEdgeBox(Size(10, 10)), PHYSICS_INFINITY, PHYSICS_INFINITY, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.body->getMass(), c.mass, c.mass * 1e-5f);
    if (c.moment >= 0.0f) {
      EXPECT_NEAR(c.body->getMoment(), c.moment, c.moment * 1e-5f);
    }
    EXPECT_EQ(c.body->isDynamic(), c.dynamic);
    // Edge bodies are expected to be kinematic in the library, not static.
    EXPECT_EQ(cpBodyGetType(c.body->getCPBody()), c.dynamic ? CP_BODY_TYPE_DYNAMIC : CP_BODY_TYPE_KINEMATIC);
  }
}

TEST_F(PhysicsBodyTest, InfiniteMassSticks) {
  PhysicsBody* edge = PhysicsBody::createEdgeSegment(Vec2(0, 0), Vec2(10, 0));
  edge->addShape(PhysicsShapeCircle::create(5.0f, PhysicsMaterial(1.0f, 0, 0)));
  EXPECT_EQ(edge->getMass(), PHYSICS_INFINITY);
  EXPECT_EQ(edge->getMoment(), PHYSICS_INFINITY);
  edge->removeShape(edge->getShapes().front());
  EXPECT_EQ(edge->getMass(), PHYSICS_INFINITY);
  EXPECT_EQ(edge->getMoment(), PHYSICS_INFINITY);
  // Plain arithmetic would break the rule here, since taking infinity from infinity gives NaN. The
  // body has to leave an infinite mass alone.
  edge->addMass(-PHYSICS_INFINITY);
  EXPECT_EQ(edge->getMass(), PHYSICS_INFINITY);
}

TEST_F(PhysicsBodyTest, RotationSwitchKeepsTheLibraryMomentInfiniteUntilTurnedBackOn) {
  PhysicsBody* body = PhysicsBody::create();
  body->setRotationEnable(false);
  body->addShape(PhysicsShapeCircle::create(10.0f, PhysicsMaterial(1.0f, 0, 0)));
  EXPECT_EQ(cpBodyGetMoment(body->getCPBody()), PHYSICS_INFINITY);
  // The shape arrived while rotation was off, so its moment must have been tracked in the wrapper
  // meanwhile. Turning rotation on hands the library that value, mass * r² / 2 = 314.16 * 50 =
  // 15708, and not the default 200.
  body->setRotationEnable(true);
  EXPECT_NEAR(cpBodyGetMoment(body->getCPBody()), body->getMoment(), 1e-2);
  EXPECT_NEAR(body->getMoment(), kPi * 100.0f * 50.0f, 1.0f);
}

TEST_F(PhysicsBodyTest, SetMassIgnoresNonPositiveValuesAndSurvivesRescaling) {
  PhysicsBody* body = PhysicsBody::createCircle(10.0f, PhysicsMaterial(1.0f, 0, 0));
  body->setMass(0.0f);
  body->setMass(-3.0f);
  EXPECT_NEAR(body->getMass(), kPi * 100.0f, 1e-2f);
  body->setMass(7.0f);
  EXPECT_EQ(body->getMass(), 7.0f);
  EXPECT_EQ(cpBodyGetMass(body->getCPBody()), 7.0);
  // Doubling the radius to 20 makes the area four times as large, but a mass set by hand isn't
  // worked out again from density.
  body->setScale(2.0f, 2.0f);
  EXPECT_EQ(body->getMass(), 7.0f);
  EXPECT_NEAR(body->getArea(), kPi * 400.0f, 1e-1f);
}

TEST_F(PhysicsBodyTest, MasksLiveInTheShapes) {
  PhysicsBody* empty = PhysicsBody::create();
  empty->setCategoryBitmask(2);
  // With no shape to hold it, the 2 set above is lost and the getters fall back to defaults. The
  // cast compares bit patterns, as a signed -1 has all 32 bits set.
  EXPECT_EQ(static_cast<uint32_t>(empty->getCategoryBitmask()), 0xFFFFFFFFu);
  EXPECT_EQ(static_cast<uint32_t>(empty->getCollisionBitmask()), 0xFFFFFFFFu);
  EXPECT_EQ(empty->getContactTestBitmask(), 0);
  // A shape added later keeps its own masks.
  empty->addShape(PhysicsShapeCircle::create(1.0f));
  EXPECT_EQ(static_cast<uint32_t>(empty->getCategoryBitmask()), 0xFFFFFFFFu);

  PhysicsBody* body = PhysicsBody::createBox(Size(1, 1));
  body->addShape(PhysicsShapeCircle::create(1.0f));
  body->setContactTestBitmask(1);
  body->setGroup(-2);
  for (PhysicsShape* shape : body->getShapes()) {
    EXPECT_EQ(shape->getContactTestBitmask(), 1);
    EXPECT_EQ(shape->getGroup(), -2);
  }
  EXPECT_EQ(body->getGroup(), -2);
}

TEST_F(PhysicsBodyTest, AShapeMovesFromOneBodyToAnother) {
  PhysicsBody* first = PhysicsBody::createCircle(10.0f);
  PhysicsBody* second = PhysicsBody::create();
  PhysicsShape* shape = first->getShapes().front();
  // Adding a shape that has an owner detaches it there first, so the first body drops back to its
  // default mass.
  second->addShape(shape);
  EXPECT_TRUE(first->getShapes().empty());
  EXPECT_EQ(first->getMass(), 1.0f);
  EXPECT_EQ(shape->getBody(), second);
  EXPECT_EQ(cpShapeGetBody(shape->getCpShapes().front()), second->getCPBody());
  EXPECT_EQ(shape->getReferenceCount(), 2u);  // its creator's pool and its body
}

TEST_F(PhysicsBodyTest, PositionAndRotationOffsets) {
  PhysicsBody* body = PhysicsBody::create();
  body->setPosition(10.0f, 20.0f);
  body->setPositionOffset(Vec2(5, 0));
  EXPECT_EQ(body->getPosition(), Vec2(10, 20));
  EXPECT_EQ(cpBodyGetPosition(body->getCPBody()).x, 15.0);

  body->setRotation(90.0f);
  // Engine rotation is in degrees and clockwise, the library's angle in radians and
  // counterclockwise, which flips the sign.
  EXPECT_NEAR(cpBodyGetAngle(body->getCPBody()), -std::numbers::pi / 2.0, 1e-9);
  // Offsets within half a degree are not worth a change.
  body->setRotationOffset(0.4f);
  EXPECT_EQ(body->getRotationOffset(), 0.0f);
  body->setRotationOffset(30.0f);
  // The visible rotation stays at 90 because the library angle absorbs the offset. With that angle
  // forced to 0 below, only the offset is left to subtract: 0 - 30 = -30.
  EXPECT_NEAR(body->getRotation(), 90.0f, 1e-4f);
  cpBodySetAngle(body->getCPBody(), 0.0);
  EXPECT_NEAR(body->getRotation(), -30.0f, 1e-4f);
}

TEST_F(PhysicsBodyTest, ForcesActOnDynamicBodiesOnly) {
  PhysicsBody* dynamic = ball(Vec2(0, 0));
  PhysicsBody* kinematic = ball(Vec2(100, 0));
  kinematic->setDynamic(false);
  dynamic->applyForce(Vec2(60, 0));
  kinematic->applyForce(Vec2(60, 0));
  run(1);
  EXPECT_GT(dynamic->getVelocity().x, 0.0f);
  EXPECT_EQ(kinematic->getVelocity(), Vec2());
  // Forces are used up by the step.
  EXPECT_EQ(cpBodyGetForce(dynamic->getCPBody()).x, 0.0);

  kinematic->setVelocity(Vec2(60, 0));
  // One second at 60 units per second takes the body from x = 100 to 160; its owner node must
  // follow.
  run(60);
  EXPECT_NEAR(kinematic->getPosition().x, 160.0f, 1e-2f);
  EXPECT_NEAR(kinematic->getOwner()->getPosition().x, 160.0f, 1e-2f);
}

TEST_F(PhysicsBodyTest, GravitySwitchAndVelocityLimits) {
  world->setGravity(Vec2(0, -98));
  PhysicsBody* floating = ball(Vec2(0, 0), Vec2(10, 0));
  floating->setGravityEnable(false);
  PhysicsBody* falling = ball(Vec2(100, 0));
  PhysicsBody* limited = ball(Vec2(200, 200), Vec2(300, 0));
  limited->setGravityEnable(false);
  limited->setVelocityLimit(100.0f);
  PhysicsBody* spinning = ball(Vec2(300, 0));
  spinning->setGravityEnable(false);
  spinning->setAngularVelocity(10.0f);
  spinning->setAngularVelocityLimit(2.0f);
  // After one second gravity alone gives the falling ball -98. The launch speed of 300 is cut to
  // the limit of 100, and the spin of 10 to 2.
  run(60);
  EXPECT_NEAR(floating->getVelocity().x, 10.0f, 1e-4f);
  EXPECT_NEAR(floating->getVelocity().y, 0.0f, 1e-4f);
  EXPECT_NEAR(floating->getPosition().y, 0.0f, 1e-3f);
  EXPECT_NEAR(falling->getVelocity().y, -98.0f, 1e-2f);
  EXPECT_NEAR(limited->getVelocity().length(), 100.0f, 1e-3f);
  EXPECT_NEAR(spinning->getAngularVelocity(), 2.0f, 1e-5f);
}

TEST_F(PhysicsBodyTest, DampingSlowsDynamicBodiesAfterEachStep) {
  PhysicsBody* body = ball(Vec2(0, 0), Vec2(100, 0));
  body->setLinearDamping(6.0f);
  run(1);
  // One step multiplies the velocity by 1 - 6/60, so 100 becomes 90. With damping back at 0 the
  // next step leaves it there.
  EXPECT_NEAR(body->getVelocity().x, 100.0f * (1.0f - kFrame * 6.0f), 1e-3f);
  body->setLinearDamping(0.0f);
  run(1);
  EXPECT_NEAR(body->getVelocity().x, 100.0f * (1.0f - kFrame * 6.0f), 1e-3f);
}

TEST_F(PhysicsBodyTest, AFrameDampsOnceThoughTheNodeUpdatesItsComponents) {
  PhysicsBody* body = ball(Vec2(0, 0), Vec2(100, 0));
  body->setLinearDamping(6.0f);
  // A frame: the node's scheduled update steps its components, then the
  // world steps the space and runs the damping update.
  body->getOwner()->update(kFrame);
  run(1);
  // Damping in both the component update and the world step would give 100 * 0.9 * 0.9 = 81
  // instead of 90.
  EXPECT_NEAR(body->getVelocity().x, 100.0f * (1.0f - kFrame * 6.0f), 1e-3f);
}

TEST_F(PhysicsBodyTest, RestingNeedsASpaceThatLetsBodiesSleep) {
  PhysicsBody* body = ball(Vec2(0, 0));
  run(1);
  // The world's space keeps every body awake; asking must not abort.
  body->setResting(true);
  EXPECT_FALSE(body->isResting());
  // Chipmunk's default threshold is infinite, which disables sleeping, and putting a body to sleep
  // then fails a hard assertion. A finite value enables it, and setResting takes effect without
  // another step.
  cpSpaceSetSleepTimeThreshold(world->getSpace(), 0.5);
  body->setResting(true);
  EXPECT_TRUE(body->isResting());
  body->setResting(false);
  EXPECT_FALSE(body->isResting());
}

}  // namespace
}  // namespace physicstest
