// The scene-graph director stepped whole frames at a time by a hand-moved
// clock and drawing on a recording device, with scenes that write their life
// cycle into the trace.
#pragma once

#include <chrono>
#include <string>

#include "SceneGraphFixture.h"
#include "engine/2d/Scene.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/TextureDescriptor.h"
#include "support/RecordingDevice.h"

namespace scenetest {

using namespace std::chrono_literals;

// A 32 x 32 texture of the recording device, held by the autorelease pool.
inline engine::Texture2D* squareTexture() {
  engine::backend::TextureDescriptor descriptor;
  descriptor.width = 32;
  descriptor.height = 32;
  auto* backendTexture = engine::backend::Device::getInstance()->newTexture(descriptor);
  auto* texture = new engine::Texture2D();
  texture->initWithBackendTexture(backendTexture, false);
  backendTexture->release();
  texture->autorelease();
  return texture;
}

// Writes "name.call" for each life-cycle call and for its destruction.
class TracedScene : public engine::Scene {
 public:
  static TracedScene* create(const std::string& name, Trace* trace) {
    auto* made = new TracedScene(name, trace);
    made->init();
    made->autorelease();
    return made;
  }
  ~TracedScene() override { note("destroyed"); }

  void onEnter() override {
    Scene::onEnter();
    note("enter");
  }
  void onEnterTransitionDidFinish() override {
    Scene::onEnterTransitionDidFinish();
    note("didFinish");
  }
  void onExitTransitionDidStart() override {
    Scene::onExitTransitionDidStart();
    note("didStart");
  }
  void onExit() override {
    Scene::onExit();
    note("exit");
  }
  void cleanup() override {
    Scene::cleanup();
    note("cleanup");
  }

 private:
  TracedScene(std::string name, Trace* trace) : _name(std::move(name)), _trace(trace) {}
  void note(const char* what) { _trace->push_back(_name + "." + what); }

  std::string _name;
  Trace* _trace;
};

class SceneFrameTest : public SceneGraphTest {
 protected:
  void SetUp() override {
    SceneGraphTest::SetUp();
    director->setClock([this] { return now; });
  }

  // One iteration of the run loop, `elapsed` after the previous one.
  void frame(std::chrono::milliseconds elapsed = 100ms) {
    now += elapsed;
    director->mainLoop();
  }

  // Steps frames until the scene runs; answers how many it took, or -1 when
  // it did not run within `limit` frames.
  int framesUntilRunning(const engine::Scene* scene, int limit = 100) {
    for (int i = 1; i <= limit; ++i) {
      frame();
      if (director->getRunningScene() == scene) return i;
    }
    return -1;
  }

  // Runs a scene as the first one and draws a frame, so it is entered.
  TracedScene* runFirst(const std::string& name) {
    TracedScene* scene = TracedScene::create(name, &trace);
    director->runWithScene(scene);
    frame();
    trace.clear();
    return scene;
  }

  Trace takeTrace() {
    Trace taken;
    taken.swap(trace);
    return taken;
  }

  // Textures, grids and render targets need a device; frames record on it.
  halcytest::ScopedRecordingDevice device;
  std::chrono::steady_clock::time_point now;
};

}  // namespace scenetest
