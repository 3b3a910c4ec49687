// What receives the waveform levels of a stretch of sound.
#pragma once

#include "platform/WatchedDelegate.h"

class PEReadSamplesDelegate : public platform::WatchedDelegate {
 public:
  // The levels (valid during the call only), their count, the minimum
  // (always 0) and the largest level.
  virtual void onReadSamples(const float* levels, unsigned count, float minimum, float maximum) = 0;

 protected:
  // Callers never delete a delegate through this interface.
  ~PEReadSamplesDelegate() = default;
};
