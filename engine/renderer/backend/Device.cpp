#include "engine/renderer/backend/Device.h"

#include "engine/renderer/backend/ProgramCache.h"
#include "engine/renderer/backend/ShaderCache.h"

namespace engine::backend {

namespace {
Device* gInstance = nullptr;
Device::Factory gFactory = nullptr;
}  // namespace

Device* Device::getInstance() {
  if (!gInstance && gFactory) {
    gInstance = gFactory();
  }
  return gInstance;
}

void Device::setFactory(Factory factory) { gFactory = factory; }

void Device::setInstance(Device* device) {
  if (device == gInstance) {
    return;
  }
  destroyInstance();
  gInstance = device;
}

void Device::destroyInstance() {
  Device* device = gInstance;
  gInstance = nullptr;
  if (device) {
    device->release();
  }
}

Device::~Device() {
  // The program cache releases its programs and then the shader cache; the
  // shader cache may also exist alone, for custom programs.
  ProgramCache::destroyInstance();
  ShaderCache::destroyInstance();
  if (gInstance == this) {
    gInstance = nullptr;
  }
}

}  // namespace engine::backend
