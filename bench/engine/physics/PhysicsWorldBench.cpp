// A pile of 300 balls falling into a walled box: measures 600 frames of the
// world's update (synchronisation passes, library step and contact events to
// one listener) and reports the contacts that began on the way.
#include <benchmark/benchmark.h>

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/PoolManager.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/GLView.h"

namespace {

// With 20 columns the 300 balls form 15 rows, and 600 frames of 1/60 s simulate ten seconds.
constexpr int kBodies = 300;
constexpr int kFrames = 600;
constexpr int kColumns = 20;

class PileFixture {
 public:
  PileFixture() {
    director = engine::Director::getInstance();
    auto* view = new engine::GLView();
    view->setFrameSize(1280.0f, 800.0f);
    director->setOpenGLView(view);
    view->release();
    listener = engine::EventListenerPhysicsContact::create();
    // The handler captures this, so the listener has to be removed before the fixture goes away;
    // the destructor does that first, while the director and its dispatcher are still in place.
    listener->onContactBegin = [this](engine::PhysicsContact&) {
      ++begins;
      return true;
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
  }
  ~PileFixture() {
    director->getEventDispatcher()->removeEventListener(listener);
    director->end();
    director->mainLoop();
    engine::PoolManager::destroyInstance();
  }

  // A fresh scene: the walls and the balls in a grid above the floor.
  engine::Scene* build() {
    engine::Scene* scene = engine::Scene::createWithPhysics();
    auto* walls = engine::Node::create();
    // Centred on (400, 300) with a side of 600, the box spans x from 100 to 700 and y from 0 to
    // 600.
    walls->setPosition(engine::Vec2(400, 300));
    scene->addChild(walls);
    walls->addComponent(
        engine::PhysicsBody::createEdgeBox(engine::Size(600, 600), engine::PHYSICSBODY_MATERIAL_DEFAULT, 5));
    for (int i = 0; i < kBodies; ++i) {
      auto* ball = engine::Node::create();
      // A pitch of 27 against a diameter of 24 leaves gaps of 3, so no balls overlap at the start.
      // Ball 45 is in column 5, row 2, at (265, 114); the integer division gives the row. The last
      // column is at x = 643 and the top row at y = 438, both inside the walls.
      ball->setPosition(engine::Vec2(130.0f + 27.0f * static_cast<float>(i % kColumns),
                                     60.0f + 27.0f * static_cast<float>(i / kColumns)));
      scene->addChild(ball);
      engine::PhysicsBody* body = engine::PhysicsBody::createCircle(12.0f);
      body->setContactTestBitmask(1);
      ball->addComponent(body);
    }
    return scene;
  }

  engine::Director* director = nullptr;
  engine::EventListenerPhysicsContact* listener = nullptr;
  // Grows over all iterations of one run and is never reset; the report divides it by the
  // iteration count.
  long begins = 0;
};

void BM_PhysicsWorld300BodiesFor600Frames(benchmark::State& state) {
  PileFixture fixture;
  long frames = 0;
  for (auto _ : state) {
    // Building and tearing down the scene are kept out of the time, so only the world's updates
    // are measured.
    state.PauseTiming();
    engine::Scene* scene = fixture.build();
    // This reference keeps the scene, and the world taken from it, alive until the release after
    // the last frame.
    scene->retain();
    engine::PhysicsWorld* world = scene->getPhysicsWorld();
    state.ResumeTiming();
    for (int frame = 0; frame < kFrames; ++frame) world->update(1.0f / 60.0f, false);
    frames += kFrames;
    state.PauseTiming();
    scene->release();
    // Emptying the pool while the clock is stopped gives up the references it still holds, so
    // scenes do not pile up from one iteration to the next.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    state.ResumeTiming();
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["contacts begun/run"] =
      static_cast<double>(fixture.begins) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsWorld300BodiesFor600Frames)->Unit(benchmark::kMillisecond);

}  // namespace
