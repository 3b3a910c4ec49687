// The body's forces and velocities, its position and rotation with their
// offsets, scaling, and the passes that keep it and its node in step.
#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <numbers>

#include "engine/2d/Node.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsHelper.h"
#include "engine/physics/PhysicsShape.h"

namespace engine {

using physics_detail::toCp;
using physics_detail::toVec2;

void PhysicsBody::update(float delta) {
  // A sleeping body is skipped because setting its velocity would wake it.
  if (!_isDamping || !_dynamic || isResting()) return;
  // The clamp stops strong damping from reversing the motion. With a delta of 0.1, damping 0.5
  // keeps 0.95 of the velocity, while damping 20 would give -1 and is held at 0.
  const cpFloat linear = std::clamp(1.0f - delta * _linearDamping, 0.0f, 1.0f);
  const cpFloat angular = std::clamp(1.0f - delta * _angularDamping, 0.0f, 1.0f);
  cpBodySetVelocity(_cpBody, cpvmult(cpBodyGetVelocity(_cpBody), linear));
  cpBodySetAngularVelocity(_cpBody, cpBodyGetAngularVelocity(_cpBody) * angular);
}

// Force and offset are both in the body's own space: on a body turned 90 degrees
// counter-clockwise, a force of (1, 0) pushes along world (0, 1).
void PhysicsBody::applyForce(const Vec2& force, const Vec2& offset) {
  if (!_dynamic || _mass == PHYSICS_INFINITY) return;
  cpBodyApplyForceAtLocalPoint(_cpBody, toCp(force), toCp(offset));
}

// Clears the force only; a torque that was set remains.
void PhysicsBody::resetForces() { cpBodySetForce(_cpBody, cpvzero); }

// Acts on the velocity at once instead of waiting for the next step, with both arguments in the
// body's own space.
void PhysicsBody::applyImpulse(const Vec2& impulse, const Vec2& offset) {
  cpBodyApplyImpulseAtLocalPoint(_cpBody, toCp(impulse), toCp(offset));
}

void PhysicsBody::applyTorque(float torque) { cpBodySetTorque(_cpBody, torque); }

void PhysicsBody::setVelocity(const Vec2& velocity) {
  if (cpBodyGetType(_cpBody) == CP_BODY_TYPE_STATIC) return;
  cpBodySetVelocity(_cpBody, toCp(velocity));
}

Vec2 PhysicsBody::getVelocity() { return toVec2(cpBodyGetVelocity(_cpBody)); }

void PhysicsBody::setAngularVelocity(float velocity) {
  if (cpBodyGetType(_cpBody) == CP_BODY_TYPE_STATIC) return;
  cpBodySetAngularVelocity(_cpBody, velocity);
}

Vec2 PhysicsBody::getVelocityAtLocalPoint(const Vec2& point) {
  return toVec2(cpBodyGetVelocityAtLocalPoint(_cpBody, toCp(point)));
}

Vec2 PhysicsBody::getVelocityAtWorldPoint(const Vec2& point) {
  return toVec2(cpBodyGetVelocityAtWorldPoint(_cpBody, toCp(point)));
}

// In radians per second, counter-clockwise, unlike the degrees of getRotation.
float PhysicsBody::getAngularVelocity() { return static_cast<float>(cpBodyGetAngularVelocity(_cpBody)); }

bool PhysicsBody::isResting() const { return cpBodyIsSleeping(_cpBody) != 0; }

void PhysicsBody::setResting(bool rest) const {
  if (rest && !isResting()) {
    // The library can put only a dynamic body to sleep, only in a space, and
    // only when that space lets bodies sleep; anything else would abort.
    cpSpace* space = cpBodyGetSpace(_cpBody);
    if (space == nullptr || cpBodyGetType(_cpBody) != CP_BODY_TYPE_DYNAMIC || cpSpaceIsLocked(space) ||
        cpSpaceGetSleepTimeThreshold(space) == INFINITY) {
      return;
    }
    cpBodySleep(_cpBody);
  } else if (!rest && isResting()) {
    cpBodyActivate(_cpBody);
  }
}

// Local space is that of the library body, whose origin lies at getPosition plus the position
// offset.
Vec2 PhysicsBody::worldToLocal(const Vec2& point) const {
  return toVec2(cpBodyWorldToLocal(_cpBody, toCp(point)));
}

Vec2 PhysicsBody::localToWorld(const Vec2& point) const {
  return toVec2(cpBodyLocalToWorld(_cpBody, toCp(point)));
}

// ---- Position and rotation ----

void PhysicsBody::setPosition(float x, float y) {
  cpBodySetPosition(_cpBody, cpv(x + _positionOffset.x, y + _positionOffset.y));
}

Vec2 PhysicsBody::getPosition() const {
  const cpVect position = cpBodyGetPosition(_cpBody);
  return Vec2(static_cast<float>(position.x - _positionOffset.x),
              static_cast<float>(position.y - _positionOffset.y));
}

void PhysicsBody::setPositionOffset(const Vec2& offset) {
  if (offset == _positionOffset) return;
  // Read with the old offset, so that getPosition gives the same answer afterwards and only the
  // library body moves. At x 10, a change of offset from 0 to 3 puts the library body at 13.
  const Vec2 position = getPosition();
  _positionOffset = offset;
  setPosition(position.x, position.y);
}

void PhysicsBody::setRotation(float rotation) {
  _recordedRotation = rotation;
  // Negated because the two sides turn in opposite directions: 90 degrees with no offset becomes
  // minus half pi.
  _recordedAngle = -(static_cast<double>(rotation) + _rotationOffset) * std::numbers::pi / 180.0;
  cpBodySetAngle(_cpBody, _recordedAngle);
}

float PhysicsBody::getRotation() {
  const double angle = cpBodyGetAngle(_cpBody);
  // While the library angle is unchanged, the degrees last set are returned exactly. Converting
  // back each time could round them, and beforeSimulation would then see a rotation that nobody
  // made.
  if (angle != _recordedAngle) {
    _recordedAngle = angle;
    _recordedRotation = static_cast<float>(-angle * 180.0 / std::numbers::pi - _rotationOffset);
  }
  return _recordedRotation;
}

void PhysicsBody::setRotationOffset(float rotation) {
  // Changes of half a degree or less are ignored.
  if (std::abs(_rotationOffset - rotation) <= 0.5f) return;
  // Must be read before the offset changes, as getRotation subtracts it.
  const float kept = getRotation();
  _rotationOffset = rotation;
  setRotation(kept);
}

void PhysicsBody::setScale(float scaleX, float scaleY) {
  for (PhysicsShape* shape : _shapes) {
    _area -= shape->getArea();
    // Each shape's share is taken out at the old size and put back at the new one. For a single
    // shape growing from mass 5 to 20, the total drops to the placeholder 1 and then becomes 20.
    if (!_massSetByUser) addMass(-shape->getMass());
    if (!_momentSetByUser) addMoment(-shape->getMoment());
    shape->setScale(scaleX, scaleY);
    _area += shape->getArea();
    if (!_massSetByUser) addMass(shape->getMass());
    if (!_momentSetByUser) addMoment(shape->getMoment());
  }
}

// ---- Keeping body and node in step ----

void PhysicsBody::beforeSimulation(const Mat4& parentToWorld, const Mat4& nodeToWorld, float scaleX,
                                   float scaleY, float rotation) {
  if (scaleX != _recordScaleX || scaleY != _recordScaleY) {
    _recordScaleX = scaleX;
    _recordScaleY = scaleY;
    setScale(scaleX, scaleY);
  }
  if (rotation != _recordedRotation) setRotation(rotation);

  Vec3 centre;
  nodeToWorld.transformVector(_ownerCenterOffset.x, _ownerCenterOffset.y, _ownerCenterOffset.z, 1.0f,
                              &centre);
  setPosition(centre.x, centre.y);
  // Remembered so that afterSimulation can tell whether the step moved the body.
  _recordPos = Vec2(centre.x, centre.y);

  if (_owner->getAnchorPoint() == Vec2(0.5f, 0.5f)) return;
  // A node not anchored in its middle keeps the distance from its position to
  // its centre, measured in its parent's space, to be restored after the step.
  Vec3 inParent;
  parentToWorld.getInversed().transformVector(centre.x, centre.y, 0.0f, 1.0f, &inParent);
  const Vec2& position = _owner->getPosition();
  _offset = Vec2(inParent.x - position.x, inParent.y - position.y);
}

void PhysicsBody::afterSimulation(const Mat4& parentToWorld, float parentRotation) {
  const Vec2 position = getPosition();
  // An unmoved body leaves the node's position alone, sparing it the rounding of a trip through
  // the inverse matrix.
  if (position != _recordPos) {
    Vec3 inParent;
    parentToWorld.getInversed().transformVector(position.x, position.y, 0.0f, 1.0f, &inParent);
    // A node at (200, 100) whose centre is at (250, 120) has an offset of (50, 20); if the step
    // moves the centre to (260, 120), the node goes to (210, 100).
    _owner->setPosition(inParent.x - _offset.x, inParent.y - _offset.y);
  }
  // The body's rotation includes the parents' share, which the node must not count twice: 50
  // degrees under a parent at 20 gives the node 30.
  _owner->setRotation(getRotation() - parentRotation);
}

}  // namespace engine
