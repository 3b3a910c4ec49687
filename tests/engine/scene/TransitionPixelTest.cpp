// A colour fade drawn on the GPU at moments of its run: the colour thickens,
// the incoming scene appears under it, and the colour thins away.
#include "PixelFixture.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Scene.h"
#include "engine/2d/TransitionFade.h"
#include "engine/base/Director.h"

namespace scenetest {
namespace {

using metaltest::Rgba;

using TransitionPixelTest = PixelTest;

TEST_F(TransitionPixelTest, FadeCoversWithItsColourThenUncoversTheIncomingScene) {
  engine::Scene* incoming = engine::Scene::create();
  incoming->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 255, 255)));
  // With no running scene, an empty scene plays the outgoing one: black.
  engine::TransitionFade* fade = engine::TransitionFade::create(1.0f, incoming, engine::Color3B(0, 255, 0));
  fade->onEnter();
  engine::ActionManager* actions = director->getActionManager();
  actions->update(0.0f);

  struct Moment {
    float advance;
    Rgba expected;
  };
  // A quarter of the way the colour is half on; at half-way it covers all;
  // three quarters of the way the incoming blue shows through half of it.
  const Moment moments[] = {
      {0.0f, metaltest::kBlack},
      {0.25f, Rgba{0, 128, 0, 255}},
      {0.25f, metaltest::kGreen},
      {0.25f, Rgba{0, 128, 127, 255}},
  };
  for (const Moment& moment : moments) {
    actions->update(moment.advance);
    const Rgba pixel = drawFrame(fade).at(32, 32);
    EXPECT_NEAR(pixel.r, moment.expected.r, 2) << moment.advance;
    EXPECT_NEAR(pixel.g, moment.expected.g, 2) << moment.advance;
    EXPECT_NEAR(pixel.b, moment.expected.b, 2) << moment.advance;
  }
  fade->onExit();
  fade->cleanup();
}

}  // namespace
}  // namespace scenetest
