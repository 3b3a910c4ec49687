/*
 * Plugs an upward sweep into TransitionFadeTR by overriding makeTileAction; the inherited onEnter
 * passes in the grid size, chosen from the window size.
 */
#include "engine/2d/TransitionFadeUp.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/FadeOutUpTiles.h"

namespace engine {

TransitionFadeUp* TransitionFadeUp::create(float duration, Scene* inScene) {
  return autoreleasedAfter(new (std::nothrow) TransitionFadeUp(), [&](TransitionFadeUp* transition) {
    return transition->initWithDuration(duration, inScene);
  });
}

ActionInterval* TransitionFadeUp::makeTileAction(const Size& gridSize) {
  return FadeOutUpTiles::create(_duration, gridSize);
}

}  // namespace engine
