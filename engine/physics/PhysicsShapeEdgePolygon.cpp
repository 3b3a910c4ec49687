/*
 * Builds a closed, hollow outline through the caller's points, leaving creation, scaling and
 * reading back to the shared segment helpers.
 */
#include "engine/physics/PhysicsShapeEdgePolygon.h"

#include <chipmunk/chipmunk.h>

#include "engine/physics/PhysicsHelper.h"

namespace engine {

PhysicsShapeEdgePolygon* PhysicsShapeEdgePolygon::create(const Vec2* points, int count,
                                                         const PhysicsMaterial& material, float border) {
  return createShape<PhysicsShapeEdgePolygon>(points, count, material, border);
}

bool PhysicsShapeEdgePolygon::init(const Vec2* points, int count, const PhysicsMaterial& material,
                                   float border) {
  _type = Type::EDGEPOLYGON;
  // The true adds the closing segment: 4 points make 4 segments, which is why getPointsCount needs
  // no correction.
  if (!addSegments(points, count, true, border)) return false;
  finishInit(material, true);
  return true;
}

Vec2 PhysicsShapeEdgePolygon::getCenter() { return physics_detail::segmentsCentroid(_cpShapes, false); }

// The false leaves out the end of the last segment, since that is the first point again.
std::vector<Vec2> PhysicsShapeEdgePolygon::getPoints() const {
  return physics_detail::segmentPoints(_cpShapes, false);
}

void PhysicsShapeEdgePolygon::updateScale() { scaleSegments(); }

}  // namespace engine
