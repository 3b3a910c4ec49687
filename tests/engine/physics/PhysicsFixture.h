// A physics scene under the scene graph's headless director, stepped by hand, with helpers
// that put bodies on nodes and record contact events.
#pragma once

#include <chipmunk/chipmunk.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/EventDispatcher.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneGraphFixture.h"

namespace physicstest {

using engine::EventListenerPhysicsContact;
using engine::Node;
using engine::PhysicsBody;
using engine::PhysicsContact;
using engine::PhysicsShape;
using engine::PhysicsWorld;
using engine::Scene;
using engine::Size;
using engine::Vec2;

using scenetest::Trace;

constexpr float kFrame = 1.0f / 60.0f;

class PhysicsTest : public scenetest::SceneGraphTest {
 protected:
  void SetUp() override {
    SceneGraphTest::SetUp();
    scene = Scene::createWithPhysics();
    scene->retain();
    world = scene->getPhysicsWorld();
    world->setGravity(Vec2(0.0f, 0.0f));
  }

  void TearDown() override {
    for (EventListenerPhysicsContact* listener : listeners) dispatcher()->removeEventListener(listener);
    scene->release();
    SceneGraphTest::TearDown();
  }

  engine::EventDispatcher* dispatcher() const { return director->getEventDispatcher(); }

  // A node of the scene at position, anchored at its origin, carrying body.
  Node* place(PhysicsBody* body, const Vec2& position, Node* parent = nullptr) {
    Node* node = Node::create();
    node->setAnchorPoint(Vec2(0.0f, 0.0f));
    node->setPosition(position);
    (parent != nullptr ? parent : scene)->addChild(node);
    node->addComponent(body);
    return node;
  }

  // A circle of radius 10 with the bodies' default material.
  PhysicsBody* ball(const Vec2& position, const Vec2& velocity = Vec2()) {
    PhysicsBody* body = PhysicsBody::createCircle(10.0f);
    place(body, position);
    body->setVelocity(velocity);
    return body;
  }

  void run(int frames, float delta = kFrame) {
    for (int i = 0; i < frames; ++i) world->update(delta, false);
  }

  bool inSpace(const PhysicsBody* body) const {
    return cpSpaceContainsBody(world->getSpace(), body->getCPBody()) != 0;
  }

  // Registers the listener with a fixed priority; removed again in TearDown.
  void listen(EventListenerPhysicsContact* listener, int priority = 1) {
    dispatcher()->addEventListenerWithFixedPriority(listener, priority);
    listeners.push_back(listener);
  }

  // A listener that writes every phase into the trace.
  EventListenerPhysicsContact* recorder(Trace* into, bool beginAnswer = true) {
    auto* listener = EventListenerPhysicsContact::create();
    listener->onContactBegin = [into, beginAnswer](PhysicsContact&) {
      into->push_back("begin");
      return beginAnswer;
    };
    listener->onContactPreSolve = [into](PhysicsContact&, engine::PhysicsContactPreSolve&) {
      into->push_back("presolve");
      return true;
    };
    listener->onContactPostSolve = [into](PhysicsContact&, const engine::PhysicsContactPostSolve&) {
      into->push_back("postsolve");
    };
    listener->onContactSeparate = [into](PhysicsContact&) { into->push_back("separate"); };
    return listener;
  }

  Scene* scene = nullptr;
  PhysicsWorld* world = nullptr;
  std::vector<EventListenerPhysicsContact*> listeners;
};

}  // namespace physicstest
