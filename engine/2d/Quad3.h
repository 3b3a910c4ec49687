// The four corners of one tile of a tiled grid.
#pragma once

#include "engine/math/Vec3.h"

namespace engine {

struct Quad3 {
  Vec3 bl;
  Vec3 br;
  Vec3 tl;
  Vec3 tr;
};
static_assert(sizeof(Quad3) == 48);

}  // namespace engine
