// A director with a 1280 × 800 window of the headless view, and nodes that
// write what happens to them into one trace.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/2d/ActionManager.h"
#include "engine/2d/Camera.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/GLView.h"

namespace scenetest {

using Trace = std::vector<std::string>;

// Writes its draws, with the camera that saw them, and its life-cycle calls
// into the trace, and keeps what its last draw was given.
template <class Base>
class Probe : public Base {
 public:
  Probe(std::string name, Trace* trace) : _probeName(std::move(name)), _trace(trace) {}

  using Base::draw;
  void draw(engine::Renderer* /*renderer*/, const engine::Mat4& transform, uint32_t flags) override {
    lastTransform = transform;
    lastFlags = flags;
    ++draws;
    const engine::Camera* camera = engine::Camera::getVisitingCamera();
    _trace->push_back(camera != nullptr && !camera->getName().empty() ? _probeName + "@" + camera->getName()
                                                                      : _probeName);
  }
  void onEnter() override {
    note("enter");
    Base::onEnter();
    note("entered");
  }
  void onExit() override {
    note("exit");
    Base::onExit();
    note("exited");
  }

  engine::Mat4 lastTransform;
  uint32_t lastFlags = 0;
  int draws = 0;
  // Off by default, so draw traces read plainly.
  bool recordLifeCycle = false;

 private:
  void note(const char* what) {
    if (recordLifeCycle) _trace->push_back(_probeName + "." + what);
  }

  std::string _probeName;
  Trace* _trace;
};

using ProbeNode = Probe<engine::Node>;

class SceneGraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    director = engine::Director::getInstance();
    auto* view = new engine::GLView();
    view->setFrameSize(1280.0f, 800.0f);
    director->setOpenGLView(view);
    view->release();
    view->setDesignResolutionSize(1280.0f, 800.0f, engine::ResolutionPolicy::SHOW_ALL);
  }

  // Nodes a test entered by hand are never cleaned up: their actions and
  // scheduled callbacks would hold them, and they the scheduler and the
  // action manager, after the director has gone. Every test's go here.
  void TearDown() override {
    director->getActionManager()->removeAllActions();
    director->getScheduler()->unscheduleAll();
    director->end();
    director->mainLoop();
    engine::PoolManager::destroyInstance();
  }

  // A probe held only by the autorelease pool, as create() would return it.
  template <class Kind = ProbeNode>
  Kind* probe(const std::string& name) {
    auto* made = new Kind(name, &trace);
    made->autorelease();
    return made;
  }

  // Visits the tree as the director's frame would, outside any camera.
  void visit(engine::Node* root) { root->visit(director->getRenderer(), engine::Mat4::IDENTITY, 0); }

  engine::Director* director = nullptr;
  Trace trace;
};

inline void expectMatrixNear(const engine::Mat4& actual, const engine::Mat4& expected,
                             float tolerance = 1e-4f) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
}

}  // namespace scenetest
