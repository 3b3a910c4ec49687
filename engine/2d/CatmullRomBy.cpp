/*
 * Fixes the tension of a relative cardinal spline at 0.5 and leaves the movement to the base
 * classes.
 */
#include "engine/2d/CatmullRomBy.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/PointArray.h"

namespace engine {

CatmullRomBy* CatmullRomBy::create(float duration, PointArray* points) {
  return autoreleasedAfter(new (std::nothrow) CatmullRomBy(),
                           [&](CatmullRomBy* made) { return made->initWithDuration(duration, points); });
}

// Hides the three-argument base version rather than overriding it, as that one is not virtual.
bool CatmullRomBy::initWithDuration(float duration, PointArray* points) {
  return CardinalSplineTo::initWithDuration(duration, points, 0.5f);
}

CatmullRomBy* CatmullRomBy::clone() const { return create(_duration, _points->clone()); }

CatmullRomBy* CatmullRomBy::reverse() const { return create(_duration, reversedPath()); }

}  // namespace engine
