// Facts about the GPU behind the Metal layer, read once when the device is made;
// the engine's configuration copies the limits and feature answers at start-up.
#pragma once

#include <cstdint>
#include <string>

#include "engine/renderer/backend/DeviceInfo.h"

namespace mtl {
class Device;
}

namespace engine::backend {

class DeviceInfoMTL : public DeviceInfo {
 public:
  // Feature numbers the configuration asks about.
  enum Feature : int32_t {
    ETC1 = 0,
    S3TC = 1,
    ATITC = 2,
    PVRTC = 3,
    BGRA8888 = 4,
    DISCARD_FRAMEBUFFER = 5,
    PACKED_DEPTH_STENCIL = 6,
    VERTEX_ARRAY_OBJECT = 7,
    MAP_BUFFER = 8,
    DEPTH24 = 9,
  };

  // Probes the device; a null device answers like one without any feature set.
  explicit DeviceInfoMTL(const mtl::Device* device);

  bool init() override;
  const char* getVendor() const override;
  const char* getRenderer() const override;
  const char* getVersion() const override;
  const char* getExtension() const override;
  bool supportsFeature(int32_t feature) const override;

  // The newest macOS feature set the device supports, or -1.
  int32_t getFeatureSet() const { return _featureSet; }

 private:
  std::string _deviceName;
  int32_t _featureSet = -1;
  bool _packedDepthStencilSupported = false;
};

}  // namespace engine::backend
