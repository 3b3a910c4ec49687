#include "engine/physics/PhysicsShapeEdgePolygon.h"

#include <chipmunk/chipmunk.h>

#include "engine/physics/PhysicsHelper.h"

namespace engine {

using physics_detail::toCp;

PhysicsShapeEdgePolygon* PhysicsShapeEdgePolygon::create(const Vec2* points, int count,
                                                         const PhysicsMaterial& material, float border) {
  return createShape<PhysicsShapeEdgePolygon>(points, count, material, border);
}

bool PhysicsShapeEdgePolygon::init(const Vec2* points, int count, const PhysicsMaterial& material,
                                   float border) {
  _type = Type::EDGEPOLYGON;
  if (points == nullptr) return false;
  for (int i = 0; i < count; ++i) {
    cpShape* segment = cpSegmentShapeNew(physics_detail::sharedStaticBody(), toCp(points[i]),
                                         toCp(points[(i + 1) % count]), border);
    // The segments made so far are freed with the half-built shape.
    if (segment == nullptr) return false;
    addShape(segment);
  }
  finishInit(material, true);
  return true;
}

Vec2 PhysicsShapeEdgePolygon::getCenter() { return physics_detail::segmentsCentroid(_cpShapes, false); }

std::vector<Vec2> PhysicsShapeEdgePolygon::getPoints() const {
  return physics_detail::segmentPoints(_cpShapes, false);
}

void PhysicsShapeEdgePolygon::updateScale() {
  for (cpShape* segment : _cpShapes)
    physics_detail::scaleSegment(segment, _newScaleX / _scaleX, _newScaleY / _scaleY);
  PhysicsShape::updateScale();
}

}  // namespace engine
