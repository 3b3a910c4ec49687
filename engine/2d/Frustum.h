// The view volume of a camera as six planes (left, right, bottom, top, near,
// far), each facing outwards, for rejecting boxes that cannot be seen.
#pragma once

#include "engine/2d/Plane.h"
#include "engine/math/Vec3.h"

namespace engine {

class Camera;

// An axis-aligned box by its two extreme corners.
struct AABB {
  Vec3 min;
  Vec3 max;
};

// A box by its centre, three unit axes and the half-extents along them.
struct OBB {
  Vec3 center;
  Vec3 xAxis{1.0f, 0.0f, 0.0f};
  Vec3 yAxis{0.0f, 1.0f, 0.0f};
  Vec3 zAxis{0.0f, 0.0f, 1.0f};
  Vec3 extents;
};

class Frustum {
 public:
  // Builds the planes from the camera's view-projection.
  bool initFrustum(const Camera* camera);

  // True when a plane has the whole box in front of it; false before the
  // frustum was built.
  bool isOutOfFrustum(const AABB& box) const;
  bool isOutOfFrustum(const OBB& box) const;

  // Without clip Z only the four side planes are tested.
  void setClipZ(bool clipZ) { _clipZ = clipZ; }
  bool isClipZ() const { return _clipZ; }
  const Plane& getPlane(int index) const { return _plane[index]; }

 private:
  void createPlane(const Camera* camera);
  int testedPlaneCount() const { return _clipZ ? 6 : 4; }

  Plane _plane[6];
  bool _clipZ = true;
  bool _initialized = false;
};

}  // namespace engine
