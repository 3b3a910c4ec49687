/*
 * Implements a solid box on top of a single Chipmunk polygon. After init the polygon is the only
 * record of the geometry: area, moment, centre and size are read back from it, so they follow
 * scaling without fields of their own. These methods use the first library shape and therefore
 * need a successful init.
 */
#include "engine/physics/PhysicsShapeBox.h"

#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <vector>

#include "engine/physics/PhysicsHelper.h"

namespace engine {

using physics_detail::toCp;

PhysicsShapeBox* PhysicsShapeBox::create(const Size& size, const PhysicsMaterial& material,
                                         const Vec2& offset, float radius) {
  return createShape<PhysicsShapeBox>(size, material, offset, radius);
}

bool PhysicsShapeBox::init(const Size& size, const PhysicsMaterial& material, const Vec2& offset,
                           float radius) {
  _type = Type::BOX;
  const float halfWidth = size.width / 2.0f;
  const float halfHeight = size.height / 2.0f;
  // Size 4 by 2 with offset (1, 0) gives corners from (-1, -1) to (3, 1). The offset is built into
  // the corners, so the transform can stay the identity.
  const cpVect corners[4] = {
      toCp(Vec2(-halfWidth, -halfHeight) + offset), toCp(Vec2(-halfWidth, halfHeight) + offset),
      toCp(Vec2(halfWidth, halfHeight) + offset), toCp(Vec2(halfWidth, -halfHeight) + offset)};
  cpShape* shape = cpPolyShapeNew(physics_detail::sharedStaticBody(), 4, corners, cpTransformIdentity,
                                  static_cast<cpFloat>(radius));
  if (shape == nullptr) return false;
  addShape(shape);
  // Only after addShape, because the area and moment are computed from _cpShapes.front().
  finishInit(material, false);
  return true;
}

float PhysicsShapeBox::calculateArea() { return physics_detail::polygonArea(_cpShapes.front()); }

float PhysicsShapeBox::calculateDefaultMoment() {
  // Uses the current _mass, so that must be up to date before the call.
  return physics_detail::polygonMoment(_mass, _cpShapes.front());
}

Vec2 PhysicsShapeBox::getCenter() {
  const std::vector<Vec2> vertices = physics_detail::polygonVertices(_cpShapes.front());
  return physics_detail::polygonCentroid(vertices.data(), static_cast<int>(vertices.size()));
}

Size PhysicsShapeBox::getSize() const {
  // The library keeps the corners in its own (counter-clockwise) order, so
  // the extents are read rather than particular edges.
  const std::vector<Vec2> vertices = physics_detail::polygonVertices(_cpShapes.front());
  // Starting from a real corner keeps the origin out of the extents when the box lies away from
  // it.
  Vec2 low = vertices.front();
  Vec2 high = vertices.front();
  for (const Vec2& vertex : vertices) {
    low = Vec2(std::min(low.x, vertex.x), std::min(low.y, vertex.y));
    high = Vec2(std::max(high.x, vertex.x), std::max(high.y, vertex.y));
  }
  return Size(high.x - low.x, high.y - low.y);
}

void PhysicsShapeBox::updateScale() {
  // Width and height scale independently here, unlike a circle's. The base call follows because it
  // overwrites the old scale used in the ratio.
  physics_detail::scalePolygon(_cpShapes.front(), _newScaleX / _scaleX, _newScaleY / _scaleY);
  PhysicsShape::updateScale();
}

}  // namespace engine
