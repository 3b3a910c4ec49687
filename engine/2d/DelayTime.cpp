/*
 * Builds an autoreleased interval whose only effect is the time it takes up.
 */
#include "engine/2d/DelayTime.h"

#include <new>

#include "engine/2d/Autoreleased.h"

namespace engine {

DelayTime* DelayTime::create(float d) {
  return autoreleasedAfter(new (std::nothrow) DelayTime(), [d](DelayTime* made) { return made->initWithDuration(d); });
}

}  // namespace engine
