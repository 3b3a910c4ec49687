/*
 * Asks the device for its name, its packed depth-stencil support and its feature set in the
 * constructor, and answers later queries from those stored values. init derives the limits from
 * the stored feature set, where -1 means none and gives zeros.
 */
#include "engine/renderer/metal/DeviceInfoMTL.h"

#include <array>

#include "platform/gpu/Device.h"

namespace engine::backend {

namespace {

struct FeatureSetName {
  int32_t featureSet;
  const char* name;
};

// Newest first: the probe keeps the first one the device supports.
constexpr std::array<FeatureSetName, 6> kFeatureSets = {{
    {10005, "macOS_GPUFamily2_v1"},
    {10004, "macOS_GPUFamily1_v4"},
    {10003, "macOS_GPUFamily1_v3"},
    {10002, "macOS_ReadWriteTextureTier2"},
    {10001, "macOS_GPUFamily1_v2"},
    {10000, "macOS_GPUFamily1_v1"},
}};

}  // namespace

DeviceInfoMTL::DeviceInfoMTL(const mtl::Device* device) {
  if (!device) {
    return;
  }
  _deviceName = device->name();
  _packedDepthStencilSupported = device->isDepth24Stencil8PixelFormatSupported();
  for (const auto& entry : kFeatureSets) {
    // A device that supports 10003, 10001 and 10000 stops the loop at 10003, and getVersion later
    // returns "macOS_GPUFamily1_v3".
    if (device->supportsFeatureSet(static_cast<uint32_t>(entry.featureSet))) {
      _featureSet = entry.featureSet;
      break;
    }
  }
}

bool DeviceInfoMTL::init() {
  // Every macOS family offers the same limits; a device without one offers none.
  const bool known = _featureSet != -1;
  _maxAttributes = known ? 31 : 0;
  _maxTextureSize = known ? 16384 : 0;
  _maxTextureUnits = known ? 128 : 0;
  _maxSamplesAllowed = known ? 16 : 0;
  return true;
}

const char* DeviceInfoMTL::getVendor() const { return ""; }

// The pointer leads into this object's own string, so it is valid only as long as the object
// lives.
const char* DeviceInfoMTL::getRenderer() const { return _deviceName.c_str(); }

const char* DeviceInfoMTL::getVersion() const {
  for (const auto& entry : kFeatureSets) {
    if (entry.featureSet == _featureSet) {
      return entry.name;
    }
  }
  return "";
}

const char* DeviceInfoMTL::getExtension() const { return ""; }

bool DeviceInfoMTL::supportsFeature(int32_t feature) const {
  switch (feature) {
    case S3TC:
      return _featureSet != -1;
    case BGRA8888:
      return true;
    case PACKED_DEPTH_STENCIL:
      return _packedDepthStencilSupported;
    default:
      return false;
  }
}

}  // namespace engine::backend
