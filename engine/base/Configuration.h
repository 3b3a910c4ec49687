// The engine's view of the GPU's limits and texture-format support.
//
// A small stand-in until the configuration store joins: it answers from the
// installed backend device's facts, and with the desktop answers otherwise.
#pragma once

#include <cstdint>

namespace engine {

class Configuration {
 public:
  static Configuration* getInstance();

  // The largest texture side in pixels the device accepts.
  int32_t getMaxTextureSize() const;

  bool supportsNPOT() const { return true; }
  // ETC1 and PVRTC exist only on mobile GPU families, ATITC on none we run on.
  bool supportsPVRTC() const { return false; }
  bool supportsETC() const { return false; }
  bool supportsS3TC() const { return true; }
  bool supportsATITC() const { return false; }
  bool supportsBGRA8888() const { return true; }
};

}  // namespace engine
