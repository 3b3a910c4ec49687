/*
 * Implements a solid circle on one Chipmunk circle shape, which holds the radius and offset. The
 * static calculators work from plain numbers, and the virtual ones feed them the values read from
 * the library shape, so results follow scaling.
 */
#include "engine/physics/PhysicsShapeCircle.h"

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_unsafe.h>

#include <cmath>

#include "engine/physics/PhysicsHelper.h"

namespace engine {

using physics_detail::toCp;
using physics_detail::toVec2;

PhysicsShapeCircle* PhysicsShapeCircle::create(float radius, const PhysicsMaterial& material,
                                               const Vec2& offset) {
  return createShape<PhysicsShapeCircle>(radius, material, offset);
}

bool PhysicsShapeCircle::init(float radius, const PhysicsMaterial& material, const Vec2& offset) {
  _type = Type::CIRCLE;
  cpShape* shape = cpCircleShapeNew(physics_detail::sharedStaticBody(), radius, toCp(offset));
  if (shape == nullptr) return false;
  addShape(shape);
  finishInit(material, false);
  return true;
}

float PhysicsShapeCircle::calculateArea(float radius) {
  // The inner radius 0 makes it a full disc; radius 2 gives about 12.57.
  return static_cast<float>(cpAreaForCircle(0, radius));
}

float PhysicsShapeCircle::calculateMoment(float mass, float radius, const Vec2& offset) {
  // Keeps the infinity marker exact instead of letting the formula overflow.
  if (mass == PHYSICS_INFINITY) return PHYSICS_INFINITY;
  // Mass 2, radius 3 and offset (1, 0) give 2 * (9 / 2 + 1) = 11.
  return static_cast<float>(cpMomentForCircle(mass, 0, radius, toCp(offset)));
}

float PhysicsShapeCircle::calculateArea() { return calculateArea(getRadius()); }

float PhysicsShapeCircle::calculateDefaultMoment() {
  return calculateMoment(_mass, getRadius(), getOffset());
}

Vec2 PhysicsShapeCircle::getOffset() { return toVec2(cpCircleShapeGetOffset(_cpShapes.front())); }

float PhysicsShapeCircle::getRadius() const {
  return static_cast<float>(cpCircleShapeGetRadius(_cpShapes.front()));
}

void PhysicsShapeCircle::updateScale() {
  // The x ratio is enough, since setScale turns away unequal scales for circles. The absolute
  // value keeps the radius from going negative when mirrored.
  const cpFloat factor = std::fabs(_newScaleX / _scaleX);
  cpShape* shape = _cpShapes.front();
  cpCircleShapeSetRadius(shape, cpCircleShapeGetRadius(shape) * factor);
  cpCircleShapeSetOffset(shape, cpvmult(cpCircleShapeGetOffset(shape), factor));
  PhysicsShape::updateScale();
}

}  // namespace engine
