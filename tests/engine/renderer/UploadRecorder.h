// A recording device whose 2D textures keep every upload, descriptor and
// sampler change, so texture code can be checked without a GPU.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Configuration.h"
#include "engine/base/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/DeviceInfo.h"
#include "support/RecordingDevice.h"

namespace enginetest {

namespace be = engine::backend;

struct Upload {
  size_t width, height, level;
  std::vector<unsigned char> bytes;  // Empty for compressed uploads.
  size_t compressedLength;
};

class UploadTexture : public be::Texture2DBackend {
 public:
  explicit UploadTexture(const be::TextureDescriptor& descriptor) : Texture2DBackend(descriptor) {}

  void updateTextureDescriptor(const be::TextureDescriptor& descriptor) override {
    Texture2DBackend::updateTextureDescriptor(descriptor);
    descriptors.push_back(descriptor);
  }
  void updateSamplerDescriptor(const be::SamplerDescriptor& sampler) override { samplers.push_back(sampler); }
  void getBytes(size_t, size_t, size_t, size_t, bool, ReadPixelsCallback) override {}
  void generateMipmaps() override { _hasMipmaps = true; }
  void updateData(uint8_t* data, size_t width, size_t height, size_t level) override {
    // Bytes per pixel follow the format the descriptor gave the texture.
    const size_t length = width * height * getBitsPerElement() / 8;
    uploads.push_back({width, height, level, std::vector<unsigned char>(data, data + length), 0});
  }
  void updateCompressedData(uint8_t*, size_t width, size_t height, size_t length, size_t level) override {
    uploads.push_back({width, height, level, {}, length});
  }
  void updateSubData(size_t x, size_t y, size_t width, size_t height, size_t level, uint8_t*) override {
    subUploads.push_back({x, y, width, height, level});
  }
  void updateCompressedSubData(size_t, size_t, size_t, size_t, size_t, size_t, uint8_t*) override {}

  std::vector<be::TextureDescriptor> descriptors;
  std::vector<be::SamplerDescriptor> samplers;
  std::vector<Upload> uploads;
  std::vector<std::vector<size_t>> subUploads;
};

// Answers as a desktop GPU: 4096-pixel textures, S3TC and BGRA8888 sampled directly.
class DesktopDeviceInfo : public be::DeviceInfo {
 public:
  static constexpr int32_t kMaxTextureSize = 4096;
  DesktopDeviceInfo() { _maxTextureSize = kMaxTextureSize; }
  bool init() override { return true; }
  const char* getVendor() const override { return "recording"; }
  const char* getRenderer() const override { return "recording"; }
  const char* getVersion() const override { return "3.3"; }
  const char* getExtension() const override { return ""; }
  // Features 1 (S3TC) and 4 (BGRA8888).
  bool supportsFeature(int32_t feature) const override { return feature == 1 || feature == 4; }
};

class UploadRecordingDevice : public halcytest::RecordingDevice {
 public:
  UploadRecordingDevice() { _deviceInfo = std::make_unique<DesktopDeviceInfo>(); }
  be::TextureBackend* newTexture(const be::TextureDescriptor& descriptor) override {
    if (descriptor.textureType != be::TextureType::TEXTURE_2D) return RecordingDevice::newTexture(descriptor);
    created.push_back(descriptor);
    return new UploadTexture(descriptor);
  }
  std::vector<be::TextureDescriptor> created;
};

// Installs the device (or a kind of it the test brings) for one test.
struct ScopedUploadDevice {
  explicit ScopedUploadDevice(UploadRecordingDevice* made = new UploadRecordingDevice()) : device(made) {
    be::Device::setInstance(device);
    engine::Configuration::getInstance()->gatherGPUInfo();
  }
  // A test that queues a draw and never renders leaves the renderer pointing
  // at a command of its own locals (a texture's, say); the next test of the
  // process to render would run that freed command. Nothing queued against
  // this device outlives it.
  ~ScopedUploadDevice() {
    if (auto* director = engine::Director::existingInstance()) {
      if (auto* renderer = director->getRenderer()) renderer->clean();
    }
    engine::Configuration::destroyInstance();
    be::Device::destroyInstance();
  }
  ScopedUploadDevice(const ScopedUploadDevice&) = delete;
  ScopedUploadDevice& operator=(const ScopedUploadDevice&) = delete;
  UploadRecordingDevice* device;
};

}  // namespace enginetest
