#include "engine/base/Configuration.h"

#include "engine/renderer/backend/Device.h"

namespace engine {

namespace {

// What desktop OpenGL drivers report at the least for our window sizes.
constexpr int32_t kDefaultMaxTextureSize = 16384;

}  // namespace

Configuration* Configuration::getInstance() {
  static Configuration configuration;
  return &configuration;
}

int32_t Configuration::getMaxTextureSize() const {
  auto* device = backend::Device::getInstance();
  auto* info = device != nullptr ? device->getDeviceInfo() : nullptr;
  if (info != nullptr && info->getMaxTextureSize() > 0) return info->getMaxTextureSize();
  return kDefaultMaxTextureSize;
}

}  // namespace engine
