// A running director with its event dispatcher switched on, a scene that can
// be made running, and listeners that write their names into one log.
#pragma once

#include <string>
#include <vector>

#include "DirectorFixture.h"
#include "engine/2d/Camera.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListenerKeyboard.h"

namespace enginetest {

using Log = std::vector<std::string>;

class EventTest : public DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    dispatcher = director->getEventDispatcher();
  }

  // A new scene, running after one frame.
  engine::Scene* runScene() {
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    frame();
    return scene;
  }

  static engine::Node* addNode(engine::Node* parent, int localZOrder = 0) {
    engine::Node* node = engine::Node::create();
    parent->addChild(node, localZOrder);
    return node;
  }

  // A keyboard listener that logs its name for every key pressed.
  engine::EventListenerKeyboard* keyListener(const std::string& name) {
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyPressed = [this, name](engine::EventKeyboard::KeyCode, engine::Event*) {
      log.push_back(name);
    };
    return listener;
  }

  engine::EventListenerKeyboard* addKeyListener(const std::string& name, int fixedPriority) {
    auto* listener = keyListener(name);
    dispatcher->addEventListenerWithFixedPriority(listener, fixedPriority);
    return listener;
  }

  engine::EventListenerKeyboard* addKeyListener(const std::string& name, engine::Node* node) {
    auto* listener = keyListener(name);
    dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
  }

  // Dispatches one key press and returns what was logged.
  Log pressKey() {
    log.clear();
    engine::EventKeyboard event(engine::EventKeyboard::KeyCode::KEY_A, true);
    dispatcher->dispatchEvent(&event);
    return log;
  }

  engine::EventDispatcher* dispatcher = nullptr;
  Log log;
};

}  // namespace enginetest
