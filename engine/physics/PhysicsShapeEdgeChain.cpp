/*
 * Builds an open line of segments through the caller's points, leaving creation, scaling and
 * reading back to the shared segment helpers.
 */
#include "engine/physics/PhysicsShapeEdgeChain.h"

#include <chipmunk/chipmunk.h>

#include "engine/physics/PhysicsHelper.h"

namespace engine {

PhysicsShapeEdgeChain* PhysicsShapeEdgeChain::create(const Vec2* points, int count,
                                                     const PhysicsMaterial& material, float border) {
  return createShape<PhysicsShapeEdgeChain>(points, count, material, border);
}

bool PhysicsShapeEdgeChain::init(const Vec2* points, int count, const PhysicsMaterial& material,
                                 float border) {
  _type = Type::EDGECHAIN;
  // The false keeps the last point unjoined to the first: 4 points make 3 segments, and
  // getPointsCount adds one to arrive at 4 again.
  if (!addSegments(points, count, false, border)) return false;
  finishInit(material, true);
  return true;
}

Vec2 PhysicsShapeEdgeChain::getCenter() { return physics_detail::segmentsCentroid(_cpShapes, true); }

// The true appends the end of the last segment, a point at which no segment starts.
std::vector<Vec2> PhysicsShapeEdgeChain::getPoints() const {
  return physics_detail::segmentPoints(_cpShapes, true);
}

void PhysicsShapeEdgeChain::updateScale() { scaleSegments(); }

}  // namespace engine
