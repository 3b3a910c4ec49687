/*
 * Holds GPU limits in plain fields that the getters return as they stand; a backend's subclass
 * fills them in, and each reads zero until then.
 */
#pragma once

#include <cstdint>

namespace engine::backend {

// Facts about the GPU, gathered once by the backend.
class DeviceInfo {
 public:
  // Virtual because Device owns the backend's object through a unique_ptr to this base.
  virtual ~DeviceInfo() = default;

  virtual bool init() = 0;
  virtual const char* getVendor() const = 0;
  virtual const char* getRenderer() const = 0;
  virtual const char* getVersion() const = 0;
  virtual const char* getExtension() const = 0;
  virtual bool supportsFeature(int32_t feature) const = 0;

  int32_t getMaxVertexAttributes() const { return _maxAttributes; }
  int32_t getMaxTextureSize() const { return _maxTextureSize; }
  int32_t getMaxTextureUnits() const { return _maxTextureUnits; }
  int32_t getMaxSamplesAllowed() const { return _maxSamplesAllowed; }

 protected:
  int32_t _maxAttributes = 0;
  int32_t _maxTextureSize = 0;
  int32_t _maxTextureUnits = 0;
  int32_t _maxSamplesAllowed = 0;
};

}  // namespace engine::backend
