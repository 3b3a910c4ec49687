/*
 * Wraps a single library segment as an edge shape; its end points are read from that segment on
 * each call and not kept here.
 */
#include "engine/physics/PhysicsShapeEdgeSegment.h"

#include <chipmunk/chipmunk.h>

#include "engine/physics/PhysicsHelper.h"

namespace engine {

using physics_detail::toCp;
using physics_detail::toVec2;

PhysicsShapeEdgeSegment* PhysicsShapeEdgeSegment::create(const Vec2& a, const Vec2& b,
                                                         const PhysicsMaterial& material, float border) {
  return createShape<PhysicsShapeEdgeSegment>(a, b, material, border);
}

bool PhysicsShapeEdgeSegment::init(const Vec2& a, const Vec2& b, const PhysicsMaterial& material,
                                   float border) {
  _type = Type::EDGESEGMENT;
  // The segment starts out on the shared static body, as init is given no body to attach it to.
  // The library takes border as a radius, so the line is twice border thick.
  cpShape* shape = cpSegmentShapeNew(physics_detail::sharedStaticBody(), toCp(a), toCp(b), border);
  if (shape == nullptr) return false;
  addShape(shape);
  finishInit(material, true);
  return true;
}

// The midpoint: ends (0, 0) and (10, 4) give (5, 2).
Vec2 PhysicsShapeEdgeSegment::getCenter() { return (getPointA() + getPointB()) / 2.0f; }

// Needs a successful init, because front() on an empty list is undefined.
Vec2 PhysicsShapeEdgeSegment::getPointA() const { return toVec2(cpSegmentShapeGetA(_cpShapes.front())); }

Vec2 PhysicsShapeEdgeSegment::getPointB() const { return toVec2(cpSegmentShapeGetB(_cpShapes.front())); }

void PhysicsShapeEdgeSegment::updateScale() { scaleSegments(); }

}  // namespace engine
