// The contact points of a touching pair at one moment.
#pragma once

#include "engine/math/Vec2.h"

namespace engine {

struct PhysicsContactData {
  static constexpr int POINT_MAX = 4;
  Vec2 points[POINT_MAX];
  // What the library reports; only the first POINT_MAX points are kept.
  int count = 0;
  Vec2 normal;
};

}  // namespace engine
