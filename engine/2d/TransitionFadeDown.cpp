/*
 * Changes only the tile action of TransitionFadeTR. The action takes the transition's whole
 * duration, since the inherited sequence calls finish as soon as it ends.
 */
#include "engine/2d/TransitionFadeDown.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/FadeOutDownTiles.h"

namespace engine {

TransitionFadeDown* TransitionFadeDown::create(float duration, Scene* inScene) {
  return autoreleasedAfter(new (std::nothrow) TransitionFadeDown(), [&](TransitionFadeDown* transition) {
    return transition->initWithDuration(duration, inScene);
  });
}

ActionInterval* TransitionFadeDown::makeTileAction(const Size& gridSize) {
  return FadeOutDownTiles::create(_duration, gridSize);
}

}  // namespace engine
