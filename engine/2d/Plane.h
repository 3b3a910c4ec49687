// A plane in 3-D: a unit normal and the distance of the plane from the origin
// along it. Points with normal · point − distance > 0 lie in front of it.
#pragma once

#include "engine/math/Vec3.h"

namespace engine {

enum class PointSide {
  IN_PLANE = 0,
  FRONT_PLANE = 1,
  BEHIND_PLANE = 2,
};

class Plane {
 public:
  // Facing +Z through the origin.
  Plane() = default;
  // Through three points, facing along (p2 − p1) × (p3 − p2).
  Plane(const Vec3& p1, const Vec3& p2, const Vec3& p3);
  // Both are divided by the normal's length.
  Plane(const Vec3& normal, float dist);
  Plane(const Vec3& normal, const Vec3& point);

  void initPlane(const Vec3& p1, const Vec3& p2, const Vec3& p3);
  void initPlane(const Vec3& normal, float dist);
  void initPlane(const Vec3& normal, const Vec3& point);

  // Signed distance of the point in front of the plane.
  float dist2Plane(const Vec3& point) const;
  PointSide getSide(const Vec3& point) const;

  const Vec3& getNormal() const { return _normal; }
  float getDist() const { return _dist; }

 private:
  Vec3 _normal{0.0f, 0.0f, 1.0f};
  float _dist = 0.0f;
};

}  // namespace engine
