// Makes the tiles jump up and down, neighbours in opposite phase.
#pragma once

#include "engine/2d/TiledGrid3DAction.h"

namespace engine {

class JumpTiles3D : public TiledGrid3DAction {
 public:
  static JumpTiles3D* create(float duration, const Size& gridSize, unsigned int jumps, float amplitude);

  bool initWithDuration(float duration, const Size& gridSize, unsigned int jumps, float amplitude);

  float getAmplitude() const { return _amplitude; }
  float getAmplitudeRate() const { return _amplitudeRate; }

  JumpTiles3D* clone() const override;
  void update(float t) override;

 protected:
  unsigned int _jumps = 0;
  float _amplitude = 0.0f;
  float _amplitudeRate = 1.0f;
};

}  // namespace engine
