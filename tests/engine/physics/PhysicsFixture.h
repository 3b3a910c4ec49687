// A physics scene under a headless director, stepped by hand, with helpers
// that put bodies on nodes and record contact events.
#pragma once

#include <chipmunk/chipmunk.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/PoolManager.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/GLView.h"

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

using Trace = std::vector<std::string>;

constexpr float kFrame = 1.0f / 60.0f;

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    director = engine::Director::getInstance();
    auto* view = new engine::GLView();
    view->setFrameSize(1280.0f, 800.0f);
    director->setOpenGLView(view);
    view->release();
    view->setDesignResolutionSize(1280.0f, 800.0f, engine::ResolutionPolicy::SHOW_ALL);
    scene = Scene::createWithPhysics();
    scene->retain();
    world = scene->getPhysicsWorld();
    world->setGravity(Vec2(0.0f, 0.0f));
  }

  void TearDown() override {
    for (EventListenerPhysicsContact* listener : listeners) dispatcher()->removeEventListener(listener);
    scene->release();
    director->end();
    director->mainLoop();
    engine::PoolManager::destroyInstance();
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

  engine::Director* director = nullptr;
  Scene* scene = nullptr;
  PhysicsWorld* world = nullptr;
  std::vector<EventListenerPhysicsContact*> listeners;
};

}  // namespace physicstest
