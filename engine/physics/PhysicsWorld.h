// The physics simulation of one scene.
//
// The world owns a library space, the bodies that live in it and the joints
// that connect them. It steps the space once per drawn frame on behalf of the
// director, pushes node transforms into the bodies before each step and
// writes the bodies' motion back into the nodes after it, turns the library's
// collision callbacks into contact events dispatched through the scene's
// event dispatcher, and answers ray, rectangle and point queries.
//
// The space is never changed while it is locked (during a step or a query):
// such changes wait in the delayed lists until the next update or query.
// Main thread only.
#pragma once

#include <functional>
#include <unordered_set>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

struct cpSpace;

namespace engine {

class DrawNode;
class EventDispatcher;
class Node;
class PhysicsBody;
class PhysicsContact;
class PhysicsJoint;
class PhysicsShape;
class PhysicsWorld;
class Scene;

struct PhysicsRayCastInfo {
  PhysicsShape* shape = nullptr;
  Vec2 start;
  Vec2 end;
  Vec2 contact;
  Vec2 normal;
  float fraction = 0.0f;
  void* data = nullptr;  // always null; the caller's data travels beside it
};

// Query callbacks answer true to go on and false to stop.
using PhysicsQueryRayCastCallbackFunc = std::function<bool(PhysicsWorld&, const PhysicsRayCastInfo&, void*)>;
using PhysicsQueryRectCallbackFunc = std::function<bool(PhysicsWorld&, PhysicsShape&, void*)>;
using PhysicsQueryPointCallbackFunc = PhysicsQueryRectCallbackFunc;

class PhysicsWorld {
 public:
  // Debug draw mask bits, handed to the library as its drawing flags.
  static constexpr int DEBUGDRAW_NONE = 0;
  static constexpr int DEBUGDRAW_SHAPE = 1;
  static constexpr int DEBUGDRAW_JOINT = 2;
  static constexpr int DEBUGDRAW_CONTACT = 4;
  static constexpr int DEBUGDRAW_ALL = DEBUGDRAW_SHAPE | DEBUGDRAW_JOINT | DEBUGDRAW_CONTACT;

  // Null when the space cannot be made.
  static PhysicsWorld* construct(Scene* scene);

  virtual void addJoint(PhysicsJoint* joint);
  virtual void removeJoint(PhysicsJoint* joint, bool destroy = true);
  virtual void removeAllJoints(bool destroy = true);
  virtual void removeBody(PhysicsBody* body);
  // Only the first body with the tag.
  virtual void removeBody(int tag);
  virtual void removeAllBodies();
  virtual void addBody(PhysicsBody* body);
  // Put a shape's library shapes into the space, or take them out.
  virtual void addShape(PhysicsShape* shape);
  virtual void removeShape(PhysicsShape* shape);
  // One update of the step rule: the director calls it with userCall false.
  virtual void update(float delta, bool userCall = false);
  virtual void debugDraw();

  virtual ~PhysicsWorld();

  // Steps by exactly delta, but only while automatic stepping is off.
  void step(float delta);

  void rayCast(const PhysicsQueryRayCastCallbackFunc& callback, const Vec2& start, const Vec2& end,
               void* data);
  void queryRect(const PhysicsQueryRectCallbackFunc& callback, const Rect& rect, void* data);
  void queryPoint(const PhysicsQueryPointCallbackFunc& callback, const Vec2& point, void* data);
  // Shapes that contain the point; not retained.
  std::vector<PhysicsShape*> getShapes(const Vec2& point) const;
  PhysicsShape* getShape(const Vec2& point) const;

  const std::vector<PhysicsBody*>& getAllBodies() const { return _bodies; }
  PhysicsBody* getBody(int tag) const;
  const std::vector<PhysicsJoint*>& getAllJoints() const { return _joints; }

  Scene& getScene() const { return *_scene; }
  Vec2 getGravity() const { return _gravity; }
  void setGravity(const Vec2& gravity);
  float getSpeed() const { return _speed; }
  void setSpeed(float speed) { _speed = speed; }
  int getUpdateRate() const { return _updateRate; }
  // Steps once every `rate` updates; rates below 1 are ignored.
  void setUpdateRate(int rate);
  int getSubsteps() const { return _substeps; }
  void setSubsteps(int steps);
  int getFixedUpdateRate() const { return _fixedRate; }
  // Fixed steps per second; 0 steps once per update with its own delta.
  void setFixedUpdateRate(int rate) { _fixedRate = rate < 0 ? 0 : rate; }
  bool isAutoStep() const { return _autoStep; }
  void setAutoStep(bool autoStep) { _autoStep = autoStep; }
  int getDebugDrawMask() const { return _debugDrawMask; }
  void setDebugDrawMask(int mask);
  void setPreUpdateCallback(const std::function<void()>& callback) { _preUpdateCallback = callback; }
  void setPostUpdateCallback(const std::function<void()>& callback) { _postUpdateCallback = callback; }
  cpSpace* getSpace() const { return _space; }

  // The world's answers to the library's four collision callbacks.
  virtual bool collisionBeginCallback(PhysicsContact& contact);
  virtual bool collisionPreSolveCallback(PhysicsContact& contact);
  virtual void collisionPostSolveCallback(PhysicsContact& contact);
  virtual void collisionSeparateCallback(PhysicsContact& contact);

 protected:
  PhysicsWorld() = default;

  bool init();

  virtual void doAddBody(PhysicsBody* body);
  virtual void doRemoveBody(PhysicsBody* body);
  virtual void doRemoveJoint(PhysicsJoint* joint);
  virtual void addBodyOrDelay(PhysicsBody* body);
  virtual void removeBodyOrDelay(PhysicsBody* body);
  virtual void updateBodies();
  virtual void updateJoints();

 private:
  friend class PhysicsBody;

  bool isLocked() const;
  void rejoin(PhysicsJoint* joint);
  void stepSpace(float dt);
  void beforeSimulation(Node* node, const Mat4& parentToWorld, float parentScaleX, float parentScaleY,
                        float parentRotation);
  void afterSimulation(Node* node, const Mat4& parentToWorld, float parentRotation);
  void markBodyPaths();
  void flushDelayedBodies();
  void delayShape(PhysicsShape* shape);
  void flushDelayedShapes();
  void doAddShape(PhysicsShape* shape);
  void doRemoveShape(PhysicsShape* shape);
  void settleShape(PhysicsShape* shape);

  Vec2 _gravity{0.0f, -98.0f};
  float _speed = 1.0f;
  int _updateRate = 1;
  int _updateRateCount = 0;
  float _updateTime = 0.0f;
  int _substeps = 1;
  int _fixedRate = 0;
  cpSpace* _space = nullptr;
  std::vector<PhysicsBody*> _bodies;  // retained
  // The nodes from the scene down to every node with a body: the walks
  // between the nodes and the bodies go down these alone, not through every
  // node of the scene.
  std::unordered_set<const Node*> _bodyPaths;
  std::vector<PhysicsJoint*> _joints;
  Scene* _scene = nullptr;  // not retained: the scene owns the world
  bool _autoStep = true;
  DrawNode* _debugDrawNode = nullptr;  // retained
  int _debugDrawMask = DEBUGDRAW_NONE;
  EventDispatcher* _eventDispatcher = nullptr;   // not retained
  std::vector<PhysicsBody*> _delayAddBodies;     // retained
  std::vector<PhysicsBody*> _delayRemoveBodies;  // retained
  std::vector<PhysicsJoint*> _delayAddJoints;
  // Shapes added to or taken from a body while the space is locked, which
  // is the case inside contact listeners.
  std::vector<PhysicsShape*> _delayShapes;  // retained
  std::vector<PhysicsJoint*> _delayRemoveJoints;
  std::function<void()> _preUpdateCallback;
  std::function<void()> _postUpdateCallback;
};

}  // namespace engine
