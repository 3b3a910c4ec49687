#include "engine/physics/PhysicsShapeEdgeChain.h"

#include <chipmunk/chipmunk.h>

#include "engine/physics/PhysicsHelper.h"

namespace engine {

using physics_detail::toCp;

PhysicsShapeEdgeChain* PhysicsShapeEdgeChain::create(const Vec2* points, int count,
                                                     const PhysicsMaterial& material, float border) {
  return createShape<PhysicsShapeEdgeChain>(points, count, material, border);
}

bool PhysicsShapeEdgeChain::init(const Vec2* points, int count, const PhysicsMaterial& material,
                                 float border) {
  _type = Type::EDGECHAIN;
  if (points == nullptr) return false;
  for (int i = 0; i < count - 1; ++i) {
    cpShape* segment = cpSegmentShapeNew(physics_detail::sharedStaticBody(), toCp(points[i]),
                                         toCp(points[(i + 1) % count]), border);
    // The segments made so far are freed with the half-built shape.
    if (segment == nullptr) return false;
    addShape(segment);
  }
  finishInit(material, true);
  return true;
}

Vec2 PhysicsShapeEdgeChain::getCenter() { return physics_detail::segmentsCentroid(_cpShapes, true); }

std::vector<Vec2> PhysicsShapeEdgeChain::getPoints() const {
  return physics_detail::segmentPoints(_cpShapes, true);
}

void PhysicsShapeEdgeChain::updateScale() {
  for (cpShape* segment : _cpShapes)
    physics_detail::scaleSegment(segment, _newScaleX / _scaleX, _newScaleY / _scaleY);
  PhysicsShape::updateScale();
}

}  // namespace engine
