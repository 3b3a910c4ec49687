// Turns its target in three dimensions by a look-at view from an eye towards
// a centre, written into the node's additional transform about its anchor
// point. The transform stays on the node after the action ends.
#pragma once

#include "engine/2d/ActionInterval.h"
#include "engine/math/Vec3.h"

namespace engine {

class ActionCamera : public ActionInterval {
 public:
  static constexpr float kEpsilon = 1.1920929e-7f;

  ActionCamera() = default;

  // The setters need a target: before the action starts they only store the vector.
  void setEye(const Vec3& eye);
  void setEye(float x, float y, float z);
  const Vec3& getEye() const { return _eye; }
  void setCenter(const Vec3& center);
  const Vec3& getCenter() const { return _center; }
  void setUp(const Vec3& up);
  const Vec3& getUp() const { return _up; }
  // Back to the vectors after construction; the target keeps its transform.
  void restore();

  // A camera with the construction values and duration 0, whatever this one holds.
  ActionCamera* clone() const override;
  // This camera played backwards in time.
  ActionInterval* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float /*t*/) override {}

 protected:
  void updateTransform();

  Vec3 _center{0.0f, 0.0f, 0.0f};
  Vec3 _eye{0.0f, 0.0f, kEpsilon};
  Vec3 _up{0.0f, 1.0f, 0.0f};
};

}  // namespace engine
