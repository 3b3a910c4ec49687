// The rigid body of a node: a component that wraps one library body and the
// node's shapes.
//
// The body sums its shapes' mass, moment and area, applies its own gravity
// switch, velocity limits and damping inside the library's step, and keeps
// itself and its node in step: before each step it takes the node's world
// position, rotation and scale, after it writes its position and rotation
// back. Rotations are degrees clockwise on the node side and radians
// counter-clockwise in the library.
#pragma once

#include <string>
#include <vector>

#include "engine/2d/Component.h"
#include "engine/math/Mat4.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/physics/PhysicsMaterial.h"

struct cpBody;

namespace engine {

class PhysicsJoint;
class PhysicsShape;
class PhysicsWorld;

class PhysicsBody : public Component {
 public:
  static const std::string COMPONENT_NAME;

  static PhysicsBody* create();
  static PhysicsBody* create(float mass);
  static PhysicsBody* create(float mass, float moment);
  static PhysicsBody* createCircle(float radius,
                                   const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                                   const Vec2& offset = Vec2());
  static PhysicsBody* createBox(const Size& size,
                                const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                                const Vec2& offset = Vec2());
  static PhysicsBody* createPolygon(const Vec2* points, int count,
                                    const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                                    const Vec2& offset = Vec2());
  static PhysicsBody* createEdgeSegment(const Vec2& a, const Vec2& b,
                                        const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                                        float border = 1.0f);
  static PhysicsBody* createEdgeBox(const Size& size,
                                    const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                                    float border = 1.0f, const Vec2& offset = Vec2());
  static PhysicsBody* createEdgePolygon(const Vec2* points, int count,
                                        const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                                        float border = 1.0f);
  static PhysicsBody* createEdgeChain(const Vec2* points, int count,
                                      const PhysicsMaterial& material = PHYSICSBODY_MATERIAL_DEFAULT,
                                      float border = 1.0f);

  ~PhysicsBody() override;

  bool init() override;
  void setEnabled(bool enabled) override;
  // The damping step the world runs after each of its rate-driven steps.
  void update(float delta) override;
  void onEnter() override;
  void onExit() override;
  void onAdd() override;
  void onRemove() override;

  // ---- Shapes ----
  virtual PhysicsShape* addShape(PhysicsShape* shape, bool addMassAndMoment = true);
  void removeShape(PhysicsShape* shape, bool reduceMassAndMoment = true);
  void removeShape(int tag, bool reduceMassAndMoment = true);
  void removeAllShapes(bool reduceMassAndMoment = true);
  const std::vector<PhysicsShape*>& getShapes() const { return _shapes; }
  PhysicsShape* getShape(int tag) const;

  // ---- Forces and motion ----
  virtual void applyForce(const Vec2& force, const Vec2& offset = Vec2());
  virtual void resetForces();
  virtual void applyImpulse(const Vec2& impulse, const Vec2& offset = Vec2());
  // Sets, does not add to, the library body's torque.
  virtual void applyTorque(float torque);
  virtual void setVelocity(const Vec2& velocity);
  virtual Vec2 getVelocity();
  virtual void setAngularVelocity(float velocity);
  virtual Vec2 getVelocityAtLocalPoint(const Vec2& point);
  virtual Vec2 getVelocityAtWorldPoint(const Vec2& point);
  virtual float getAngularVelocity();
  virtual void setVelocityLimit(float limit) { _velocityLimit = limit; }
  virtual float getVelocityLimit() { return _velocityLimit; }
  virtual void setAngularVelocityLimit(float limit) { _angularVelocityLimit = limit; }
  virtual float getAngularVelocityLimit() { return _angularVelocityLimit; }

  // ---- Masks and group, kept in the current shapes ----
  void setCategoryBitmask(int bitmask);
  void setContactTestBitmask(int bitmask);
  void setCollisionBitmask(int bitmask);
  void setGroup(int group);
  int getCategoryBitmask() const;
  int getContactTestBitmask() const;
  int getCollisionBitmask() const;
  int getGroup() const;

  // ---- Mass and moment ----
  void setMass(float mass);
  float getMass() const { return _mass; }
  // Adds to the total; the default is replaced rather than added to, infinity
  // sticks, and minus infinity changes nothing.
  void addMass(float mass);
  void setMoment(float moment);
  float getMoment() const { return _moment; }
  void addMoment(float moment);
  float getArea() const { return _area; }
  float getDensity() const { return _density; }

  void setDynamic(bool dynamic);
  bool isDynamic() const { return _dynamic; }
  void setRotationEnable(bool enable);
  bool isRotationEnabled() const { return _rotationEnabled; }
  void setGravityEnable(bool enable) { _gravityEnabled = enable; }
  bool isGravityEnabled() const { return _gravityEnabled; }
  bool isResting() const;
  void setResting(bool rest) const;

  void setLinearDamping(float damping);
  float getLinearDamping() const { return _linearDamping; }
  void setAngularDamping(float damping);
  float getAngularDamping() const { return _angularDamping; }

  // ---- Position and rotation ----
  virtual void setPosition(float x, float y);
  Vec2 getPosition() const;
  void setPositionOffset(const Vec2& offset);
  const Vec2& getPositionOffset() const { return _positionOffset; }
  virtual void setRotation(float rotation);
  float getRotation();
  void setRotationOffset(float rotation);
  float getRotationOffset() const { return _rotationOffset; }
  virtual void setScale(float scaleX, float scaleY);
  Vec2 worldToLocal(const Vec2& point) const;
  Vec2 localToWorld(const Vec2& point) const;

  // ---- Membership ----
  void removeFromWorld();
  // Takes a joint out of this body's list; used by the world and the joints.
  void removeJoint(PhysicsJoint* joint);
  const std::vector<PhysicsJoint*>& getJoints() const { return _joints; }
  PhysicsWorld* getWorld() const { return _world; }
  cpBody* getCPBody() const { return _cpBody; }
  int getTag() const { return _tag; }
  void setTag(int tag) { _tag = tag; }

  // The world's passes around each library step, with the owner node's
  // accumulated transforms, scale and rotation.
  void beforeSimulation(const Mat4& parentToWorld, const Mat4& nodeToWorld, float scaleX, float scaleY,
                        float rotation);
  void afterSimulation(const Mat4& parentToWorld, float parentRotation);

 protected:
  PhysicsBody();

 private:
  friend class PhysicsJoint;
  friend class PhysicsWorld;

  static PhysicsBody* make(float mass, bool massDefault, float moment, bool momentDefault);
  // Makes a body and gives it one shape; null only when the body itself fails.
  static PhysicsBody* createWithShape(PhysicsShape* shape, bool edge);
  void addToSceneWorld();

  std::vector<PhysicsJoint*> _joints;  // not retained
  std::vector<PhysicsShape*> _shapes;  // retained
  PhysicsWorld* _world = nullptr;
  cpBody* _cpBody = nullptr;
  bool _dynamic = true;
  bool _rotationEnabled = true;
  bool _gravityEnabled = true;
  bool _massDefault = true;
  bool _momentDefault = true;
  float _mass = 1.0f;
  float _area = 0.0f;
  float _density = 0.0f;
  float _moment = 200.0f;
  float _velocityLimit = PHYSICS_INFINITY;
  float _angularVelocityLimit = PHYSICS_INFINITY;
  bool _isDamping = false;
  float _linearDamping = 0.0f;
  float _angularDamping = 0.0f;
  int _tag = 0;
  bool _massSetByUser = false;
  bool _momentSetByUser = false;
  Vec2 _positionOffset;
  float _rotationOffset = 0.0f;
  float _recordedRotation = 0.0f;
  double _recordedAngle = 0.0;
  Vec3 _ownerCenterOffset;
  Vec2 _offset;
  float _recordScaleX = 1.0f;
  float _recordScaleY = 1.0f;
  Vec2 _recordPos;
};

}  // namespace engine
