// Base of the joints that connect two bodies through library constraints.
//
// A joint is a plain object: made by its kind's construct, handed to a world
// with addJoint and deleted by the world or by its bodies. Its constraints are
// made only when the world first updates after the joint was added; setters
// called before that record the value and queue a task that writes it into
// the constraint once it exists, in the order the calls were made.
#pragma once

#include <functional>
#include <new>
#include <utility>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/physics/PhysicsMaterial.h"

struct cpConstraint;

namespace engine {

class PhysicsBody;
class PhysicsWorld;

class PhysicsJoint {
 public:
  virtual ~PhysicsJoint();

  PhysicsBody* getBodyA() const { return _bodyA; }
  PhysicsBody* getBodyB() const { return _bodyB; }
  PhysicsWorld* getWorld() const { return _world; }
  int getTag() const { return _tag; }
  void setTag(int tag) { _tag = tag; }
  bool isEnabled() const { return _enable; }
  // Adds the joint to its world, or takes it out without deleting it.
  void setEnable(bool enable);
  bool isCollisionEnabled() const { return _collisionEnable; }
  void setCollisionEnable(bool enable) { _collisionEnable = enable; }
  void removeFromWorld();
  void setMaxForce(float force);
  float getMaxForce() const { return _maxForce; }
  const std::vector<cpConstraint*>& getConstraints() const { return _cpConstraints; }

  // Used by the world: makes the constraints and puts them into its space.
  bool initJoint();
  void flushDelayTasks();
  void setWorld(PhysicsWorld* world) { _world = world; }
  void setDestroyMark(bool destroy) { _destroyMark = destroy; }
  bool getDestroyMark() const { return _destroyMark; }

 protected:
  // The last value given to each setter before the constraints exist.
  struct Pending {
    Vec2 grooveA, grooveB, anchr1, anchr2;
    float min = 0.0f, max = 0.0f, distance = 0.0f, restLength = 0.0f, restAngle = 0.0f, stiffness = 0.0f,
          damping = 0.0f, angle = 0.0f, phase = 0.0f, ratchet = 0.0f, ratio = 0.0f, rate = 0.0f;
  };

  PhysicsJoint() = default;

  bool init(PhysicsBody* a, PhysicsBody* b);
  virtual bool createConstraints() { return false; }

  // Writes a value into the kind's constraint now, or stores it in `pending`
  // and queues the write for when the constraint exists.
  template <class T>
  void setParameter(T& pendingValue, const T& value,
                    const std::function<void(cpConstraint*, const T&)>& write) {
    if (!_initDirty) {
      write(_cpConstraints.front(), value);
      return;
    }
    pendingValue = value;
    _delayTasks.emplace_back([this, value, write] { write(_cpConstraints.front(), value); });
  }
  // Reads a value from the constraint when it exists, else the pending one.
  template <class T>
  T getParameter(const T& pendingValue, const std::function<T(cpConstraint*)>& read) const {
    return _initDirty ? pendingValue : read(_cpConstraints.front());
  }

  // Builds a joint of a kind: null only when allocation fails.
  template <class T, class... Args>
  static T* constructJoint(PhysicsBody* a, PhysicsBody* b, Args&&... args) {
    auto* joint = new (std::nothrow) T(std::forward<Args>(args)...);
    if (joint == nullptr) return nullptr;
    joint->init(a, b);
    return joint;
  }

  std::vector<cpConstraint*> _cpConstraints;  // owned
  std::vector<std::function<void()>> _delayTasks;
  PhysicsBody* _bodyA = nullptr;
  PhysicsBody* _bodyB = nullptr;
  PhysicsWorld* _world = nullptr;
  Pending _pending;
  bool _enable = false;
  bool _collisionEnable = true;
  bool _destroyMark = false;
  int _tag = 0;
  float _maxForce = PHYSICS_INFINITY;
  bool _initDirty = true;
};

}  // namespace engine
