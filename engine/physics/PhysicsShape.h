// One collision shape of a physics body: it owns one or more library shapes,
// knows its own area, mass and moment, and carries its material, sensor flag
// and the masks and group the world reads on every contact.
//
// Shapes are created unattached, hang on one shared static library body until
// a body takes them, and free their library shapes when they go.
#pragma once

#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Vec2.h"
#include "engine/physics/PhysicsMaterial.h"

struct cpShape;

namespace engine {

class PhysicsBody;

class PhysicsShape : public Ref {
 public:
  enum class Type : int32_t {
    UNKNOWN = 0,
    CIRCLE = 1,
    BOX = 2,
    POLYGON = 3,
    EDGESEGMENT = 4,
    EDGEBOX = 5,
    EDGEPOLYGON = 6,
    EDGECHAIN = 7,
  };

  ~PhysicsShape() override;

  virtual float calculateDefaultMoment() { return 0.0f; }
  virtual Vec2 getOffset() { return Vec2(); }
  virtual Vec2 getCenter() { return getOffset(); }
  virtual float calculateArea() { return 0.0f; }
  // Called by the body with the node's accumulated scale.
  virtual void setScale(float scaleX, float scaleY);
  virtual void updateScale();

  PhysicsBody* getBody() const { return _body; }
  Type getType() const { return _type; }
  float getArea() const { return _area; }
  float getMass() const { return _mass; }
  float getMoment() const { return _moment; }
  const PhysicsMaterial& getMaterial() const { return _material; }
  float getDensity() const { return _material.density; }
  float getRestitution() const { return _material.restitution; }
  float getFriction() const { return _material.friction; }
  bool isSensor() const { return _sensor; }
  int getGroup() const { return _group; }
  int getTag() const { return _tag; }
  void setTag(int tag) { _tag = tag; }
  const std::vector<cpShape*>& getCpShapes() const { return _cpShapes; }

  void setMass(float mass);
  void setMoment(float moment);
  void setDensity(float density);
  void setRestitution(float restitution);
  void setFriction(float friction);
  void setMaterial(const PhysicsMaterial& material);
  void setSensor(bool sensor);
  // A negative group also reaches the library's filter, so the library itself
  // keeps shapes of that group apart; other groups are read by the world only.
  void setGroup(int group);

  int getCategoryBitmask() const { return _categoryBitmask; }
  void setCategoryBitmask(int bitmask) { _categoryBitmask = bitmask; }
  int getCollisionBitmask() const { return _collisionBitmask; }
  void setCollisionBitmask(int bitmask) { _collisionBitmask = bitmask; }
  int getContactTestBitmask() const { return _contactTestBitmask; }
  void setContactTestBitmask(int bitmask) { _contactTestBitmask = bitmask; }

  // True when the point lies inside one of the library shapes.
  bool containsPoint(const Vec2& point) const;
  // Whether the current geometry of the two shapes overlaps; masks, groups
  // and sensor flags are not consulted.
  bool collidesWith(PhysicsShape* other) const;

  // Moves the library shapes onto the body's library body (the shared static
  // one for null). Used by bodies.
  void setBody(PhysicsBody* body);
  // Library shapes still in a space keep their library body until the
  // space lets them go; the world calls this again once it has.
  void bindLibraryShapes();

  // Moves the points so their centroid lies on center.
  static void recenterPoints(Vec2* points, int count, const Vec2& center = Vec2());
  static Vec2 getPolygonCenter(const Vec2* points, int count);

 protected:
  PhysicsShape();

  // Takes ownership of a library shape made on the shared static body.
  void addShape(cpShape* shape);
  // The part of every kind's initialisation after its library shapes exist:
  // area, mass and moment from the material (solid kinds), or infinite mass
  // and moment (edge kinds); then the material itself.
  void finishInit(const PhysicsMaterial& material, bool edge);
  // The edge kinds: one library segment from each point to the next, and from
  // the last back to the first when closed. False when a segment fails; those
  // made so far are freed with the shape.
  bool addSegments(const Vec2* points, int count, bool closed, float border);
  // The edge kinds' scaling: both end points of every segment.
  void scaleSegments();

  // Builds a shape of a kind: the result is autoreleased, or null when the
  // kind's initialisation failed.
  template <class T, class... Args>
  static T* createShape(Args&&... args) {
    auto* shape = new (std::nothrow) T();
    if (shape == nullptr) return nullptr;
    if (!shape->init(std::forward<Args>(args)...)) {
      delete shape;
      return nullptr;
    }
    shape->autorelease();
    return shape;
  }

  PhysicsBody* _body = nullptr;  // not retained: the body retains the shape
  std::vector<cpShape*> _cpShapes;
  Type _type = Type::UNKNOWN;
  float _area = 0.0f;
  float _mass = 0.0f;
  float _moment = 0.0f;
  bool _sensor = false;
  float _scaleX = 1.0f;
  float _scaleY = 1.0f;
  float _newScaleX = 1.0f;
  float _newScaleY = 1.0f;
  PhysicsMaterial _material;
  int _tag = 0;
  int _categoryBitmask = -1;  // all bits set
  int _collisionBitmask = -1;
  int _contactTestBitmask = 0;
  int _group = 0;

 private:
  friend class PhysicsBody;
  // The body takes a shape off without going back through its own removeShape.
  void detachFromBody();
};

}  // namespace engine
