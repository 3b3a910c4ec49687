/*
 * Fades a coloured layer in over the outgoing scene and out again over the incoming one. A single
 * sequence on that layer drives everything: the scenes are swapped between the two fades, while
 * the layer is opaque, and the transition finishes after the second.
 */
#include "engine/2d/TransitionFade.h"

#include <new>

#include "engine/2d/CallFunc.h"
#include "engine/2d/FadeIn.h"
#include "engine/2d/FadeOut.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Sequence.h"

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* inScene, const Color3B& color) {
  auto* transition = new (std::nothrow) TransitionFade();
  if (transition == nullptr) return nullptr;
  transition->initWithDuration(duration, inScene, color);
  transition->autorelease();
  return transition;
}

TransitionFade* TransitionFade::create(float duration, Scene* inScene) {
  return create(duration, inScene, Color3B::BLACK);
}

bool TransitionFade::initWithDuration(float duration, Scene* inScene, const Color3B& color) {
  const bool initialised = TransitionScene::initWithDuration(duration, inScene);
  // Only the red, green and blue come from the caller; FadeIn brings up the alpha.
  _color = Color4B(color, 0);
  return initialised;
}

bool TransitionFade::initWithDuration(float duration, Scene* inScene) {
  return initWithDuration(duration, inScene, Color3B::BLACK);
}

void TransitionFade::onEnter() {
  TransitionScene::onEnter();
  LayerColor* layer = LayerColor::create(_color);
  // Kept hidden until revealInScene runs at the midpoint.
  _inScene->setVisible(false);
  addChild(layer, 2, kFadeLayerTag);
  // Each fade takes half the time: a duration of 2 gives 1 second in and 1 second out.
  const float half = _duration * 0.5f;
  runTransitionAction(
      getChildByTag(kFadeLayerTag),
      Sequence::create(FadeIn::create(half), CallFunc::create([this] { revealInScene(); }),
                       FadeOut::create(half), CallFunc::create([this] { finish(); }), nullptr));
}

void TransitionFade::onExit() {
  TransitionScene::onExit();
  removeChildByTag(kFadeLayerTag, false);
}

}  // namespace engine
