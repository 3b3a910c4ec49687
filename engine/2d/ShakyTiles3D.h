// Shakes every tile's corners by new random offsets each frame, from −range
// to range − 1 pixels, in x and y and optionally z.
#pragma once

#include "engine/2d/TiledGrid3DAction.h"

namespace engine {

class ShakyTiles3D : public TiledGrid3DAction {
 public:
  static ShakyTiles3D* create(float duration, const Size& gridSize, int range, bool shakeZ);

  bool initWithDuration(float duration, const Size& gridSize, int range, bool shakeZ);

  ShakyTiles3D* clone() const override;
  void update(float t) override;

 protected:
  int _range = 0;
  bool _shakeZ = false;
};

// The undeformed tiles of the grid, each corner moved by a random offset from
// −range to range − 1; no offset for a range below 1.
void shakeTiles(TiledGrid3DAction* action, const Size& gridSize, int range, bool withZ);

}  // namespace engine
