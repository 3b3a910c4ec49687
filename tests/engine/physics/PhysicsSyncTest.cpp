/*
 * Checks how nodes and their bodies are kept in step around a world update: a node's transform
 * goes into its body before the simulation, and a body that moved is written back to its node. An
 * update with a delta of 0 copies without letting time pass, which the tests use to look at a
 * body's starting place. The later tests follow the ties between node, scene, director and world,
 * including what happens to a body when its world goes away.
 */
#include <chipmunk/chipmunk.h>

#include <numbers>

#include "PhysicsFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/physics/PhysicsShapeCircle.h"

namespace physicstest {
namespace {

using PhysicsSyncTest = PhysicsTest;

TEST_F(PhysicsSyncTest, ANodeAnchoredAtItsCornerKeepsItsOffsetFromTheBody) {
  PhysicsBody* body = PhysicsBody::createBox(Size(100, 50));
  Node* node = Node::create();
  node->setContentSize(Size(100, 50));
  node->setAnchorPoint(Vec2(0, 0));
  node->setPosition(Vec2(200, 100));
  scene->addChild(node);
  node->addComponent(body);
  EXPECT_EQ(node->getPhysicsBody(), body);
  // Adding the component to a node already in the scene also enters the body in the scene's world.
  EXPECT_EQ(body->getWorld(), world);

  world->update(0.0f, false);
  // The body sits in the middle of the content: (200 + 100/2, 100 + 50/2).
  EXPECT_EQ(body->getPosition(), Vec2(250, 125));

  body->setVelocity(Vec2(600, 0));
  world->update(kFrame, false);
  // 600 units per second for 1/60 second is 10 units; the half-size offset is taken off again on
  // the way back, so the node goes from 200 to 210.
  EXPECT_NEAR(node->getPosition().x, 210.0f, 1e-3f);
  EXPECT_NEAR(node->getPosition().y, 100.0f, 1e-3f);
}

TEST_F(PhysicsSyncTest, ANodeAnchoredInItsMiddleSitsOnTheBody) {
  PhysicsBody* body = PhysicsBody::createCircle(10.0f);
  Node* node = Node::create();
  node->setContentSize(Size(20, 20));
  node->setAnchorPoint(Vec2(0.5f, 0.5f));
  node->setPosition(Vec2(50, 60));
  scene->addChild(node);
  node->addComponent(body);
  body->setVelocity(Vec2(60, -60));
  run(1);
  // With the anchor in the middle there is no offset, so node and body agree exactly.
  EXPECT_EQ(node->getPosition(), body->getPosition());
  EXPECT_NEAR(node->getPosition().x, 51.0f, 1e-3f);
  EXPECT_NEAR(node->getPosition().y, 59.0f, 1e-3f);
}

TEST_F(PhysicsSyncTest, RotationOffsetComesFromTheNodeAtAttachment) {
  Node* node = Node::create();
  // Has to be set before the body is attached, as the offset is taken at that moment.
  node->setRotation(30.0f);
  scene->addChild(node);
  PhysicsBody* body = PhysicsBody::createCircle(10.0f);
  node->addComponent(body);
  EXPECT_EQ(body->getRotationOffset(), 30.0f);
  run(1);
  // The library angle carries the node's rotation plus the offset, counter-clockwise.
  EXPECT_NEAR(cpBodyGetAngle(body->getCPBody()), -60.0 * std::numbers::pi / 180.0, 1e-6);
  // The offset is taken out again: 60 in the library less 30.
  EXPECT_NEAR(body->getRotation(), 30.0f, 1e-4f);
  EXPECT_NEAR(node->getRotation(), 30.0f, 1e-4f);

  body->setAngularVelocity(static_cast<float>(-std::numbers::pi));  // clockwise, half a turn per second
  run(1);
  // 180 degrees per second for one frame of 1/60 second adds 3 degrees.
  EXPECT_NEAR(node->getRotation(), 33.0f, 1e-3f);
}

TEST_F(PhysicsSyncTest, AnUnmovedBodyLeavesItsNodeWhereItWas) {
  PhysicsBody* body = ball(Vec2(12.3f, 45.6f));
  Node* node = body->getOwner();
  run(3);
  // Compared without tolerance: an unmoved body must not write back a position that went through
  // the transforms and picked up rounding.
  EXPECT_EQ(node->getPosition(), Vec2(12.3f, 45.6f));
  // Moving the node moves the body before the next step.
  node->setPosition(Vec2(70, 80));
  world->update(0.0f, false);
  EXPECT_EQ(body->getPosition(), Vec2(70, 80));
}

TEST_F(PhysicsSyncTest, ChildrenAreSynchronisedThroughTheirParentsTransform) {
  Node* parent = Node::create();
  parent->setAnchorPoint(Vec2(0, 0));
  parent->setPosition(Vec2(100, 50));
  parent->setScale(2.0f);
  scene->addChild(parent);
  PhysicsBody* body = PhysicsBody::createCircle(10.0f);
  Node* child = place(body, Vec2(10, 10), parent);
  world->update(0.0f, false);
  // The child's (10, 10) is doubled by the parent's scale and added to its position: (100 + 20, 50
  // + 20).
  EXPECT_EQ(body->getPosition(), Vec2(120, 70));
  // The parent's scale reaches the shapes.
  EXPECT_NEAR(static_cast<engine::PhysicsShapeCircle*>(body->getShapes().front())->getRadius(), 20.0f, 1e-5f);

  body->setVelocity(Vec2(600, 0));
  world->update(kFrame, false);
  // The body moves 10 units in the world, which is 5 in the parent's doubled space.
  EXPECT_NEAR(child->getPosition().x, 15.0f, 1e-3f);
  EXPECT_NEAR(child->getPosition().y, 10.0f, 1e-3f);
}

TEST_F(PhysicsSyncTest, NodesEnterAndLeaveTheWorldWithTheirBodies) {
  PhysicsBody* body = ball(Vec2(0, 0));
  Node* node = body->getOwner();
  EXPECT_EQ(world->getAllBodies(), std::vector<PhysicsBody*>{body});
  run(1);
  EXPECT_TRUE(inSpace(body));
  node->removeComponent(body);
  EXPECT_EQ(node->getPhysicsBody(), nullptr);
  EXPECT_TRUE(world->getAllBodies().empty());
  // Leaves the library's space at once, with no update needed.
  EXPECT_FALSE(inSpace(body));
  EXPECT_EQ(body->getWorld(), nullptr);
}

TEST_F(PhysicsSyncTest, TheDirectorStepsTheRunningScene) {
  director->runWithScene(scene);
  PhysicsBody* body = ball(Vec2(0, 0), Vec2(60, 0));
  director->mainLoop(0.5f);
  director->mainLoop(0.5f);
  // The distance covered so far is not fixed by the test; the checks below are relative to it.
  const float stepped = body->getPosition().x;
  EXPECT_GT(stepped, 0.0f);
  world->setAutoStep(false);
  director->mainLoop(0.5f);
  EXPECT_EQ(body->getPosition().x, stepped);
  world->step(0.5f);
  EXPECT_NEAR(body->getPosition().x, stepped + 30.0f, 1e-3f);
  world->setAutoStep(true);
  world->step(0.5f);  // automatic stepping makes manual steps do nothing
  EXPECT_NEAR(body->getPosition().x, stepped + 30.0f, 1e-3f);
}

TEST_F(PhysicsSyncTest, AScenesWorldGoesWithTheScene) {
  Scene* other = Scene::createWithPhysics();
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->getContentSize(), Size(1280, 800));
  // The default gravity, which the fixture sets to zero for its own scene.
  EXPECT_EQ(other->getPhysicsWorld()->getGravity(), Vec2(0, -98));
  EXPECT_TRUE(other->getPhysicsWorld()->isAutoStep());
  EXPECT_EQ(&other->getPhysicsWorld()->getScene(), other);
  PhysicsBody* body = PhysicsBody::createCircle(5.0f);
  // Keeps the body alive past the scene's end, so that its world can still be asked for; the
  // release at the end balances it.
  body->retain();
  Node* node = Node::create();
  other->addChild(node);
  node->addComponent(body);
  EXPECT_EQ(body->getWorld(), other->getPhysicsWorld());
  // Only the pool holds the new scene; draining it ends the scene.
  engine::PoolManager::getInstance()->getCurrentPool()->clear();
  // The world gave the body up as it went.
  EXPECT_EQ(body->getWorld(), nullptr);
  body->release();
}

}  // namespace
}  // namespace physicstest
