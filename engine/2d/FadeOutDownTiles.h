// Fades the grid out by rows from the top downwards.
#pragma once

#include "engine/2d/FadeOutUpTiles.h"

namespace engine {

class FadeOutDownTiles : public FadeOutUpTiles {
 public:
  static FadeOutDownTiles* create(float duration, const Size& gridSize);

  FadeOutDownTiles* clone() const override;
  float tileVisibility(const Size& position, float time) override;
};

}  // namespace engine
