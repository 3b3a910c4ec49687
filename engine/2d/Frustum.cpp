#include "engine/2d/Frustum.h"

#include "engine/2d/Camera.h"

namespace engine {

bool Frustum::initFrustum(const Camera* camera) {
  _initialized = true;
  createPlane(camera);
  return true;
}

void Frustum::createPlane(const Camera* camera) {
  const float* m = camera->getViewProjectionMatrix().m;
  // Planes 2k and 2k + 1 come from the sum and the difference of the fourth
  // row and row k: left and right, bottom and top, near and far.
  for (int k = 0; k < 3; ++k) {
    _plane[2 * k].initPlane(-Vec3(m[3] + m[k], m[7] + m[4 + k], m[11] + m[8 + k]), m[15] + m[12 + k]);
    _plane[2 * k + 1].initPlane(-Vec3(m[3] - m[k], m[7] - m[4 + k], m[11] - m[8 + k]), m[15] - m[12 + k]);
  }
}

bool Frustum::isOutOfFrustum(const AABB& box) const {
  if (!_initialized) return false;
  for (int i = 0; i < testedPlaneCount(); ++i) {
    const Vec3& normal = _plane[i].getNormal();
    // The corner that lies furthest behind the plane.
    const Vec3 nearest(normal.x < 0.0f ? box.max.x : box.min.x, normal.y < 0.0f ? box.max.y : box.min.y,
                       normal.z < 0.0f ? box.max.z : box.min.z);
    if (_plane[i].getSide(nearest) == PointSide::FRONT_PLANE) return true;
  }
  return false;
}

bool Frustum::isOutOfFrustum(const OBB& box) const {
  if (!_initialized) return false;
  const Vec3* axes[3] = {&box.xAxis, &box.yAxis, &box.zAxis};
  const float extents[3] = {box.extents.x, box.extents.y, box.extents.z};
  for (int i = 0; i < testedPlaneCount(); ++i) {
    const Vec3& normal = _plane[i].getNormal();
    Vec3 nearest = box.center;
    for (int a = 0; a < 3; ++a) {
      const Vec3 step = *axes[a] * extents[a];
      nearest = normal.dot(*axes[a]) > 0.0f ? nearest - step : nearest + step;
    }
    if (_plane[i].getSide(nearest) == PointSide::FRONT_PLANE) return true;
  }
  return false;
}

}  // namespace engine
