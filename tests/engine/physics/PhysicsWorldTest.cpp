/*
 * Checks how the world turns update calls into simulation steps, and how it keeps its bodies and
 * answers queries. An update first lets waiting bodies into the library's space and takes over the
 * node transforms, then steps by an amount that depends on delta, speed, update rate, substeps or
 * a fixed rate. The timing tests mostly use a ball moving at 60 units per second without gravity,
 * so one frame of 1/60 second is one unit and its position tells how much time was simulated.
 */
#include <chipmunk/chipmunk.h>

#include <cfloat>

#include "PhysicsFixture.h"

namespace physicstest {
namespace {

using PhysicsWorldTest = PhysicsTest;

TEST_F(PhysicsWorldTest, TinyDeltasFlushAndSynchroniseButStepNothing) {
  int pre = 0;
  int post = 0;
  world->setPreUpdateCallback([&pre] { ++pre; });
  world->setPostUpdateCallback([&post] { ++post; });
  PhysicsBody* body = ball(Vec2(0, 0), Vec2(100, 0));
  Node* node = body->getOwner();
  node->setRotation(10.0f);

  // Zero, half the float epsilon and a negative delta are all below the threshold for a step.
  const float tiny[] = {0.0f, FLT_EPSILON / 2.0f, -1.0f};
  for (float delta : tiny) {
    SCOPED_TRACE(delta);
    world->update(delta, false);
    EXPECT_TRUE(inSpace(body));
    EXPECT_EQ(body->getPosition(), Vec2(0, 0));
    EXPECT_NEAR(body->getRotation(), 10.0f, 1e-4f);
  }
  // The callback before the update ran for all three deltas; the one after it needs a real step.
  EXPECT_EQ(pre, 3);
  EXPECT_EQ(post, 0);

  // Exactly the float epsilon is stepped.
  world->update(FLT_EPSILON, false);
  EXPECT_EQ(post, 1);
  // The movement is only about 100 · 1.2e-7 units, so the test asks for any progress and not for
  // an amount.
  EXPECT_GT(body->getPosition().x, 0.0f);
  EXPECT_GT(node->getPosition().x, 0.0f);
}

TEST_F(PhysicsWorldTest, AFixedRateStepsOnlyOnceTheTimeExceedsAStep) {
  world->setFixedUpdateRate(60);
  PhysicsBody* body = ball(Vec2(0, 0), Vec2(60, 0));
  const float step = 1.0f / 60.0f;
  world->update(step, false);
  // The time saved up equals one step but does not exceed it, so nothing happens yet.
  EXPECT_EQ(body->getPosition().x, 0.0f);
  world->update(step / 2.0f, false);
  // One and a half steps are saved up now: one is taken, which moves the ball by 1, and half a
  // step stays behind for the next update.
  EXPECT_NEAR(body->getPosition().x, 1.0f, 1e-4f);
  // Three and a half steps' worth: the leftover waits.
  world->update(3.0f * step, false);
  EXPECT_NEAR(body->getPosition().x, 4.0f, 1e-4f);
}

TEST_F(PhysicsWorldTest, UpdateRateSpeedAndSubsteps) {
  struct Case {
    const char* name;
    int updateRate;
    float speed;
    int substeps;
    int updates;
    float expectedX;
  };
  const Case cases[] = {
      {"every update", 1, 1.0f, 1, 1, 1.0f},
      {"every third, not yet", 3, 1.0f, 1, 2, 0.0f},
      {"every third", 3, 1.0f, 1, 3, 3.0f},
      {"double speed", 3, 2.0f, 1, 3, 6.0f},
      // More than one substep forces stepping on every update.
      {"substeps", 3, 1.0f, 4, 1, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsBody* body = ball(Vec2(0, 0), Vec2(60, 0));
    world->setUpdateRate(c.updateRate);
    world->setSpeed(c.speed);
    // Must follow setUpdateRate, because more than one substep sets the update rate back to 1.
    world->setSubsteps(c.substeps);
    if (c.substeps > 1) {
      EXPECT_EQ(world->getUpdateRate(), 1);
    }
    run(c.updates);
    EXPECT_NEAR(body->getPosition().x, c.expectedX, 1e-4f);
    world->removeBody(body);
    // The next ball starts at the same place, so this one and its node have to be gone first.
    body->getOwner()->removeFromParent();
    world->setSubsteps(1);
    world->setUpdateRate(1);
    world->setSpeed(1.0f);
    run(3);  // lets a half-counted update rate run out
  }
}

TEST_F(PhysicsWorldTest, SubstepsSplitTheFrame) {
  PhysicsBody* body = ball(Vec2(0, 0), Vec2(60, 0));
  world->setSubsteps(4);
  world->setSubsteps(0);  // ignored
  EXPECT_EQ(world->getSubsteps(), 4);
  run(1);
  // Each substep lasts 1/240 second and moves the ball by 0.25; four of them make the full unit
  // checked below.
  EXPECT_NEAR(cpSpaceGetCurrentTimeStep(world->getSpace()), kFrame / 4.0f, 1e-7);
  EXPECT_NEAR(body->getPosition().x, 1.0f, 1e-4f);
}

TEST_F(PhysicsWorldTest, BodiesWaitForTheNextUpdateToEnterTheSpace) {
  PhysicsBody* body = ball(Vec2(0, 0));
  EXPECT_FALSE(inSpace(body));
  // Added and removed before an update: it never enters.
  world->removeBody(body);
  run(1);
  EXPECT_FALSE(inSpace(body));
  EXPECT_TRUE(world->getAllBodies().empty());

  // The node still holds the body after its removal from the world, so it can be added again.
  world->addBody(body);
  world->addBody(body);  // already a member
  EXPECT_EQ(world->getAllBodies().size(), 1u);
  run(1);
  EXPECT_TRUE(inSpace(body));
  EXPECT_EQ(body->getReferenceCount(), 3u);  // the pool, the node and the world

  // Disabled bodies leave the space but stay members.
  body->setEnabled(false);
  // Disabling acts at once, while the way back into the space is checked only after another
  // update.
  EXPECT_FALSE(inSpace(body));
  EXPECT_EQ(world->getAllBodies().size(), 1u);
  body->setEnabled(true);
  run(1);
  EXPECT_TRUE(inSpace(body));
}

TEST_F(PhysicsWorldTest, BodiesAreFoundAndRemovedByTag) {
  PhysicsBody* first = ball(Vec2(0, 0));
  PhysicsBody* second = ball(Vec2(100, 0));
  first->setTag(4);
  second->setTag(4);
  // With a shared tag the body added first is found, and the removal by tag takes only that one.
  EXPECT_EQ(world->getBody(4), first);
  world->removeBody(4);
  EXPECT_EQ(world->getAllBodies(), std::vector<PhysicsBody*>{second});
  EXPECT_EQ(world->getBody(5), nullptr);
  world->removeAllBodies();
  EXPECT_TRUE(world->getAllBodies().empty());
  EXPECT_EQ(second->getWorld(), nullptr);
}

TEST_F(PhysicsWorldTest, QueriesStopWhenTheCallbackSaysSo) {
  for (float x : {0.0f, 30.0f, 60.0f}) ball(Vec2(x, 0));
  ball(Vec2(65, 0));  // overlaps the third at (62, 0)
  run(1);             // the library shapes take their places

  struct Case {
    const char* name;
    std::function<int(bool goOn)> query;  // answers the number of deliveries
    // Number of deliveries when the callback always asks to go on.
    int all;
  };
  const Case cases[] = {
      {"ray",
       [this](bool goOn) {
         int count = 0;
         // The ray runs along the x axis through all four balls. The number passed as data only
         // has to come back unchanged.
         world->rayCast(
             [&count, goOn](PhysicsWorld&, const engine::PhysicsRayCastInfo& info, void* data) {
               EXPECT_NE(info.shape, nullptr);
               EXPECT_EQ(data, reinterpret_cast<void*>(7));
               EXPECT_EQ(info.start, Vec2(-50, 0));
               ++count;
               return goOn;
             },
             Vec2(-50, 0), Vec2(200, 0), reinterpret_cast<void*>(7));
         return count;
       },
       4},
      {"rect",
       [this](bool goOn) {
         int count = 0;
         // The rectangle covers x from -20 to 40. That takes in the balls at 0 and 30, while the
         // third begins at 50.
         world->queryRect(
             [&count, goOn](PhysicsWorld&, PhysicsShape&, void*) {
               ++count;
               return goOn;
             },
             engine::Rect(-20, -5, 60, 10), nullptr);
         return count;
       },
       2},
      {"point",
       [this](bool goOn) {
         int count = 0;
         world->queryPoint(
             [&count, goOn](PhysicsWorld&, PhysicsShape&, void*) {
               ++count;
               return goOn;
             },
             Vec2(62, 0), nullptr);
         return count;
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.query(true), c.all);
    // A callback that answers false ends the query after its first delivery.
    EXPECT_EQ(c.query(false), 1);
  }
  EXPECT_EQ(world->getShapes(Vec2(62, 0)).size(), 2u);
  EXPECT_NE(world->getShape(Vec2(30, 0)), nullptr);
  EXPECT_EQ(world->getShape(Vec2(30, 50)), nullptr);
}

TEST_F(PhysicsWorldTest, DebugDrawingPutsANodeIntoTheRunningScene) {
  director->runWithScene(scene);
  director->mainLoop(kFrame);
  ball(Vec2(100, 100));
  world->setDebugDrawMask(PhysicsWorld::DEBUGDRAW_ALL);
  // Counted after the mask is set, so the extra child below must come from the update and not from
  // the setter.
  const size_t children = scene->getChildrenCount();
  run(1);
  EXPECT_EQ(scene->getChildrenCount(), children + 1);
  world->setDebugDrawMask(PhysicsWorld::DEBUGDRAW_NONE);
  // Switching the mask off removes the drawing node at once, without an update.
  EXPECT_EQ(scene->getChildrenCount(), children);
}

}  // namespace
}  // namespace physicstest
