// Fades the grid out by tiles from the top-right corner towards the bottom left.
#pragma once

#include "engine/2d/FadeOutTRTiles.h"

namespace engine {

class FadeOutBLTiles : public FadeOutTRTiles {
 public:
  static FadeOutBLTiles* create(float duration, const Size& gridSize);

  FadeOutBLTiles* clone() const override;
  float tileVisibility(const Size& position, float time) override;
};

}  // namespace engine
