// A headless director with a 1280 × 800 window, its action manager stepped by
// hand in fixed frames, and actions that write what happens to them into one
// trace.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/Node.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/PoolManager.h"
#include "engine/scene/SceneGraphFixture.h"

namespace actionstest {

using Trace = std::vector<std::string>;

inline std::string number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// An interval action that records its start, each update with its t, and its stop.
class RecordingInterval : public engine::ActionInterval {
 public:
  static RecordingInterval* create(const std::string& name, float duration, Trace* trace) {
    auto* made = new RecordingInterval(name, trace);
    made->initWithDuration(duration);
    made->autorelease();
    return made;
  }
  RecordingInterval* clone() const override { return create(_name, _duration, _trace); }
  RecordingInterval* reverse() const override { return create(_name + "'", _duration, _trace); }
  void startWithTarget(engine::Node* target) override {
    ActionInterval::startWithTarget(target);
    _trace->push_back(_name + ".start");
  }
  void stop() override {
    _trace->push_back(_name + ".stop");
    ActionInterval::stop();
  }
  void update(float t) override { _trace->push_back(_name + " " + number(t)); }

 private:
  RecordingInterval(std::string name, Trace* trace) : _name(std::move(name)), _trace(trace) {}

  std::string _name;
  Trace* _trace;
};

// An instant action that records its start, its effect and its stop.
class RecordingInstant : public engine::ActionInstant {
 public:
  static RecordingInstant* create(const std::string& name, Trace* trace) {
    auto* made = new RecordingInstant(name, trace);
    made->autorelease();
    return made;
  }
  RecordingInstant* clone() const override { return create(_name, _trace); }
  RecordingInstant* reverse() const override { return create(_name + "'", _trace); }
  void startWithTarget(engine::Node* target) override {
    ActionInstant::startWithTarget(target);
    _trace->push_back(_name + ".start");
  }
  void stop() override {
    _trace->push_back(_name + ".stop");
    ActionInstant::stop();
  }
  void update(float t) override {
    ActionInstant::update(t);
    _trace->push_back(_name + " " + number(t));
  }

 private:
  RecordingInstant(std::string name, Trace* trace) : _name(std::move(name)), _trace(trace) {}

  std::string _name;
  Trace* _trace;
};

// A node that tells when it is destroyed.
class MortalNode : public engine::Node {
 public:
  static MortalNode* create(bool* destroyed) {
    auto* made = new MortalNode(destroyed);
    made->autorelease();
    return made;
  }
  ~MortalNode() override { *_destroyed = true; }

 private:
  explicit MortalNode(bool* destroyed) : _destroyed(destroyed) { *_destroyed = false; }
  bool* _destroyed;
};

class ActionsTest : public scenetest::SceneGraphTest {
 protected:
  void SetUp() override {
    SceneGraphTest::SetUp();
    manager = director->getActionManager();
  }

  // A node that runs: its actions are not paused.
  engine::Node* runningNode() {
    engine::Node* node = engine::Node::create();
    node->onEnter();
    return node;
  }

  // Steps the action manager as the frame loop does, `count` frames of `dt` seconds.
  void frames(int count, float dt) {
    for (int i = 0; i < count; ++i) manager->update(dt);
  }

  // Drops the references the autorelease pool holds, as the end of a frame does.
  static void endOfFrame() { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }

  engine::ActionManager* manager = nullptr;
};

}  // namespace actionstest
