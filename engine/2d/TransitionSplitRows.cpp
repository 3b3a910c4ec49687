/*
 * Swaps the inherited column split for a row split by overriding only makeAction().
 */
#include "engine/2d/TransitionSplitRows.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/SplitRows.h"

namespace engine {

TransitionSplitRows* TransitionSplitRows::create(float duration, Scene* inScene) {
  return autoreleasedAfter(new (std::nothrow) TransitionSplitRows(), [&](TransitionSplitRows* transition) {
    return transition->initWithDuration(duration, inScene);
  });
}

// Half the duration, as the split serves each scene in turn: a 2 s transition gives 1 s.
ActionInterval* TransitionSplitRows::makeAction() { return SplitRows::create(_duration * 0.5f, 3); }

}  // namespace engine
