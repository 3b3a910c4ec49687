// A director driven headless by a hand-stepped clock, with every stand-in
// service and all nine frame events writing into one trace.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/2d/Action.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/Scene.h"
#include "engine/2d/TransitionScene.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/PoolManager.h"
#include "support/StubApplication.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"

namespace enginetest {

using Trace = std::vector<std::string>;
using namespace std::chrono_literals;

inline const char* const kFrameEvents[] = {"director_projection_changed",
                                           "director_before_draw",
                                           "director_after_draw",
                                           "director_after_visit",
                                           "director_before_update",
                                           "director_after_update",
                                           "director_reset",
                                           "director_before_set_next_scene",
                                           "director_after_set_next_scene"};

// Writes every notification the director sends it into the trace.
template <class Base>
class Recording : public Base {
 public:
  Recording(std::string name, Trace* trace) : _name(std::move(name)), _trace(trace) {}
  ~Recording() override { note("destroyed"); }

  void onEnter() override {
    Base::onEnter();
    note("onEnter");
  }
  void onEnterTransitionDidFinish() override { note("onEnterTransitionDidFinish"); }
  void onExitTransitionDidStart() override { note("onExitTransitionDidStart"); }
  void onExit() override {
    Base::onExit();
    note("onExit");
  }
  void cleanup() override { note("cleanup"); }
  void visit(engine::Renderer*, const engine::Mat4&, uint32_t) override { note("visit"); }

 private:
  void note(const char* what) { _trace->push_back(_name + "." + what); }

  std::string _name;
  Trace* _trace;
};

using RecordingScene = Recording<engine::Scene>;
using RecordingNode = Recording<engine::Node>;
using RecordingTransition = Recording<engine::TransitionScene>;

// Writes "actions.update" each time the action manager steps it; never done.
class StepTracingAction : public engine::Action {
 public:
  explicit StepTracingAction(Trace* trace) : _trace(trace) {}
  bool isDone() const override { return false; }
  void step(float /*dt*/) override { _trace->push_back("actions.update"); }

 private:
  Trace* _trace;
};

class DirectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    director = engine::Director::getInstance();
    director->setClock([this] { return now; });
    view = new engine::GLView();
    view->setCallObserver(recorder("view."));
    director->setOpenGLView(view);
    view->release();  // the director holds it now
    director->getRenderer()->setCallObserver(recorder("renderer."));
    traceActionSteps();
    director->getTextureCache()->setCallObserver(recorder("textures."));
    for (const char* name : kFrameEvents) {
      director->getEventDispatcher()->addCustomEventListener(
          name, [this](engine::EventCustom* event) { trace.push_back(event->getEventName()); });
    }
  }

  void TearDown() override {
    // The node holds the manager it was given, which may outlive the director.
    stepTracer->getActionManager()->removeAllActionsFromTarget(stepTracer);
    stepTracer->release();
    if (engine::Director::existingInstance() != nullptr) {
      director->end();
      director->mainLoop();
    }
    engine::PoolManager::destroyInstance();
  }

  engine::CallProbe::Observer recorder(std::string prefix) {
    return [this, prefix](const char* call) { trace.push_back(prefix + call); };
  }

  // Marks where in the frame the action manager steps its actions: an action
  // that never ends, on a node outside the scene, writes each step it gets.
  void traceActionSteps() {
    stepTracer = engine::Node::create();
    stepTracer->retain();
    auto* action = new StepTracingAction(&trace);
    director->getActionManager()->addAction(action, stepTracer, false);
    action->release();
  }

  // A scene held only by the autorelease pool, as create() would return it.
  template <class Kind = RecordingScene>
  Kind* scene(const std::string& name) {
    auto* made = new Kind(name, &trace);
    made->autorelease();
    return made;
  }

  // One iteration of the run loop, `elapsed` after the previous one.
  void frame(std::chrono::nanoseconds elapsed = 16ms) {
    now += elapsed;
    director->mainLoop();
  }

  // The trace since the last call, with the stand-ins' per-frame chatter left
  // out so scene transitions read plainly.
  Trace takeSceneTrace() {
    Trace kept;
    for (const std::string& line : trace) {
      if (line.rfind("renderer.", 0) != 0 && line.rfind("view.", 0) != 0 && line.rfind("actions.", 0) != 0 &&
          line.rfind("director_", 0) != 0 && line.find(".visit") == std::string::npos) {
        kept.push_back(line);
      }
    }
    trace.clear();
    return kept;
  }

  halcytest::StubApplication application;
  engine::Director* director = nullptr;
  engine::GLView* view = nullptr;
  engine::Node* stepTracer = nullptr;  // retained
  std::chrono::steady_clock::time_point now{};
  Trace trace;
};

}  // namespace enginetest
