/*
 * Steps the physics world until bodies meet, then checks which contact callbacks ran and whether
 * the bodies really collided. Most tests call shoot for a pair of balls, set masks on them,
 * register a listener and run; the listener writes into the trace, while the target's velocity
 * tells if it was pushed. Masks and listeners have to be in place before the first step, or the
 * contact begins without them. The later tests remove bodies and shapes from inside a callback,
 * when the library's space is locked, and check when the change reaches that space.
 */
#include <chipmunk/chipmunk.h>

#include "PhysicsFixture.h"
#include "engine/physics/EventListenerPhysicsContactWithBodies.h"
#include "engine/physics/EventListenerPhysicsContactWithGroup.h"
#include "engine/physics/EventListenerPhysicsContactWithShapes.h"
#include "engine/physics/PhysicsContactPreSolve.h"
#include "engine/physics/PhysicsShapeCircle.h"

namespace physicstest {
namespace {

using engine::EventListenerPhysicsContactWithBodies;
using engine::EventListenerPhysicsContactWithGroup;
using engine::EventListenerPhysicsContactWithShapes;

// Holds the two-ball scene and the helpers that judge its outcome. The target starts at rest, so
// in a scene without gravity a velocity to the right can only come from a push; shoot must run
// before collided, which reads the target's pointer.
class PhysicsContactTest : public PhysicsTest {
 protected:
  // A ball shot at a resting one; they touch within a few frames.
  void shoot() {
    // At 300 units per second the mover covers 5 per frame, so it would be level with the target's
    // centre after 8 frames and near x = 300 after 60.
    mover = ball(Vec2(0, 0), Vec2(300, 0));
    target = ball(Vec2(40, 0));
  }

  // Steps until the listener has recorded something, at most a second.
  void runUntilTheyMeet() {
    // The loop stops right after the step that recorded something, so a caller sees the state
    // before any later update. It also ends after 60 silent steps, which is why callers assert on
    // the trace next.
    int frames = 0;
    while (trace.empty() && frames++ < 60) run(1);
  }

  // The resting ball was pushed: the two collided.
  bool collided() const { return target->getVelocity().x > 1.0f; }

  // The trace with each run of pre-solve and post-solve pairs folded into one entry.
  static Trace phases(const Trace& trace) {
    Trace folded;
    for (size_t i = 0; i < trace.size(); ++i) {
      // Contacts last a varying number of steps, so "begin, presolve, postsolve, presolve,
      // postsolve, separate" folds to "begin, touching, separate". A presolve without its
      // postsolve is kept as it is and makes the comparison fail. The size check keeps the look
      // ahead inside the trace.
      if (trace[i] == "presolve" && i + 1 < trace.size() && trace[i + 1] == "postsolve") {
        if (folded.empty() || folded.back() != "touching") folded.push_back("touching");
        // Skips the postsolve just folded; the loop's own increment then moves past the pair.
        ++i;
      } else {
        folded.push_back(trace[i]);
      }
    }
    return folded;
  }

  PhysicsBody* mover = nullptr;
  PhysicsBody* target = nullptr;
};

TEST_F(PhysicsContactTest, APairReportsBeginThenTouchesThenSeparates) {
  shoot();
  mover->setContactTestBitmask(1);
  target->setContactTestBitmask(1);
  listen(recorder(&trace));
  run(60);
  EXPECT_TRUE(collided());
  EXPECT_EQ(phases(trace), (Trace{"begin", "touching", "separate"}));
}

TEST_F(PhysicsContactTest, ABeginAnswerOfFalseLetsTheShapesPassThroughButStillSeparates) {
  shoot();
  mover->setContactTestBitmask(1);
  target->setContactTestBitmask(1);
  listen(recorder(&trace, false));
  run(60);
  EXPECT_FALSE(collided());
  // Unhindered, the mover ends near 300, well beyond the target at 40. The exact trace below also
  // shows that a refused pair gets no pre-solve or post-solve calls.
  EXPECT_GT(mover->getPosition().x, 100.0f);
  EXPECT_EQ(trace, (Trace{"begin", "separate"}));
}

TEST_F(PhysicsContactTest, APreSolveAnswerOfFalseSkipsTheCollisionOfThatStep) {
  shoot();
  mover->setContactTestBitmask(1);
  target->setContactTestBitmask(1);
  auto* listener = EventListenerPhysicsContact::create();
  // The answer counts for a single step, so the callback has to refuse again in every step of the
  // overlap for the balls to pass through.
  listener->onContactPreSolve = [](PhysicsContact&, engine::PhysicsContactPreSolve&) { return false; };
  listen(listener);
  run(60);
  EXPECT_FALSE(collided());
}

TEST_F(PhysicsContactTest, MaskMatrix) {
  struct Case {
    const char* name;
    // Events need both directions to match: A's category against B's contact mask and B's category
    // against A's. In the one-way row 2 & 2 is set but 1 & 0 is not, so nothing is reported.
    // Collision masks are checked the same way but separately, so a pair can report events without
    // colliding.
    int categoryA, contactA, collisionA, groupA;
    int categoryB, contactB, collisionB, groupB;
    bool events;
    bool collide;
  };
  // As a signed int, -1 has every bit set and so matches any mask except 0.
  const int all = -1;
  const Case cases[] = {
      {"defaults report nothing", all, 0, all, 0, all, 0, all, 0, false, true},
      {"contact tests both ways", all, 1, all, 0, all, 1, all, 0, true, true},
      {"contact test one way only", 1, 2, all, 0, 2, 0, all, 0, false, true},
      {"contact test matching categories", 1, 2, all, 0, 2, 1, all, 0, true, true},
      {"collision refused by B", 1, all, all, 0, all, all, 2, 0, true, false},
      {"collision refused by A", all, all, 0, 0, all, all, all, 0, true, false},
      {"positive group overrides the masks", all, all, 0, 3, all, all, 0, 3, true, true},
      {"different groups use the masks", all, all, 0, 3, all, all, 0, 4, true, false},
      // The library itself keeps a negative group apart: no arbiter, no events.
      {"negative group never collides", all, all, all, -3, all, all, all, -3, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    trace.clear();
    shoot();
    mover->setCategoryBitmask(c.categoryA);
    mover->setContactTestBitmask(c.contactA);
    mover->setCollisionBitmask(c.collisionA);
    mover->setGroup(c.groupA);
    target->setCategoryBitmask(c.categoryB);
    target->setContactTestBitmask(c.contactB);
    target->setCollisionBitmask(c.collisionB);
    target->setGroup(c.groupB);
    auto* listener = recorder(&trace);
    listen(listener);
    run(60);
    EXPECT_EQ(!trace.empty(), c.events);
    if (c.events) {
      EXPECT_EQ(trace.front(), "begin");
      EXPECT_EQ(trace.back(), "separate");
    }
    EXPECT_EQ(collided(), c.collide);
    // The listener goes first, so that taking the bodies out can't write to the trace and the next
    // case has a single recorder. The nodes go too, because the next shoot puts new balls in the
    // same places.
    dispatcher()->removeEventListener(listener);
    world->removeAllBodies();
    mover->getOwner()->removeFromParent();
    target->getOwner()->removeFromParent();
  }
}

TEST_F(PhysicsContactTest, AListenerCanOnlyVetoACollisionTheMasksAllow) {
  shoot();
  mover->setContactTestBitmask(1);
  target->setContactTestBitmask(1);
  // The mover's category finds no bit in an empty mask, so the pair may not collide, whatever the
  // listener answers. Contact masks still match, and begin is reported.
  target->setCollisionBitmask(0);
  auto* listener = EventListenerPhysicsContact::create();
  listener->onContactBegin = [this](PhysicsContact&) {
    trace.push_back("begin");
    return true;
  };
  listen(listener);
  run(60);
  EXPECT_EQ(trace, Trace{"begin"});
  EXPECT_FALSE(collided());
}

TEST_F(PhysicsContactTest, TheLastListenerReachedDecides) {
  shoot();
  mover->setContactTestBitmask(1);
  target->setContactTestBitmask(1);
  // Lower priorities are reached first. This listener's false is replaced by the second one's
  // true, so the balls collide, and the second's separate entry comes last.
  listen(recorder(&trace, false), 1);
  // Reached after the first; without a begin callback it answers true.
  auto* second = EventListenerPhysicsContact::create();
  second->onContactSeparate = [this](PhysicsContact&) { trace.push_back("second separate"); };
  listen(second, 2);
  run(60);
  EXPECT_TRUE(collided());
  EXPECT_EQ(trace.front(), "begin");
  EXPECT_EQ(trace.back(), "second separate");
}

TEST_F(PhysicsContactTest, FilteringListenersAnswerOnlyForTheirPairs) {
  shoot();
  // Falls onto the target while the mover passes along the ground line.
  PhysicsBody* bystander = ball(Vec2(40, 100), Vec2(0, -300));
  for (PhysicsBody* body : {mover, target, bystander}) body->setContactTestBitmask(1);
  bystander->setGroup(5);

  Trace bodies;
  Trace group;
  // The bodies are named in the opposite order to the shots on purpose: the filter has to match a
  // pair either way round.
  auto* withBodies = EventListenerPhysicsContactWithBodies::create(target, mover);
  withBodies->onContactBegin = [&bodies](PhysicsContact&) {
    bodies.push_back("mover and target");
    return false;
  };
  auto* withGroup = EventListenerPhysicsContactWithGroup::create(5);
  withGroup->onContactSeparate = [&group](PhysicsContact& contact) {
    group.push_back(contact.getShapeA()->getGroup() == 5 || contact.getShapeB()->getGroup() == 5 ? "group 5"
                                                                                                 : "other");
  };
  // The bodies filter is reached last: its true for other pairs is the answer.
  listen(withGroup, 1);
  listen(withBodies, 2);
  run(60);
  EXPECT_EQ(bodies, Trace{"mover and target"});
  EXPECT_GT(mover->getPosition().x, 100.0f);       // passed through the target
  EXPECT_GT(bystander->getVelocity().y, -250.0f);  // bounced off it
  // The mover and target part as well, but neither is in group 5, so that separation must not
  // reach this listener.
  EXPECT_EQ(group, Trace{"group 5"});

  PhysicsShape* moverShape = mover->getShapes().front();
  PhysicsShape* targetShape = target->getShapes().front();
  PhysicsShape* bystanderShape = bystander->getShapes().front();
  EXPECT_TRUE(withBodies->hitTest(moverShape, targetShape));
  EXPECT_FALSE(withBodies->hitTest(moverShape, bystanderShape));
  auto* withShapes = EventListenerPhysicsContactWithShapes::create(bystanderShape, targetShape);
  EXPECT_TRUE(withShapes->hitTest(targetShape, bystanderShape));
  EXPECT_FALSE(withShapes->hitTest(targetShape, moverShape));
  // Group 0 is every shape's group by default.
  EXPECT_TRUE(EventListenerPhysicsContactWithGroup::create(0)->hitTest(moverShape, bystanderShape));
  // One shape in the group is enough, as the mover's was above. Here both arguments are the
  // bystander's shape, which is in group 5, so group 0 doesn't match.
  EXPECT_FALSE(EventListenerPhysicsContactWithGroup::create(0)->hitTest(bystanderShape, bystanderShape));
}

TEST_F(PhysicsContactTest, ClonesAndAvailability) {
  auto* empty = EventListenerPhysicsContact::create();
  EXPECT_FALSE(empty->checkAvailable());
  // A listener without callbacks isn't available, and the dispatcher must turn it down.
  dispatcher()->addEventListenerWithFixedPriority(empty, 1);
  EXPECT_FALSE(empty->isRegistered());

  shoot();
  auto* original = EventListenerPhysicsContactWithBodies::create(mover, target);
  original->onContactBegin = [this](PhysicsContact&) {
    trace.push_back("begin");
    return true;
  };
  listen(original);
  // The clone takes over the callbacks and the pair of bodies but not the registration.
  EventListenerPhysicsContactWithBodies* copy = original->clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, original);
  EXPECT_FALSE(copy->isRegistered());
  EXPECT_TRUE(copy->checkAvailable());
  EXPECT_TRUE(copy->hitTest(target->getShapes().front(), mover->getShapes().front()));
  // No step has run, so the one trace entry can only come from calling the clone's callback by
  // hand. The caller owns a constructed contact and deletes it; a null shape yields null.
  PhysicsContact* contact =
      PhysicsContact::construct(mover->getShapes().front(), target->getShapes().front());
  contact->setEventCode(PhysicsContact::EventCode::BEGIN);
  copy->onContactBegin(*contact);
  EXPECT_EQ(trace, Trace{"begin"});
  delete contact;
  EXPECT_EQ(PhysicsContact::construct(nullptr, target->getShapes().front()), nullptr);
}

TEST_F(PhysicsContactTest, ContactDataKeepsAtMostFourPointsAndTheNormal) {
  // A box landing flat on a box touches along an edge: two points.
  PhysicsBody* floor = PhysicsBody::createBox(Size(200, 20));
  place(floor, Vec2(0, 0));
  floor->setDynamic(false);
  PhysicsBody* box = PhysicsBody::createBox(Size(20, 20));
  place(box, Vec2(0, 30));
  // The floor's top is at y = 10 and the box's bottom at 20. At 2 units per frame the gap closes
  // in about 5 of the 30 frames.
  box->setVelocity(Vec2(0, -120));
  // Without rotation the box stays flat, which keeps the normal vertical and both lower corners
  // touching.
  box->setRotationEnable(false);
  floor->setContactTestBitmask(1);
  box->setContactTestBitmask(1);
  std::vector<engine::PhysicsContactData> seen;
  auto* listener = EventListenerPhysicsContact::create();
  listener->onContactPreSolve = [&seen](PhysicsContact& contact, engine::PhysicsContactPreSolve&) {
    // Stored by value, because the contact's current data is replaced in the next step.
    seen.push_back(*contact.getContactData());
    // The previous generation moves to the pre-contact data.
    if (seen.size() > 1) {
      EXPECT_NE(contact.getPreContactData(), nullptr);
    }
    return true;
  };
  listen(listener);
  run(30);
  ASSERT_FALSE(seen.empty());
  for (const engine::PhysicsContactData& data : seen) {
    EXPECT_GE(data.count, 1);
    EXPECT_LE(data.count, engine::PhysicsContactData::POINT_MAX);
    // The normal's sign depends on which shape comes first in the pair, so only its size is
    // compared.
    EXPECT_NEAR(std::abs(data.normal.y), 1.0f, 1e-3f);
  }
  EXPECT_EQ(seen.back().count, 2);
}

TEST_F(PhysicsContactTest, ABodyRemovedInsideAListenerLeavesTheSpaceAtTheNextUpdate) {
  shoot();
  mover->setContactTestBitmask(1);
  target->setContactTestBitmask(1);
  bool removedInside = false;
  bool stillInSpaceInside = false;
  auto* listener = EventListenerPhysicsContact::create();
  listener->onContactBegin = [&](PhysicsContact& contact) {
    world->removeBody(target);
    // Inside the callback the world has already dropped the body from its own list, while the
    // locked library space still holds it. These flags catch that state for the checks after the
    // step.
    removedInside = target->getWorld() == nullptr && world->getAllBodies().size() == 1u;
    stillInSpaceInside = inSpace(target);
    trace.push_back("begin");
    return contact.getShapeA() != nullptr;
  };
  listener->onContactSeparate = [this](PhysicsContact&) { trace.push_back("separate"); };
  listen(listener);
  runUntilTheyMeet();
  ASSERT_EQ(trace, Trace{"begin"});
  EXPECT_TRUE(removedInside);
  EXPECT_TRUE(stillInSpaceInside);
  // The removal waited for the step to end.
  EXPECT_TRUE(inSpace(target));
  run(1);
  EXPECT_FALSE(inSpace(target));
  // Leaving the space parted the pair.
  EXPECT_EQ(trace, (Trace{"begin", "separate"}));
  EXPECT_EQ(target->getReferenceCount(), 2u);  // the pool and the node
  run(10);
}

TEST_F(PhysicsContactTest, ABodyRemovedAndAddedAgainInsideAListenerStaysInTheSpace) {
  shoot();
  mover->setContactTestBitmask(1);
  target->setContactTestBitmask(1);
  auto* listener = EventListenerPhysicsContact::create();
  listener->onContactBegin = [this](PhysicsContact&) {
    world->removeBody(target);
    world->addBody(target);
    trace.push_back("begin");
    return true;
  };
  listen(listener);
  run(60);
  // A second begin would mean that the body had left the space and met the mover anew; adding it
  // back must cancel the pending removal.
  EXPECT_EQ(trace, Trace{"begin"});
  EXPECT_TRUE(inSpace(target));
  EXPECT_EQ(target->getWorld(), world);
  EXPECT_TRUE(collided());
}

// Listeners run while the library's space is locked; shapes they give or take
// away must wait for the step to end instead of aborting the process.
TEST_F(PhysicsContactTest, ShapesChangedInsideAListenerFollowWhenTheStepEnds) {
  shoot();
  mover->setContactTestBitmask(1);
  target->setContactTestBitmask(1);
  PhysicsShape* original = target->getShapes().front();
  // The test takes its own references, since the body's go away inside the callback and the shapes
  // are still inspected afterwards. The releases at the end balance them.
  original->retain();
  auto* extra = engine::PhysicsShapeCircle::create(5.0f);
  extra->retain();
  auto* passing = engine::PhysicsShapeCircle::create(5.0f);
  passing->retain();
  auto* listener = EventListenerPhysicsContact::create();
  listener->onContactBegin = [&](PhysicsContact&) {
    target->removeShape(original);
    target->addShape(extra);
    // Added and taken away again before the step ends: never in the space.
    target->addShape(passing);
    target->removeShape(passing);
    trace.push_back("begin");
    return true;
  };
  listen(listener);
  runUntilTheyMeet();
  ASSERT_EQ(trace, Trace{"begin"});
  // Asks the library's space directly, as the body's shape list changes at once and would not show
  // a delayed update. Unlike a removed body, shapes must have followed by the time the step
  // returns, with no further run.
  const auto spaceHolds = [this](PhysicsShape* shape) {
    return cpSpaceContainsShape(world->getSpace(), shape->getCpShapes().front()) != 0;
  };
  EXPECT_FALSE(spaceHolds(original));
  EXPECT_TRUE(spaceHolds(extra));
  EXPECT_FALSE(spaceHolds(passing));
  // Only the pool and the test still hold the shapes the body let go of.
  EXPECT_EQ(original->getReferenceCount(), 2u);
  EXPECT_EQ(passing->getReferenceCount(), 2u);
  run(5);
  original->release();
  extra->release();
  passing->release();
}

TEST_F(PhysicsContactTest, AShapeReleasedInsideAListenerIsFreedOnlyAfterTheStep) {
  shoot();
  mover->setContactTestBitmask(1);
  target->setContactTestBitmask(1);
  auto* listener = EventListenerPhysicsContact::create();
  listener->onContactBegin = [&](PhysicsContact&) {
    // The body holds the only reference: freeing it now would take it out
    // of the locked space.
    target->removeAllShapes();
    trace.push_back("begin");
    return true;
  };
  listen(listener);
  runUntilTheyMeet();
  ASSERT_EQ(trace, Trace{"begin"});
  EXPECT_TRUE(target->getShapes().empty());
  // Further steps would trip over anything in the space that still pointed to the freed shape.
  run(5);
}

}  // namespace
}  // namespace physicstest
