/*
 * Builds absolute splines with the tension preset to 0.5, while the base class checks and retains
 * the points and does the moving.
 */
#include "engine/2d/CatmullRomTo.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/PointArray.h"

namespace engine {

CatmullRomTo* CatmullRomTo::create(float duration, PointArray* points) {
  return autoreleasedAfter(new (std::nothrow) CatmullRomTo(),
                           [&](CatmullRomTo* made) { return made->initWithDuration(duration, points); });
}

bool CatmullRomTo::initWithDuration(float duration, PointArray* points) {
  return CardinalSplineTo::initWithDuration(duration, points, 0.5f);
}

CatmullRomTo* CatmullRomTo::clone() const { return create(_duration, _points->clone()); }

// The tension needs no passing on, because create sets 0.5 again.
CatmullRomTo* CatmullRomTo::reverse() const { return create(_duration, _points->reverse()); }

}  // namespace engine
