// Fades the grid out by rows from the bottom upwards; tiles shrink in height only.
#pragma once

#include "engine/2d/FadeOutTRTiles.h"

namespace engine {

class FadeOutUpTiles : public FadeOutTRTiles {
 public:
  static FadeOutUpTiles* create(float duration, const Size& gridSize);

  FadeOutUpTiles* clone() const override;
  float tileVisibility(const Size& position, float time) override;
  void shrinkTile(const Vec2& position, float visibility) override;
};

}  // namespace engine
