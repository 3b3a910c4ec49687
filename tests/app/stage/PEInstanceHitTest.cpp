// Hit shapes while running: a body per shape type, stealth, the contact set
// pruned by hit queries, tests at another place and bouncing off a hit.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "StageFixture.h"
#include "blocks/PEBlock.h"
#include "blocks/PEBlockKind.h"
#include "engine/2d/Sprite.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsShapeCircle.h"
#include "script/PEListenerManager.h"
#include "script/PEMessageQueueItem.h"
#include "support/PhysicsStage.h"

namespace stagetest {
namespace {

// The physics stage is built on the stage of the base fixture, and the listener manager is shared
// by the whole process. Both have to be put back between tests.
class PEInstanceHitTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    // Clears events and listeners that an earlier test may have left, which would otherwise be
    // counted here.
    PEListenerManager::getInstance()->clear();
    physics = std::make_unique<halcytest::PhysicsStage>(stage);
  }
  void TearDown() override {
    // Goes first, since it was made from the stage that the base fixture takes down at the end.
    physics.reset();
    PEListenerManager::getInstance()->clear();
    endFrame();
    StageTest::TearDown();
  }

  // An instance takes part in physics steps and hit queries through its body, so the body is made
  // right after the instance.
  PEInstance* body(PECharacter* of, float x, float y) {
    PEInstance* made = create(of, x, y);
    made->updatePhysicsBody();
    return made;
  }
  engine::PhysicsBody* bodyOf(PEInstance* instance) { return instance->getSprite()->getPhysicsBody(); }

  std::unique_ptr<halcytest::PhysicsStage> physics;
};

// Types 0 to 5 give a body with one shape, while the values just outside, 6 and -1, leave the
// sprite without one. One instance is used throughout, so each update also has to replace or
// remove the body from the round before.
TEST_F(PEInstanceHitTest, EachShapeTypeGivesItsBodyAndOthersNone) {
  PECharacter* wide = character(10000002, "Wide", {{100, 40, 1}});
  PEInstance* instance = body(wide, 100, 100);
  PEPoseImage* pose = wide->getPoseImages()[0];
  for (int shape : {0, 1, 2, 3, 4, 5, 6, -1}) {
    pose->hitShape = shape;
    instance->updatePhysicsBody();
    engine::PhysicsBody* made = bodyOf(instance);
    if (shape < 0 || shape > 5) {
      EXPECT_EQ(made, nullptr) << shape;
      continue;
    }
    ASSERT_NE(made, nullptr) << shape;
    ASSERT_EQ(made->getShapes().size(), 1u);
    EXPECT_FALSE(made->isRotationEnabled());
    EXPECT_FALSE(made->isGravityEnabled());
    EXPECT_EQ(made->getContactTestBitmask(), 1);
    if (shape == 1) {
      auto* circle = dynamic_cast<engine::PhysicsShapeCircle*>(made->getShapes()[0]);
      ASSERT_NE(circle, nullptr);
      // Half the shorter side of the 100 by 40 picture: 40 / 2 = 20.
      EXPECT_FLOAT_EQ(circle->getRadius(), 20.0f);
    }
  }
  pose->hitShape = 0;
  instance->stealth = 1;
  instance->updatePhysicsBody();
  EXPECT_EQ(bodyOf(instance), nullptr) << "stealth has no body";
  instance->stealth = 0;
  instance->updatePhysicsBody();
  EXPECT_NE(bodyOf(instance), nullptr);
  stage->setRunning(false);
  instance->updatePhysicsBody();
  EXPECT_EQ(bodyOf(instance), nullptr) << "bodies exist only while running";
}

// b and c lie within 10 of a, one a cat and the other a dog, while far is out of reach. Asking a
// for cats has to return b alone, without losing the contact with c.
TEST_F(PEInstanceHitTest, HitQueriesPruneTheContactSetAndKeepOtherCharacters) {
  PECharacter* dog = character(10000003, "Dog", {{40, 20, 1}});
  PEInstance* a = body(cat, 100, 100);
  PEInstance* b = body(cat, 110, 100);
  PEInstance* c = body(dog, 90, 100);
  PEInstance* far = body(dog, 600, 300);
  c->tag = "pet";
  PEInstance::stepPhysics();
  EXPECT_EQ(a->contactSet, (std::set<PEInstance*>{b, c})) << "contacts found by the step";
  // Put in by hand as a contact that no longer holds, which the next query has to notice and
  // remove.
  a->contactSet.insert(far);
  EXPECT_EQ(a->hitInstances(cat), std::vector<PEInstance*>{b});
  EXPECT_EQ(a->contactSet.count(c), 1u) << "another character's hit stays";
  EXPECT_EQ(a->contactSet.count(far), 0u) << "a stale entry is pruned";
  // Finds c by its tag, as its character is called Dog.
  EXPECT_EQ(a->hitInstancesNamed("pet"), std::vector<PEInstance*>{c});
  EXPECT_TRUE(a->isTouching(b));
  EXPECT_FALSE(a->isTouching(far));

  // A stealth instance touches nothing.
  b->stealth = 1;
  // The new flag is followed by an update, which takes the body away and with it the hit.
  b->updatePhysicsBody();
  EXPECT_EQ(a->hitInstances(cat), std::vector<PEInstance*>{});
}

// The query is answered as if a stood at the given place. At (410, 300) it overlaps d, 10 away,
// although a really stands at (100, 100). Afterwards the coordinates and the sprite have to be
// back, or a mere question would move the instance.
TEST_F(PEInstanceHitTest, InstancesAtTestsTheOtherPlaceAndComesBack) {
  PECharacter* dog = character(10000003, "Dog", {{40, 20, 1}});
  PEInstance* a = body(cat, 100, 100);
  PEInstance* d = body(dog, 400, 300);
  EXPECT_EQ(a->instancesAt(dog, engine::Vec2(410, 300)), std::vector<PEInstance*>{d});
  EXPECT_EQ(a->getX(), 100);
  EXPECT_EQ(a->getY(), 100);
  EXPECT_TRUE(a->instancesAt(dog, engine::Vec2(700, 50)).empty());
  EXPECT_EQ(a->getX(), 100);
  EXPECT_EQ(a->getSprite()->getPosition(), engine::Vec2(100, 100));
}

// The shape of the overlap decides which part of the direction turns. With the hit 15 below, -45
// becomes 45. With the hit 30 to the left, 180 becomes 0.
TEST_F(PEInstanceHitTest, BounceAtHitTurnsAwayFromTheHit) {
  const struct {
    float ox;
    float oy;
    float angle;
    float expected;
  } cases[] = {
      {100, 85, -45, 45},  // flat overlap below: only the vertical part turns
      {70, 100, 180, 0},   // tall overlap at the left: only the horizontal part turns
      {100, 85, 45, 45},   // already moving away: unchanged
  };
  for (const auto& c : cases) {
    PEInstance* a = body(cat, 100, 100);
    PEInstance* o = body(cat, c.ox, c.oy);
    // The contact has to be found by a step before bounceAtHit() can use it.
    PEInstance::stepPhysics();
    a->setAngle(c.angle);
    EXPECT_TRUE(a->bounceAtHit());
    EXPECT_NEAR(a->getAngle(), c.expected, 1e-3) << c.ox << "," << c.oy << " at " << c.angle;
    // Both leave before the next case, which places its pair on the same spot and would otherwise
    // touch these too.
    a->leave();
    o->leave();
  }
  PEInstance* alone = body(cat, 500, 300);
  EXPECT_FALSE(alone->bounceAtHit());
}

TEST_F(PEInstanceHitTest, AQuietStepRecordsContactsWithoutEvents) {
  // Gives the cat a listener for the hit event, so an empty queue after the quiet step is due to
  // the suppression.
  PEBlock* program = PEBlock::create(PEBlockKind::LISTENER, 0);
  program->setName("~onHitEnter");
  cat->addProgram(program);
  PEInstance* a = body(cat, 100, 100);
  PEInstance* b = body(cat, 105, 100);
  PEInstance::stepPhysicsQuietly(a, b);
  EXPECT_EQ(a->contactSet.count(b), 1u);
  EXPECT_EQ(b->contactSet.count(a), 1u);
  // The suppression lasts for the quiet step alone, so the next ordinary step sends events again.
  EXPECT_FALSE(a->hitEventsSuppressed);
  EXPECT_EQ(PEListenerManager::getInstance()->popEvent(), nullptr);

  PEInstance* c = body(cat, 95, 100);
  PEInstance::stepPhysics();
  int enters = 0;
  // The caller owns a popped item and deletes it. A null ends the loop when the queue is empty.
  while (PEMessageQueueItem* item = PEListenerManager::getInstance()->popEvent()) {
    enters += item->getName() == "~onHitEnter";
    delete item;
  }
  // Two new pairs with two sides make 4. The pair of a and b was recorded by the quiet step and is
  // no longer new. Had it been missed, its two sides would bring the count to 6.
  EXPECT_EQ(enters, 4) << "c with a and b, each side once";
  EXPECT_EQ(c->contactSet.size(), 2u);
}

}  // namespace
}  // namespace stagetest
