// What the rotating actions share: reading the start angles of a node and
// writing start + delta × t back, in degrees.
//
// In two dimensions the angles are the rotation skews X and Y; when both the
// start and the delta agree between X and Y the plain rotation is set, so a
// node whose skews differ keeps their difference.
#pragma once

#include "engine/2d/Node.h"
#include "engine/math/Vec3.h"

namespace engine {

inline Vec3 rotationStartOf(const Node* target, bool is3D) {
  if (is3D) return target->getRotation3D();
  return {target->getRotationSkewX(), target->getRotationSkewY(), 0.0f};
}

inline void applyRotation(Node* target, bool is3D, const Vec3& start, const Vec3& delta, float t) {
  if (is3D) {
    target->setRotation3D(start + delta * t);
  } else if (start.x == start.y && delta.x == delta.y) {
    target->setRotation(start.x + delta.x * t);
  } else {
    target->setRotationSkewX(start.x + delta.x * t);
    target->setRotationSkewY(start.y + delta.y * t);
  }
}

}  // namespace engine
