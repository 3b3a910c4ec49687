/*
 * Replaces both live scenes by still pictures for the length of the transition. onEnter renders
 * each scene into a texture, stacks the two in a clear layer and fades the upper one out; the same
 * sequence then reveals the incoming scene and finishes. onExit finds the layer again by its tag.
 */
#include "engine/2d/TransitionCrossFade.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/FadeTo.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sequence.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"

namespace engine {

TransitionCrossFade* TransitionCrossFade::create(float duration, Scene* inScene) {
  return autoreleasedAfter(new (std::nothrow) TransitionCrossFade(), [&](TransitionCrossFade* transition) {
    return transition->initWithDuration(duration, inScene);
  });
}

void TransitionCrossFade::draw(Renderer* /*renderer*/, const Mat4& /*transform*/, uint32_t /*flags*/) {}

// The visit must lie between begin and end, so that the scene's drawing goes into the texture. The
// texture is centred in the window, and its sprite is anchored at the middle as well.
RenderTexture* TransitionCrossFade::snapshot(Scene* scene, int width, int height) {
  RenderTexture* texture =
      RenderTexture::create(width, height, backend::PixelFormat::RGBA8888, backend::PixelFormat::D24S8);
  if (texture == nullptr) return nullptr;
  const Size& size = _director->getWinSize();
  texture->getSprite()->setAnchorPoint(Vec2(0.5f, 0.5f));
  texture->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
  texture->setAnchorPoint(Vec2(0.5f, 0.5f));
  texture->begin();
  scene->visit();
  texture->end();
  return texture;
}

void TransitionCrossFade::onEnter() {
  TransitionScene::onEnter();
  LayerColor* layer = LayerColor::create(Color4B(0, 0, 0, 0));
  const Size& size = _director->getWinSize();
  const int width = static_cast<int>(size.width);
  const int height = static_cast<int>(size.height);
  RenderTexture* inTexture = snapshot(_inScene, width, height);
  RenderTexture* outTexture = snapshot(_outScene, width, height);

  CallFunc* reveal = CallFunc::create([this] { revealInScene(); });
  CallFunc* done = CallFunc::create([this] { finish(); });
  if (inTexture != nullptr && outTexture != nullptr) {
    // The incoming snapshot replaces what lies below; the outgoing one,
    // premultiplied, fades away over it.
    inTexture->getSprite()->setBlendFunc(BlendFunc{backend::BlendFactor::ONE, backend::BlendFactor::ZERO});
    // The fading picture hides the lower one by its own alpha: at an opacity of 128 it keeps 1 −
    // 128 / 255, about half, of the incoming snapshot.
    outTexture->getSprite()->setBlendFunc(
        BlendFunc{backend::BlendFactor::ONE, backend::BlendFactor::ONE_MINUS_SRC_ALPHA});
    layer->addChild(inTexture);
    // Added after the incoming snapshot, so that it is drawn over it.
    layer->addChild(outTexture);
    inTexture->getSprite()->setOpacity(255);
    outTexture->getSprite()->setOpacity(255);
    // The reveal waits for the fade's end, when the outgoing snapshot is fully clear, and finish
    // comes last.
    runTransitionAction(outTexture->getSprite(),
                        Sequence::create(FadeTo::create(_duration, 0), reveal, done, nullptr));
  } else {
    // Without snapshots there is nothing to blend, but the incoming scene
    // must still be handed over when the time is up.
    runTransitionAction(layer, Sequence::create(DelayTime::create(_duration), reveal, done, nullptr));
  }
  addChild(layer, 2, kFadeLayerTag);
}

void TransitionCrossFade::onExit() {
  removeChildByTag(kFadeLayerTag, false);
  TransitionScene::onExit();
}

}  // namespace engine
