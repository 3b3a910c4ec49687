/*
 * Keeps a group of Chipmunk shapes in step with one engine shape and its share of the body's mass.
 * A concrete kind makes its library shapes, hands them to addShape and then calls finishInit,
 * which measures them through the virtual calculate methods and applies the material. Changes of
 * mass or moment are passed on to the owning body as a difference. Binding puts the library shapes
 * on the owner's library body, or on the shared static one when there is no owner.
 */
#include "engine/physics/PhysicsShape.h"

#include <chipmunk/chipmunk.h>

#include <cmath>
#include <vector>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsHelper.h"

namespace engine {

using physics_detail::sharedStaticBody;
using physics_detail::toCp;
using physics_detail::toVec2;

PhysicsShape::PhysicsShape() {
  // Made here so it exists before the first library shape needs it.
  sharedStaticBody();
}

PhysicsShape::~PhysicsShape() {
  for (cpShape* shape : _cpShapes) {
    // A shape released while still in a space must leave it first, or the
    // space would keep a freed shape.
    if (cpSpace* space = cpShapeGetSpace(shape)) cpSpaceRemoveShape(space, shape);
    cpShapeFree(shape);
  }
}

void PhysicsShape::addShape(cpShape* shape) {
  if (shape == nullptr) return;
  // Leads from a library shape back to its engine shape.
  cpShapeSetUserData(shape, this);
  // Categories and masks are left wide open because the engine's own bitmasks are not handed to
  // the library here. Group 0 means no group to Chipmunk.
  cpShapeSetFilter(shape,
                   cpShapeFilterNew(static_cast<cpGroup>(_group), CP_ALL_CATEGORIES, CP_ALL_CATEGORIES));
  _cpShapes.push_back(shape);
}

void PhysicsShape::finishInit(const PhysicsMaterial& material, bool edge) {
  if (edge) {
    _mass = PHYSICS_INFINITY;
    _moment = PHYSICS_INFINITY;
  } else {
    // The order matters: the mass needs the area, and a kind's moment may need the mass.
    _area = calculateArea();
    // Infinity is kept as it is, since multiplying FLT_MAX by an area above 1 would overflow.
    // Otherwise density 0.1 and area 200 give mass 20.
    _mass = material.density == PHYSICS_INFINITY ? PHYSICS_INFINITY : material.density * _area;
    _moment = calculateDefaultMoment();
  }
  // Edges keep an _area of 0, so the setDensity call inside leaves their infinite mass alone.
  setMaterial(material);
}

bool PhysicsShape::addSegments(const Vec2* points, int count, bool closed, float border) {
  if (points == nullptr) return false;
  // Four points give four segments when closed, the last from point 3 to (3 + 1) % 4 = 0, and
  // three when open. An open list of one point gives none and still succeeds.
  const int segments = closed ? count : count - 1;
  for (int i = 0; i < segments; ++i) {
    cpShape* segment =
        cpSegmentShapeNew(sharedStaticBody(), toCp(points[i]), toCp(points[(i + 1) % count]), border);
    if (segment == nullptr) return false;
    addShape(segment);
  }
  return true;
}

void PhysicsShape::scaleSegments() {
  // The segments already carry the old scale, so only the ratio is applied: going from 2 to 3
  // stretches them by 1.5.
  for (cpShape* segment : _cpShapes)
    physics_detail::scaleSegment(segment, _newScaleX / _scaleX, _newScaleY / _scaleY);
  // Named with its class to avoid virtual dispatch, which could lead back into an override that
  // called this method.
  PhysicsShape::updateScale();
}

void PhysicsShape::setMass(float mass) {
  if (mass < 0.0f) return;
  // The body holds a sum over its shapes, so the old share goes out before the new one comes in.
  // _mass is written last because the removal needs its old value.
  if (_body != nullptr) {
    _body->addMass(-_mass);
    _body->addMass(mass);
  }
  _mass = mass;
}

void PhysicsShape::setMoment(float moment) {
  if (moment < 0.0f) return;
  if (_body != nullptr) {
    _body->addMoment(-_moment);
    _body->addMoment(moment);
  }
  _moment = moment;
}

void PhysicsShape::setDensity(float density) {
  if (density < 0.0f) return;
  _material.density = density;
  if (density == PHYSICS_INFINITY) {
    // Without a positive area, a finite density is only recorded and the mass stays as it was.
    setMass(PHYSICS_INFINITY);
  } else if (_area > 0.0f) {
    setMass(density * _area);
  }
}

void PhysicsShape::setRestitution(float restitution) {
  _material.restitution = restitution;
  // Chipmunk by default multiplies the values of both shapes, so 0.5 against 0.5 bounces with
  // 0.25.
  for (cpShape* shape : _cpShapes) cpShapeSetElasticity(shape, restitution);
}

void PhysicsShape::setFriction(float friction) {
  _material.friction = friction;
  for (cpShape* shape : _cpShapes) cpShapeSetFriction(shape, friction);
}

void PhysicsShape::setMaterial(const PhysicsMaterial& material) {
  setDensity(material.density);
  setRestitution(material.restitution);
  setFriction(material.friction);
}

void PhysicsShape::setSensor(bool sensor) {
  if (sensor == _sensor) return;
  for (cpShape* shape : _cpShapes) cpShapeSetSensor(shape, sensor);
  _sensor = sensor;
}

void PhysicsShape::setGroup(int group) {
  if (group < 0) {
    for (cpShape* shape : _cpShapes) {
      // Equal negative numbers convert to the same nonzero library group, and Chipmunk skips pairs
      // that share one.
      cpShapeSetFilter(shape,
                       cpShapeFilterNew(static_cast<cpGroup>(group), CP_ALL_CATEGORIES, CP_ALL_CATEGORIES));
    }
  }
  _group = group;
}

bool PhysicsShape::containsPoint(const Vec2& point) const {
  for (cpShape* shape : _cpShapes) {
    // The query returns a signed distance, negative inside, so a point exactly on the outline does
    // not count.
    if (cpShapePointQuery(shape, toCp(point), nullptr) < 0.0) return true;
  }
  return false;
}

bool PhysicsShape::collidesWith(PhysicsShape* other) const {
  if (other == nullptr || _cpShapes.empty() || other->_cpShapes.empty()) return false;
  for (cpShape* mine : _cpShapes) {
    for (cpShape* theirs : other->_cpShapes) {
      if (cpShapesCollide(mine, theirs).count > 0) return true;
    }
  }
  return false;
}

void PhysicsShape::setBody(PhysicsBody* body) {
  // Null passes even without an owner, so the library shapes are still bound to the static body.
  if (body != nullptr && body == _body) return;
  if (_body != nullptr) _body->removeShape(this);
  // Written after the removal, so that a detachFromBody during it cannot clear the new owner.
  _body = body;
  bindLibraryShapes();
}

void PhysicsShape::detachFromBody() {
  _body = nullptr;
  bindLibraryShapes();
}

void PhysicsShape::bindLibraryShapes() {
  cpBody* target = _body != nullptr ? _body->getCPBody() : sharedStaticBody();
  for (cpShape* shape : _cpShapes) {
    // The library refuses to move a shape that a space still holds.
    if (cpShapeGetSpace(shape) == nullptr) cpShapeSetBody(shape, target);
  }
}

void PhysicsShape::setScale(float scaleX, float scaleY) {
  if (std::fabs(_scaleX - scaleX) <= FLT_EPSILON && std::fabs(_scaleY - scaleY) <= FLT_EPSILON) return;
  // A circle cannot become an ellipse.
  if (_type == Type::CIRCLE && scaleX != scaleY) return;
  // Old and new scale are held side by side because the updateScale overrides work with their
  // ratio.
  _newScaleX = scaleX;
  _newScaleY = scaleY;
  // Must come before the measuring below, which reads the resized library geometry.
  updateScale();
  _area = calculateArea();
  _mass = _material.density * _area;
  _moment = calculateDefaultMoment();
}

// Ends the scaling step; an override resizes its geometry first, as the ratio becomes 1 after
// this.
void PhysicsShape::updateScale() {
  _scaleX = _newScaleX;
  _scaleY = _newScaleY;
}

void PhysicsShape::recenterPoints(Vec2* points, int count, const Vec2& center) {
  const Vec2 centroid = physics_detail::polygonCentroid(points, count);
  for (int i = 0; i < count; ++i) {
    // A square from (0, 0) to (2, 2) has its centroid at (1, 1); with center (5, 0) its first
    // corner moves to (4, -1).
    points[i] -= centroid;
    if (center != Vec2()) points[i] += center;
  }
}

Vec2 PhysicsShape::getPolygonCenter(const Vec2* points, int count) {
  return physics_detail::polygonCentroid(points, count);
}

}  // namespace engine
