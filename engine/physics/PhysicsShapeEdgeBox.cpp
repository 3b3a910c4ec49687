/*
 * Builds a hollow box from four segments. init works out the corners from size and offset, and the
 * segment helpers shared with the other edge shapes create, scale and read back the sides.
 */
#include "engine/physics/PhysicsShapeEdgeBox.h"

#include <chipmunk/chipmunk.h>

#include "engine/physics/PhysicsHelper.h"

namespace engine {

PhysicsShapeEdgeBox* PhysicsShapeEdgeBox::create(const Size& size, const PhysicsMaterial& material,
                                                 float border, const Vec2& offset) {
  return createShape<PhysicsShapeEdgeBox>(size, material, border, offset);
}

bool PhysicsShapeEdgeBox::init(const Size& size, const PhysicsMaterial& material, float border,
                               const Vec2& offset) {
  _type = Type::EDGEBOX;
  // Half sizes put the offset at the centre of the box: size 10 by 4 with offset (1, 0) gives
  // corners (-4, -2), (6, -2), (6, 2) and (-4, 2).
  const float halfWidth = size.width / 2.0f;
  const float halfHeight = size.height / 2.0f;
  // Bottom, right, top, left: each side starts where the previous one ends.
  const Vec2 corners[4] = {Vec2(-halfWidth, -halfHeight) + offset, Vec2(halfWidth, -halfHeight) + offset,
                           Vec2(halfWidth, halfHeight) + offset, Vec2(-halfWidth, halfHeight) + offset};
  // The true asks for a closed outline, so a fourth side runs from the last corner back to the
  // first.
  if (!addSegments(corners, 4, true, border)) return false;
  finishInit(material, true);
  return true;
}

Vec2 PhysicsShapeEdgeBox::getCenter() { return physics_detail::segmentsCentroid(_cpShapes, false); }

std::vector<Vec2> PhysicsShapeEdgeBox::getPoints() const {
  return physics_detail::segmentPoints(_cpShapes, false);
}

void PhysicsShapeEdgeBox::updateScale() { scaleSegments(); }

}  // namespace engine
