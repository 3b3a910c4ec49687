/*
 * Builds bodies around a Chipmunk body, moves them in and out of the scene's physics world and
 * keeps their mass totals. The factories go through make, which stores mass and moment before init
 * creates the library body and hooks in integrateVelocity. Node callbacks join or leave the world,
 * while addShape and removeShape feed addMass and addMoment. The stored totals are the master
 * copy: they reach the library only while the body is dynamic, and setDynamic writes them again
 * when it becomes so.
 */
#include "engine/physics/PhysicsBody.h"

#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <new>

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/physics/PhysicsHelper.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsShapeBox.h"
#include "engine/physics/PhysicsShapeCircle.h"
#include "engine/physics/PhysicsShapeEdgeBox.h"
#include "engine/physics/PhysicsShapeEdgeChain.h"
#include "engine/physics/PhysicsShapeEdgePolygon.h"
#include "engine/physics/PhysicsShapeEdgeSegment.h"
#include "engine/physics/PhysicsShapePolygon.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

const std::string PhysicsBody::COMPONENT_NAME = "PhysicsBody";

namespace {

// Runs the library's own integration without gravity, then the body's: its
// gravity switch and its two velocity limits.
void integrateVelocity(cpBody* library, cpVect gravity, cpFloat damping, cpFloat dt) {
  cpBodyUpdateVelocity(library, cpvzero, damping, dt);
  // A kinematic body moves only by the velocity it is given, so the gravity switch and the limits
  // below do not apply to it.
  if (cpBodyGetType(library) == CP_BODY_TYPE_KINEMATIC) return;
  // Relies on init having stored the PhysicsBody as the library body's user data.
  auto* body = static_cast<PhysicsBody*>(cpBodyGetUserData(library));
  const cpFloat inverseMass = 1.0 / cpBodyGetMass(library);
  const cpFloat inverseMoment = 1.0 / cpBodyGetMoment(library);
  const cpVect force = cpBodyGetForce(library);
  cpVect velocity = cpBodyGetVelocity(library);
  // Gravity is already an acceleration and goes in as it is, while a force must be divided by the
  // mass.
  const cpVect push =
      body->isGravityEnabled() ? cpvadd(gravity, cpvmult(force, inverseMass)) : cpvmult(force, inverseMass);
  velocity = cpvadd(cpvmult(velocity, damping), cpvmult(push, dt));

  const cpFloat limit = body->getVelocityLimit();
  const cpFloat lengthSquared = cpvlengthsq(velocity);
  // Scaling the whole vector keeps its direction. With a limit of 10, a velocity of (30, 40) has
  // length 50 and becomes about (6, 8).
  if (lengthSquared > limit * limit) {
    velocity = cpvmult(velocity, 1.0 / (cpfsqrt(lengthSquared) + 1.1754944e-38) * limit);
  }
  const cpFloat angularLimit = body->getAngularVelocityLimit();
  cpFloat angular =
      cpBodyGetAngularVelocity(library) * damping + cpBodyGetTorque(library) * inverseMoment * dt;
  // The limit holds for both directions of spin and must not be negative, since std::clamp needs
  // its low bound no higher than its high one.
  angular = std::clamp(angular, -angularLimit, angularLimit);

  cpBodySetVelocity(library, velocity);
  cpBodySetAngularVelocity(library, angular);
  // Forces and torque last for one step, so a lasting push has to be applied again before each
  // step.
  cpBodySetForce(library, cpvzero);
  cpBodySetTorque(library, 0.0);
}

}  // namespace

PhysicsBody::PhysicsBody() {
  _name = COMPONENT_NAME;
  // The damping update belongs to the world's stepping, which runs it after
  // each library step; running it again with the node's frame would damp
  // twice as hard.
  _receivesFrameUpdates = false;
}

PhysicsBody::~PhysicsBody() {
  // Joints die with either of their bodies. The other body drops its pointer first, as the lists
  // do not retain, and the loop runs over a copy so that changes to _joints cannot upset it.
  for (PhysicsJoint* joint : std::vector<PhysicsJoint*>(_joints)) {
    PhysicsBody* other = joint->getBodyA() == this ? joint->getBodyB() : joint->getBodyA();
    if (other != nullptr && other != this) other->removeJoint(joint);
    delete joint;
  }
  // A shape kept alive elsewhere must not point at a freed library body.
  for (PhysicsShape* shape : _shapes) {
    shape->detachFromBody();
    shape->release();
  }
  // The library body is null when init failed and make deletes the half-built object.
  if (_cpBody != nullptr) cpBodyFree(_cpBody);
}

bool PhysicsBody::init() {
  _cpBody = cpBodyNew(_mass, _moment);
  if (_cpBody == nullptr) return false;
  cpBodySetMass(_cpBody, _mass);
  // The velocity callback receives only the library body and finds its way back through this
  // pointer.
  cpBodySetUserData(_cpBody, this);
  cpBodySetVelocityUpdateFunc(_cpBody, integrateVelocity);
  return true;
}

// The two flags mark a value as a placeholder that the first added shape replaces. After create()
// a shape of mass 5 gives a total of 5; after create(2) it gives 7.
PhysicsBody* PhysicsBody::make(float mass, bool massDefault, float moment, bool momentDefault) {
  auto* body = new (std::nothrow) PhysicsBody();
  if (body == nullptr) return nullptr;
  body->_mass = mass;
  body->_massDefault = massDefault;
  body->_moment = moment;
  body->_momentDefault = momentDefault;
  if (!body->init()) {
    delete body;
    return nullptr;
  }
  body->autorelease();
  return body;
}

PhysicsBody* PhysicsBody::create() { return make(1.0f, true, 200.0f, true); }

PhysicsBody* PhysicsBody::create(float mass) { return make(mass, false, 200.0f, true); }

PhysicsBody* PhysicsBody::create(float mass, float moment) { return make(mass, false, moment, false); }

// A null shape still yields a body, just an empty one. For an edge the shape is added first,
// because addMass writes to the library while _dynamic is true and Chipmunk accepts a mass only
// for a dynamic body.
PhysicsBody* PhysicsBody::createWithShape(PhysicsShape* shape, bool edge) {
  PhysicsBody* body = create();
  if (body == nullptr) return nullptr;
  if (shape != nullptr) body->addShape(shape);
  if (edge) {
    body->_dynamic = false;
    cpBodySetType(body->_cpBody, CP_BODY_TYPE_KINEMATIC);
  }
  return body;
}

PhysicsBody* PhysicsBody::createCircle(float radius, const PhysicsMaterial& material, const Vec2& offset) {
  return createWithShape(PhysicsShapeCircle::create(radius, material, offset), false);
}

PhysicsBody* PhysicsBody::createBox(const Size& size, const PhysicsMaterial& material, const Vec2& offset) {
  return createWithShape(PhysicsShapeBox::create(size, material, offset), false);
}

PhysicsBody* PhysicsBody::createPolygon(const Vec2* points, int count, const PhysicsMaterial& material,
                                        const Vec2& offset) {
  return createWithShape(PhysicsShapePolygon::create(points, count, material, offset), false);
}

PhysicsBody* PhysicsBody::createEdgeSegment(const Vec2& a, const Vec2& b, const PhysicsMaterial& material,
                                            float border) {
  return createWithShape(PhysicsShapeEdgeSegment::create(a, b, material, border), true);
}

PhysicsBody* PhysicsBody::createEdgeBox(const Size& size, const PhysicsMaterial& material, float border,
                                        const Vec2& offset) {
  return createWithShape(PhysicsShapeEdgeBox::create(size, material, border, offset), true);
}

PhysicsBody* PhysicsBody::createEdgePolygon(const Vec2* points, int count, const PhysicsMaterial& material,
                                            float border) {
  return createWithShape(PhysicsShapeEdgePolygon::create(points, count, material, border), true);
}

PhysicsBody* PhysicsBody::createEdgeChain(const Vec2* points, int count, const PhysicsMaterial& material,
                                          float border) {
  return createWithShape(PhysicsShapeEdgeChain::create(points, count, material, border), true);
}

// ---- Life cycle ----

void PhysicsBody::setEnabled(bool enabled) {
  // A repeated call must not add or remove the body twice.
  if (enabled == _enabled) return;
  _enabled = enabled;
  // Outside a world only the flag is recorded.
  if (_world == nullptr) return;
  if (enabled) {
    _world->addBodyOrDelay(this);
  } else {
    _world->removeBodyOrDelay(this);
  }
}

// Does nothing unless the node is in a scene that has a physics world. A body attached earlier
// than that joins later, through onEnter.
void PhysicsBody::addToSceneWorld() {
  Scene* scene = _owner != nullptr ? _owner->getScene() : nullptr;
  PhysicsWorld* world = scene != nullptr ? scene->getPhysicsWorld() : nullptr;
  if (world != nullptr) world->addBody(this);
}

void PhysicsBody::onAdd() {
  _owner->setPhysicsBody(this);
  const Size& size = _owner->getContentSize();
  // The node's centre in its own space, (50, 20) for a size of 100 by 40. beforeSimulation turns
  // it into the body's world position.
  _ownerCenterOffset = Vec3(size.width / 2.0f, size.height / 2.0f, 0.0f);
  setRotationOffset(_owner->getRotation());
  addToSceneWorld();
}

void PhysicsBody::onEnter() { addToSceneWorld(); }

void PhysicsBody::onExit() { removeFromWorld(); }

void PhysicsBody::onRemove() {
  removeFromWorld();
  // The node may already point to another body, and that link must stay.
  if (_owner != nullptr && _owner->getPhysicsBody() == this) _owner->setPhysicsBody(nullptr);
}

void PhysicsBody::removeFromWorld() {
  // The world the body belongs to is the one of its node's scene whenever
  // the node is in one; asking the body itself also covers a node that has
  // already left its parent.
  if (_world != nullptr) _world->removeBody(this);
}

// Only unlinks the joint and does not delete it; a joint not in the list is ignored.
void PhysicsBody::removeJoint(PhysicsJoint* joint) {
  const auto found = std::find(_joints.begin(), _joints.end(), joint);
  if (found != _joints.end()) _joints.erase(found);
}

// ---- Shapes ----

PhysicsShape* PhysicsBody::addShape(PhysicsShape* shape, bool addMassAndMoment) {
  if (shape == nullptr) return nullptr;
  // Adding a shape twice would count its mass and retain it twice.
  if (std::find(_shapes.begin(), _shapes.end(), shape) != _shapes.end()) return shape;
  // The body may hold the shape's last reference through its old body.
  shape->retain();
  shape->setBody(this);
  if (addMassAndMoment) {
    // The area goes first because addMass works out the density from it: area 50 and mass 10 on a
    // fresh body give 0.2.
    _area += shape->getArea();
    addMass(shape->getMass());
    addMoment(shape->getMoment());
  }
  // The world gets the shape here only when the library body is already in a space.
  if (_world != nullptr && cpBodyGetSpace(_cpBody) != nullptr) _world->addShape(shape);
  _shapes.push_back(shape);
  return shape;
}

void PhysicsBody::removeShape(PhysicsShape* shape, bool reduceMassAndMoment) {
  const auto found = std::find(_shapes.begin(), _shapes.end(), shape);
  if (found == _shapes.end()) return;
  if (reduceMassAndMoment) {
    // Same order as in addShape, so that the density uses the reduced area.
    _area -= shape->getArea();
    addMass(-shape->getMass());
    addMoment(-shape->getMoment());
  }
  if (_world != nullptr) _world->removeShape(shape);
  shape->detachFromBody();
  _shapes.erase(std::find(_shapes.begin(), _shapes.end(), shape));
  // Gives back the reference taken in addShape. It comes last because it may free the shape.
  shape->release();
}

// Removes only the first shape with the tag, in the order they were added.
void PhysicsBody::removeShape(int tag, bool reduceMassAndMoment) {
  if (PhysicsShape* shape = getShape(tag)) removeShape(shape, reduceMassAndMoment);
}

void PhysicsBody::removeAllShapes(bool reduceMassAndMoment) {
  // Iterates over a copy, since removeShape erases from _shapes.
  for (PhysicsShape* shape : std::vector<PhysicsShape*>(_shapes)) removeShape(shape, reduceMassAndMoment);
}

PhysicsShape* PhysicsBody::getShape(int tag) const {
  for (PhysicsShape* shape : _shapes) {
    if (shape->getTag() == tag) return shape;
  }
  return nullptr;
}

// ---- Masks and group ----

void PhysicsBody::setCategoryBitmask(int bitmask) {
  // A shape added afterwards keeps its own mask; the body stores none to hand on.
  for (PhysicsShape* shape : _shapes) shape->setCategoryBitmask(bitmask);
}

void PhysicsBody::setContactTestBitmask(int bitmask) {
  for (PhysicsShape* shape : _shapes) shape->setContactTestBitmask(bitmask);
}

void PhysicsBody::setCollisionBitmask(int bitmask) {
  for (PhysicsShape* shape : _shapes) shape->setCollisionBitmask(bitmask);
}

void PhysicsBody::setGroup(int group) {
  for (PhysicsShape* shape : _shapes) shape->setGroup(group);
}

int PhysicsBody::getCategoryBitmask() const {
  // Speaks for the first shape only, even if the others differ. Without shapes the answer is -1,
  // which has all bits set.
  return _shapes.empty() ? -1 : _shapes.front()->getCategoryBitmask();
}

int PhysicsBody::getContactTestBitmask() const {
  return _shapes.empty() ? 0 : _shapes.front()->getContactTestBitmask();
}

int PhysicsBody::getCollisionBitmask() const {
  return _shapes.empty() ? -1 : _shapes.front()->getCollisionBitmask();
}

int PhysicsBody::getGroup() const { return _shapes.empty() ? 0 : _shapes.front()->getGroup(); }

// ---- Mass and moment ----

void PhysicsBody::setMass(float mass) {
  // Zero and negative masses are ignored and the old mass stays.
  if (mass <= 0.0f) return;
  _mass = mass;
  _massDefault = false;
  // From now on setScale leaves the mass alone when the shapes change size.
  _massSetByUser = true;
  if (mass == PHYSICS_INFINITY) {
    _density = PHYSICS_INFINITY;
  } else {
    // A body without area gets density 0 instead of a division by zero.
    _density = _area > 0.0f ? _mass / _area : 0.0f;
  }
  // For a kinematic body the value is only stored; setDynamic hands it over later.
  if (_dynamic) cpBodySetMass(_cpBody, _mass);
}

void PhysicsBody::addMass(float mass) {
  if (mass == PHYSICS_INFINITY) {
    _mass = PHYSICS_INFINITY;
    _massDefault = false;
    _density = PHYSICS_INFINITY;
  } else if (mass == -PHYSICS_INFINITY) {
    // Taking an infinite mass away leaves no meaningful remainder, so the total stays as it was.
    return;
  } else {
    if (_massDefault) {
      _mass = 0.0f;
      _massDefault = false;
    }
    // A total that would fall to zero or below returns to the placeholder. A default body given
    // mass 5 holds 5; taking 5 away leaves 0, so it goes back to 1 and the next shape's mass
    // replaces that.
    if (_mass + mass > 0.0f) {
      _mass += mass;
    } else {
      _mass = 1.0f;
      _massDefault = true;
    }
    _density = _area > 0.0f ? _mass / _area : 0.0f;
  }
  if (_dynamic) cpBodySetMass(_cpBody, _mass);
}

void PhysicsBody::setMoment(float moment) {
  _moment = moment;
  _momentDefault = false;
  _momentSetByUser = true;
  // With rotation off the library must keep its infinite moment, so the new value waits in _moment
  // until rotation is enabled.
  if (_rotationEnabled && _dynamic) cpBodySetMoment(_cpBody, _moment);
}

void PhysicsBody::addMoment(float moment) {
  if (moment == PHYSICS_INFINITY) {
    _moment = PHYSICS_INFINITY;
    _momentDefault = false;
  } else if (moment == -PHYSICS_INFINITY) {
    // An infinite moment cannot be subtracted, so a body that has one keeps it when the shape
    // goes.
    return;
  } else if (_moment != PHYSICS_INFINITY) {
    if (_momentDefault) {
      _moment = 0.0f;
      _momentDefault = false;
    }
    // Falls back to the placeholder as addMass does, here with 200.
    if (_moment + moment > 0.0f) {
      _moment += moment;
    } else {
      _moment = 200.0f;
      _momentDefault = true;
    }
  }
  if (_rotationEnabled && _dynamic) cpBodySetMoment(_cpBody, _moment);
}

void PhysicsBody::setDynamic(bool dynamic) {
  if (dynamic == _dynamic) return;
  _dynamic = dynamic;
  if (dynamic) {
    // The type must change first: Chipmunk refuses a mass on a body that is not dynamic, and the
    // switch discards the mass and moment it held.
    cpBodySetType(_cpBody, CP_BODY_TYPE_DYNAMIC);
    cpBodySetMass(_cpBody, _mass);
    // A body whose rotation is off keeps its infinite moment.
    cpBodySetMoment(_cpBody, _rotationEnabled ? _moment : PHYSICS_INFINITY);
  } else {
    cpBodySetType(_cpBody, CP_BODY_TYPE_KINEMATIC);
  }
}

void PhysicsBody::setRotationEnable(bool enable) {
  if (enable == _rotationEnabled) return;
  _rotationEnabled = enable;
  // An infinite moment keeps torques and collisions from turning the body. _moment itself is
  // untouched and returns when rotation is enabled again.
  if (_dynamic) cpBodySetMoment(_cpBody, enable ? _moment : PHYSICS_INFINITY);
}

void PhysicsBody::setLinearDamping(float damping) {
  _linearDamping = damping;
  // Lets update return at once when neither damping is set.
  _isDamping = _linearDamping != 0.0f || _angularDamping != 0.0f;
}

void PhysicsBody::setAngularDamping(float damping) {
  _angularDamping = damping;
  _isDamping = _linearDamping != 0.0f || _angularDamping != 0.0f;
}

}  // namespace engine
