/*
 * Reduces each way of describing a plane to a unit normal and a distance, so that one dot product
 * gives true lengths. Normal (0, 0, 2) with distance 6 becomes (0, 0, 1) and 3, and a point at z =
 * 5 is then 2 in front.
 */
#include "engine/2d/Plane.h"

namespace engine {

Plane::Plane(const Vec3& p1, const Vec3& p2, const Vec3& p3) { initPlane(p1, p2, p3); }

Plane::Plane(const Vec3& normal, float dist) { initPlane(normal, dist); }

Plane::Plane(const Vec3& normal, const Vec3& point) { initPlane(normal, point); }

void Plane::initPlane(const Vec3& p1, const Vec3& p2, const Vec3& p3) {
  const Vec3 first = p2 - p1;
  const Vec3 second = p3 - p2;
  // The order of the points decides the facing; swapping two of them turns the normal round.
  Vec3::cross(first, second, &_normal);
  _normal.normalize();
  _dist = _normal.dot(p1);
}

void Plane::initPlane(const Vec3& normal, float dist) {
  const float length = normal.length();
  _normal = normal / length;
  _dist = dist / length;
}

void Plane::initPlane(const Vec3& normal, const Vec3& point) {
  _normal = normal;
  _normal.normalize();
  _dist = _normal.dot(point);
}

float Plane::dist2Plane(const Vec3& point) const { return _normal.dot(point) - _dist; }

PointSide Plane::getSide(const Vec3& point) const {
  const float distance = dist2Plane(point);
  if (distance > 0.0f) return PointSide::FRONT_PLANE;
  if (distance < 0.0f) return PointSide::BEHIND_PLANE;
  return PointSide::IN_PLANE;
}

}  // namespace engine
