#include "engine/base/Configuration.h"

#include <new>

#include "engine/base/EngineVersion.h"
#include "engine/base/EventCustom.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/DeviceInfo.h"

namespace engine {
namespace {

Configuration* sharedConfiguration = nullptr;

const backend::DeviceInfo* installedDeviceInfo() {
  backend::Device* device = backend::Device::getInstance();
  return device ? device->getDeviceInfo() : nullptr;
}

}  // namespace

Configuration::Configuration() : _loadedEvent(new (std::nothrow) EventCustom("config_file_loaded")) {}

Configuration::~Configuration() {
  if (_loadedEvent) _loadedEvent->release();
}

Configuration* Configuration::getInstance() {
  if (!sharedConfiguration) {
    sharedConfiguration = new (std::nothrow) Configuration();
    sharedConfiguration->init();
  }
  return sharedConfiguration;
}

void Configuration::destroyInstance() {
  if (sharedConfiguration) sharedConfiguration->release();
  sharedConfiguration = nullptr;
}

bool Configuration::init() {
  _valueDict["engine.version"] = Value(engineVersion());
  _valueDict["engine.compiled_with_profiler"] = Value(false);
  _valueDict["engine.compiled_with_gl_state_cache"] = Value(true);
  _valueDict["engine.build_type"] = Value("RELEASE");
  return true;
}

void Configuration::gatherGPUInfo() {
  if (const backend::DeviceInfo* info = installedDeviceInfo()) gatherGPUInfo(*info);
}

void Configuration::gatherGPUInfo(const backend::DeviceInfo& info) {
  _valueDict["vendor"] = Value(info.getVendor());
  _valueDict["renderer"] = Value(info.getRenderer());
  _valueDict["version"] = Value(info.getVersion());
  _valueDict["max_texture_size"] = Value(info.getMaxTextureSize());
  _valueDict["max_vertex_attributes"] = Value(info.getMaxVertexAttributes());
  _valueDict["max_texture_units"] = Value(info.getMaxTextureUnits());
  _valueDict["max_samples_allowed"] = Value(info.getMaxSamplesAllowed());

  _supportsNPOT = true;
  _valueDict["supports_NPOT"] = Value(true);

  // The device's feature query, features 0 to 9 in order.
  struct Feature {
    bool Configuration::*flag;
    const char* key;
  };
  static constexpr Feature kFeatures[] = {
      {&Configuration::_supportsETC1, "supports_ETC1"},
      {&Configuration::_supportsS3TC, "supports_S3TC"},
      {&Configuration::_supportsATITC, "supports_ATITC"},
      {&Configuration::_supportsPVRTC, "supports_PVRTC"},
      {&Configuration::_supportsBGRA8888, "supports_BGRA8888"},
      {&Configuration::_supportsDiscardFramebuffer, "supports_discard_framebuffer"},
      {&Configuration::_supportsOESPackedDepthStencil, "supports_OES_packed_depth_stencil"},
      {&Configuration::_supportsShareableVAO, "supports_vertex_array_object"},
      {&Configuration::_supportsOESMapBuffer, "supports_OES_map_buffer"},
      {&Configuration::_supportsOESDepth24, "supports_OES_depth24"},
  };
  for (int32_t feature = 0; feature < 10; ++feature) {
    bool supported = info.supportsFeature(feature);
    this->*kFeatures[feature].flag = supported;
    _valueDict[kFeatures[feature].key] = Value(supported);
  }

  const char* extensions = info.getExtension();
  _glExtensions = extensions ? extensions : "";
}

std::string Configuration::getInfo() const { return Value(_valueDict).getDescription(); }

const Value& Configuration::getValue(const std::string& key, const Value& defaultValue) const {
  auto found = _valueDict.find(key);
  return found == _valueDict.end() ? defaultValue : found->second;
}

void Configuration::setValue(const std::string& key, const Value& value) { _valueDict[key] = value; }

bool Configuration::checkForGLExtension(const std::string& searchName) const {
  return _glExtensions.find(searchName) != std::string::npos;
}

int Configuration::getMaxTextureSize() const {
  const backend::DeviceInfo* info = installedDeviceInfo();
  return info ? info->getMaxTextureSize() : 0;
}

int Configuration::getMaxTextureUnits() const {
  const backend::DeviceInfo* info = installedDeviceInfo();
  return info ? info->getMaxTextureUnits() : 0;
}

int Configuration::getMaxVertexAttributes() const {
  const backend::DeviceInfo* info = installedDeviceInfo();
  return info ? info->getMaxVertexAttributes() : 0;
}

}  // namespace engine
