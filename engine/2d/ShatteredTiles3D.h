// Moves every tile's corners by random offsets once, at the first update, and
// leaves the tiles shattered like that for the rest of the action.
#pragma once

#include "engine/2d/TiledGrid3DAction.h"

namespace engine {

class ShatteredTiles3D : public TiledGrid3DAction {
 public:
  static ShatteredTiles3D* create(float duration, const Size& gridSize, int range, bool shatterZ);

  bool initWithDuration(float duration, const Size& gridSize, int range, bool shatterZ);

  // A copy that shatters afresh.
  ShatteredTiles3D* clone() const override;
  void update(float t) override;

 protected:
  int _range = 0;
  bool _once = false;
  bool _shatterZ = false;
};

}  // namespace engine
