/*
 * Supplies another tile action to TransitionFadeTR, whose onEnter calls makeTileAction and runs
 * the result; the proxy, drawing and finish are inherited.
 */
#include "engine/2d/TransitionFadeBL.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/FadeOutBLTiles.h"

namespace engine {

TransitionFadeBL* TransitionFadeBL::create(float duration, Scene* inScene) {
  return autoreleasedAfter(new (std::nothrow) TransitionFadeBL(), [&](TransitionFadeBL* transition) {
    return transition->initWithDuration(duration, inScene);
  });
}

ActionInterval* TransitionFadeBL::makeTileAction(const Size& gridSize) {
  return FadeOutBLTiles::create(_duration, gridSize);
}

}  // namespace engine
