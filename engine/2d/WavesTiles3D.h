// Raises and lowers whole tiles on a wave that runs across the grid.
#pragma once

#include "engine/2d/TiledGrid3DAction.h"

namespace engine {

class WavesTiles3D : public TiledGrid3DAction {
 public:
  static WavesTiles3D* create(float duration, const Size& gridSize, unsigned int waves, float amplitude);

  bool initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude);

  float getAmplitude() const { return _amplitude; }
  float getAmplitudeRate() const { return _amplitudeRate; }

  WavesTiles3D* clone() const override;
  void update(float t) override;

 protected:
  unsigned int _waves = 0;
  float _amplitude = 0.0f;
  float _amplitudeRate = 1.0f;
};

}  // namespace engine
