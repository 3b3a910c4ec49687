// Limits a caller can put on a family of sounds.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class AudioProfile {
 public:
  std::string name;           // the key of the profile's bookkeeping
  uint32_t maxInstances = 0;  // 0: no per-profile limit
  double minDelay = 0.0;      // seconds between plays; not above 0.0001: none
};

}  // namespace engine
