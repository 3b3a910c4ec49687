/*
 * Runs a scene's Chipmunk space and keeps nodes and bodies in step with each other. An update lets
 * waiting shapes and bodies in or out, carries node transforms into the bodies, settles waiting
 * joints, steps the space and writes the motion back to the nodes. Changes that meet a locked
 * space wait in the delayed lists, and new bodies and joints wait there even when it is unlocked.
 * The body list and each delayed body or shape list hold their own reference; joints are plain
 * pointers, deleted when marked for it.
 */
#include "engine/physics/PhysicsWorld.h"

#include <chipmunk/chipmunk.h>
// The library's threaded-space header lacks the C linkage block its others have.
extern "C" {
#include <chipmunk/cpHastySpace.h>
}

#include <algorithm>
#include <cfloat>
#include <new>

#include "engine/2d/DrawNode.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsHelper.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsShape.h"

namespace engine {

namespace {

template <class T>
bool contains(const std::vector<T*>& list, const T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Takes out the first match and reports whether there was one. The reference a list holds is not
// released here; the caller does that when the answer is true.
template <class T>
bool erase(std::vector<T*>& list, const T* item) {
  const auto found = std::find(list.begin(), list.end(), item);
  if (found == list.end()) return false;
  list.erase(found);
  return true;
}

}  // namespace

PhysicsWorld* PhysicsWorld::construct(Scene* scene) {
  auto* world = new (std::nothrow) PhysicsWorld();
  if (world == nullptr) return nullptr;
  if (!world->init()) {
    delete world;
    return nullptr;
  }
  // The scene is set only after init, so init must not use it. It must not be null, as its
  // dispatcher is read next.
  world->_scene = scene;
  world->_eventDispatcher = scene->getEventDispatcher();
  return world;
}

bool PhysicsWorld::init() {
  // A space of this kind must be stepped with cpHastySpaceStep and freed with cpHastySpaceFree,
  // which also ends its worker threads.
  _space = cpHastySpaceNew();
  if (_space == nullptr) return false;
  // Zero lets the library choose the number of worker threads.
  cpHastySpaceSetThreads(_space, 0);
  cpSpaceSetGravity(_space, physics_detail::toCp(_gravity));
  physics_detail::installCollisionHandler(_space, this);
  return true;
}

PhysicsWorld::~PhysicsWorld() {
  // Joints go before bodies, because doRemoveJoint still calls into the bodies it connects and
  // releasing those may free them.
  removeAllJoints(true);
  removeAllBodies();
  // Bodies still waiting are this world's last references to them.
  for (PhysicsBody* body : _delayAddBodies) body->release();
  for (PhysicsBody* body : _delayRemoveBodies) {
    doRemoveBody(body);
    body->release();
  }
  _delayAddBodies.clear();
  _delayRemoveBodies.clear();
  flushDelayedShapes();
  // The space goes after the bodies and shapes, since taking them out still needs it.
  if (_space != nullptr) cpHastySpaceFree(_space);
  if (_debugDrawNode != nullptr) {
    _debugDrawNode->removeFromParent();
    _debugDrawNode->release();
  }
}

bool PhysicsWorld::isLocked() const { return cpSpaceIsLocked(_space) != 0; }

void PhysicsWorld::setGravity(const Vec2& gravity) {
  _gravity = gravity;
  cpSpaceSetGravity(_space, physics_detail::toCp(gravity));
}

void PhysicsWorld::setUpdateRate(int rate) {
  if (rate > 0) _updateRate = rate;
}

void PhysicsWorld::setSubsteps(int steps) {
  if (steps <= 0) return;
  _substeps = steps;
  // Dividing an update into substeps puts the update rate back to 1.
  if (steps > 1) _updateRate = 1;
}

void PhysicsWorld::setDebugDrawMask(int mask) {
  // Only an empty mask drops the node; a change between other masks keeps it.
  if (mask == DEBUGDRAW_NONE && _debugDrawNode != nullptr) {
    _debugDrawNode->removeFromParent();
    _debugDrawNode->release();
    _debugDrawNode = nullptr;
  }
  _debugDrawMask = mask;
}

// ---- Bodies ----

void PhysicsWorld::addBody(PhysicsBody* body) {
  if (body == nullptr || body->getWorld() == this) return;
  if (body->getWorld() != nullptr) body->getWorld()->removeBody(body);
  addBodyOrDelay(body);
  // This reference belongs to _bodies and is separate from the one the waiting list holds.
  body->retain();
  _bodies.push_back(body);
  body->_world = this;
}

// Never touches the space itself: even when it is unlocked, the body waits for updateBodies.
void PhysicsWorld::addBodyOrDelay(PhysicsBody* body) {
  if (erase(_delayRemoveBodies, body)) {
    // Still in the space: the pending removal is simply called off.
    body->release();
    return;
  }
  if (!contains(_delayAddBodies, body)) {
    body->retain();
    _delayAddBodies.push_back(body);
  }
}

void PhysicsWorld::removeBodyOrDelay(PhysicsBody* body) {
  // A body still waiting to be added only has to leave the list and give back that list's
  // reference.
  if (erase(_delayAddBodies, body)) {
    body->release();
    return;
  }
  if (!isLocked()) {
    doRemoveBody(body);
  } else if (!contains(_delayRemoveBodies, body)) {
    // The caller may release the body right after this, so the list keeps it alive until the space
    // unlocks.
    body->retain();
    _delayRemoveBodies.push_back(body);
  }
}

void PhysicsWorld::doAddBody(PhysicsBody* body) {
  if (!body->isEnabled()) return;
  // The library treats adding a body twice as an error, so membership is checked first; the shape
  // and constraint helpers do the same.
  if (!cpSpaceContainsBody(_space, body->getCPBody())) cpSpaceAddBody(_space, body->getCPBody());
  for (PhysicsShape* shape : body->getShapes()) addShape(shape);
}

void PhysicsWorld::doRemoveBody(PhysicsBody* body) {
  for (PhysicsShape* shape : body->getShapes()) removeShape(shape);
  if (cpSpaceContainsBody(_space, body->getCPBody())) cpSpaceRemoveBody(_space, body->getCPBody());
}

void PhysicsWorld::updateBodies() {
  if (isLocked()) return;
  // Copies, because adding or removing may change the lists again.
  const std::vector<PhysicsBody*> toAdd = std::move(_delayAddBodies);
  _delayAddBodies.clear();
  for (PhysicsBody* body : toAdd) {
    doAddBody(body);
    body->release();
  }
  const std::vector<PhysicsBody*> toRemove = std::move(_delayRemoveBodies);
  _delayRemoveBodies.clear();
  for (PhysicsBody* body : toRemove) {
    doRemoveBody(body);
    // This may be the last reference, so it is given up only once the body and its shapes are out
    // of the space.
    body->release();
  }
}

void PhysicsWorld::flushDelayedBodies() {
  // Shapes come first: one whose body is still waiting stays out here and enters with that body in
  // doAddBody.
  flushDelayedShapes();
  if (!_delayAddBodies.empty() || !_delayRemoveBodies.empty()) updateBodies();
}

void PhysicsWorld::removeBody(PhysicsBody* body) {
  if (body == nullptr || body->getWorld() != this) return;
  // Joints cannot outlive either of their bodies here. The loop runs over a copy because
  // doRemoveJoint calls the body's removeJoint while it goes on.
  for (PhysicsJoint* joint : std::vector<PhysicsJoint*>(body->_joints)) removeJoint(joint, true);
  body->_joints.clear();
  removeBodyOrDelay(body);
  // Cleared before the release below, which may free the body.
  body->_world = nullptr;
  if (erase(_bodies, body)) body->release();
}

void PhysicsWorld::removeBody(int tag) {
  if (PhysicsBody* body = getBody(tag)) removeBody(body);
}

void PhysicsWorld::removeAllBodies() {
  for (PhysicsBody* body : _bodies) {
    removeBodyOrDelay(body);
    body->_world = nullptr;
  }
  // The member list is emptied before the first release, so code that runs while a body is
  // destroyed finds no freed body in it.
  const std::vector<PhysicsBody*> released = std::move(_bodies);
  _bodies.clear();
  for (PhysicsBody* body : released) body->release();
}

PhysicsBody* PhysicsWorld::getBody(int tag) const {
  for (PhysicsBody* body : _bodies) {
    if (body->getTag() == tag) return body;
  }
  return nullptr;
}

void PhysicsWorld::addShape(PhysicsShape* shape) {
  if (shape == nullptr) return;
  if (isLocked()) {
    delayShape(shape);
  } else {
    doAddShape(shape);
  }
}

void PhysicsWorld::removeShape(PhysicsShape* shape) {
  if (shape == nullptr) return;
  if (isLocked()) {
    // Additions and removals share one list that does not record which was asked for; settleShape
    // decides from the shape's body at the time of the flush.
    delayShape(shape);
  } else {
    doRemoveShape(shape);
  }
}

void PhysicsWorld::delayShape(PhysicsShape* shape) {
  if (contains(_delayShapes, shape)) return;
  // Held until the space unlocks, so a shape its body lets go of cannot be
  // freed while the space still lists it.
  shape->retain();
  _delayShapes.push_back(shape);
}

void PhysicsWorld::flushDelayedShapes() {
  if (isLocked() || _delayShapes.empty()) return;
  const std::vector<PhysicsShape*> pending = std::move(_delayShapes);
  _delayShapes.clear();
  for (PhysicsShape* shape : pending) {
    settleShape(shape);
    shape->release();
  }
}

void PhysicsWorld::settleShape(PhysicsShape* shape) {
  // Whatever happened to the shape while the space was locked, it ends up
  // where its body is now: in this space when its body is, else out.
  PhysicsBody* body = shape->getBody();
  const bool wanted = body != nullptr && cpBodyGetSpace(body->getCPBody()) == _space;
  for (cpShape* library : shape->getCpShapes()) {
    const bool held = cpSpaceContainsShape(_space, library) != 0;
    // A shape already in the space on the right body can stay. Any other comes out first, because
    // the library forbids changing the body of a shape while a space holds it. A shape moved from
    // one body to another during a step is thus removed, bound again and added back.
    if (held && wanted && cpShapeGetBody(library) == body->getCPBody()) continue;
    if (held) cpSpaceRemoveShape(_space, library);
  }
  shape->bindLibraryShapes();
  // Library shapes that stayed in the space are skipped by doAddShape.
  if (wanted) doAddShape(shape);
}

void PhysicsWorld::doAddShape(PhysicsShape* shape) {
  for (cpShape* library : shape->getCpShapes()) {
    if (!cpSpaceContainsShape(_space, library)) cpSpaceAddShape(_space, library);
  }
}

void PhysicsWorld::doRemoveShape(PhysicsShape* shape) {
  for (cpShape* library : shape->getCpShapes()) {
    if (cpSpaceContainsShape(_space, library)) cpSpaceRemoveShape(_space, library);
  }
}

// ---- Joints ----

void PhysicsWorld::addJoint(PhysicsJoint* joint) {
  if (joint == nullptr) return;
  // Set at once, so that removeJoint with destroy accepts the joint while it is still waiting.
  joint->setWorld(this);
  // A joint whose removal is pending has not left the space or _joints, so it needs no new entry.
  if (erase(_delayRemoveJoints, joint)) return;
  if (!contains(_delayAddJoints, joint)) _delayAddJoints.push_back(joint);
}

void PhysicsWorld::removeJoint(PhysicsJoint* joint, bool destroy) {
  if (joint == nullptr) return;
  if (destroy && joint->getWorld() != this) return;
  // The wish is stored on the joint because a locked space puts off the removal, and doRemoveJoint
  // reads it later.
  joint->setDestroyMark(destroy);
  if (erase(_delayAddJoints, joint)) {
    if (!isLocked()) doRemoveJoint(joint);
    return;
  }
  if (!isLocked()) {
    doRemoveJoint(joint);
  } else if (!contains(_delayRemoveJoints, joint)) {
    _delayRemoveJoints.push_back(joint);
  }
}

// Undoes every link to the joint before a possible delete: constraints, world list, then both
// bodies. Callers must not touch a joint marked for destruction afterwards.
void PhysicsWorld::doRemoveJoint(PhysicsJoint* joint) {
  for (cpConstraint* constraint : joint->getConstraints()) {
    if (cpSpaceContainsConstraint(_space, constraint)) cpSpaceRemoveConstraint(_space, constraint);
  }
  erase(_joints, joint);
  joint->setWorld(nullptr);
  if (PhysicsBody* body = joint->getBodyA()) body->removeJoint(joint);
  if (PhysicsBody* body = joint->getBodyB()) body->removeJoint(joint);
  // An unmarked joint survives without a world and can be given to addJoint again.
  if (joint->getDestroyMark()) delete joint;
}

void PhysicsWorld::removeAllJoints(bool destroy) {
  // Runs over a copy, since doRemoveJoint erases from _joints.
  for (PhysicsJoint* joint : std::vector<PhysicsJoint*>(_joints)) removeJoint(joint, destroy);
}

void PhysicsWorld::updateJoints() {
  if (isLocked()) return;
  for (PhysicsJoint* joint : _delayAddJoints) {
    joint->setWorld(this);
    // A joint that cannot be initialised is deleted below, so a pointer kept from addJoint is
    // valid only if this succeeds.
    if (joint->initJoint()) {
      rejoin(joint);
    } else {
      // Its bodies must not keep pointing at it.
      if (PhysicsBody* body = joint->getBodyA()) body->removeJoint(joint);
      if (PhysicsBody* body = joint->getBodyB()) body->removeJoint(joint);
      delete joint;
    }
  }
  _delayAddJoints.clear();
  const std::vector<PhysicsJoint*> toRemove = std::move(_delayRemoveJoints);
  _delayRemoveJoints.clear();
  for (PhysicsJoint* joint : toRemove) doRemoveJoint(joint);
  // Runs last, so only joints that remain in the world get their delayed tasks done.
  for (PhysicsJoint* joint : _joints) joint->flushDelayTasks();
}

void PhysicsWorld::rejoin(PhysicsJoint* joint) {
  // A joint added again after a removal that kept it brings its constraints
  // back into the space and its place in the lists, each only once.
  for (cpConstraint* constraint : joint->getConstraints()) {
    if (!cpSpaceContainsConstraint(_space, constraint)) cpSpaceAddConstraint(_space, constraint);
  }
  for (PhysicsBody* body : {joint->getBodyA(), joint->getBodyB()}) {
    if (body != nullptr && !contains(body->_joints, joint)) body->_joints.push_back(joint);
  }
  if (!contains(_joints, joint)) _joints.push_back(joint);
}

// ---- Stepping ----

void PhysicsWorld::step(float delta) {
  if (_autoStep) return;
  // With userCall true, delta goes to the space as it is: speed, update rate, fixed rate and
  // substeps play no part.
  update(delta, true);
}

void PhysicsWorld::stepSpace(float dt) {
  cpHastySpaceStep(_space, dt);
  // Flushed after each step and not once per update, so a shape changed in a contact listener is
  // settled before the next substep. Bodies wait for the next update.
  flushDelayedShapes();
}

void PhysicsWorld::update(float delta, bool userCall) {
  if (_preUpdateCallback) _preUpdateCallback();
  flushDelayedBodies();

  const Mat4 sceneTransform = _scene->getNodeToParentTransform();
  markBodyPaths();
  beforeSimulation(_scene, sceneTransform, 1.0f, 1.0f, 0.0f);

  // Comes after beforeSimulation, so initJoint meets bodies that have already taken in their
  // nodes' transforms.
  if (!_delayAddJoints.empty() || !_delayRemoveJoints.empty()) updateJoints();

  // Deltas below the float epsilon bring the nodes into the bodies but move nothing.
  if (delta < FLT_EPSILON) return;

  if (userCall) {
    stepSpace(delta);
  } else {
    _updateTime += delta;
    if (_fixedRate > 0) {
      const float step = 1.0f / static_cast<float>(_fixedRate);
      const float dt = step * _speed;
      // Whole steps are taken out of the saved time and the rest is kept. At 60 steps per second a
      // delta of 0.04 runs two steps and leaves about 0.0067. Speed stretches each step but does
      // not change their number.
      while (_updateTime > step) {
        _updateTime -= step;
        stepSpace(dt);
      }
    } else {
      if (++_updateRateCount >= _updateRate) {
        // Covers all the time since the last step: with an update rate of 2, deltas of 0.01, speed
        // 1 and 4 substeps, each substep is 0.02 / 4 = 0.005.
        const float dt = _updateTime * _speed / static_cast<float>(_substeps);
        for (int i = 0; i < _substeps; ++i) {
          stepSpace(dt);
          for (PhysicsBody* body : _bodies) body->update(dt);
        }
        _updateRateCount = 0;
        _updateTime = 0.0f;
      }
    }
  }

  if (_debugDrawMask != DEBUGDRAW_NONE) debugDraw();
  // Marked again, because callbacks during the step may have added or removed bodies or moved
  // nodes.
  markBodyPaths();
  afterSimulation(_scene, sceneTransform, 0.0f);
  if (_postUpdateCallback) _postUpdateCallback();
}

void PhysicsWorld::beforeSimulation(Node* node, const Mat4& parentToWorld, float parentScaleX,
                                    float parentScaleY, float parentRotation) {
  // Scales multiply and rotations add up on the way down: a parent at scale 2 and 30 degrees with
  // a child at 1.5 and 15 gives the child's body 3 and 45.
  const float scaleX = parentScaleX * node->getScaleX();
  const float scaleY = parentScaleY * node->getScaleY();
  const float rotation = parentRotation + node->getRotation();
  const Mat4 nodeToWorld = parentToWorld * node->getNodeToParentTransform();
  if (PhysicsBody* body = node->getPhysicsBody()) {
    body->beforeSimulation(parentToWorld, nodeToWorld, scaleX, scaleY, rotation);
  }
  for (Node* child : node->getChildren()) {
    if (_bodyPaths.count(child) != 0) beforeSimulation(child, nodeToWorld, scaleX, scaleY, rotation);
  }
}

void PhysicsWorld::markBodyPaths() {
  // Rebuilt for each walk, as the set holds bare node pointers that may be stale by then. For
  // bodies on two siblings, the second climb marks its own node and stops at the shared parent.
  _bodyPaths.clear();
  for (const PhysicsBody* body : _bodies) {
    // A node marked before has its whole way up marked already.
    for (const Node* node = body->getOwner(); node != nullptr && _bodyPaths.insert(node).second;
         node = node->getParent()) {
    }
  }
}

void PhysicsWorld::afterSimulation(Node* node, const Mat4& parentToWorld, float parentRotation) {
  // Read before the body writes the node: children see their parent as it was.
  const Mat4 nodeToWorld = parentToWorld * node->getNodeToParentTransform();
  const float nodeRotation = node->getRotation();
  // Unlike in beforeSimulation, the body gets only the rotation summed above its node, without the
  // node's own.
  if (PhysicsBody* body = node->getPhysicsBody()) body->afterSimulation(parentToWorld, parentRotation);
  for (Node* child : node->getChildren()) {
    if (_bodyPaths.count(child) != 0) afterSimulation(child, nodeToWorld, parentRotation + nodeRotation);
  }
}

}  // namespace engine
