// A graphics backend that draws nothing and writes down every call made to
// it, so renderer behaviour can be checked without a GPU. Header-only: the
// renderer tests and benchmarks both use it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/renderer/backend/Device.h"
#include "support/CallLog.h"
#include "support/RecordingCommandBuffer.h"
#include "support/RecordingProgram.h"
#include "support/RecordingResources.h"

namespace halcytest {

namespace be = engine::backend;

class RecordingDevice : public be::Device {
 public:
  be::CommandBuffer* newCommandBuffer() override {
    log.add("newCommandBuffer");
    lastCommandBuffer = new RecordingCommandBuffer(log);
    return lastCommandBuffer;
  }
  be::Buffer* newBuffer(size_t size, be::BufferType type, be::BufferUsage usage) override {
    if (failBuffersFrom >= 0 && buffersMade >= failBuffersFrom) return nullptr;
    const bool vertex = type == be::BufferType::VERTEX;
    const std::string name =
        (vertex ? "vb" : "ib") + std::to_string(vertex ? vertexBuffers++ : indexBuffers++);
    buffersMade++;
    log.add("newBuffer", name, size, static_cast<int>(usage));
    auto* buffer = new RecordingBuffer(name, size, type, usage, log);
    buffers[name] = buffer;
    return buffer;
  }
  be::TextureBackend* newTexture(const be::TextureDescriptor& descriptor) override {
    switch (descriptor.textureType) {
      case be::TextureType::TEXTURE_2D:
        return new RecordingTexture2D(descriptor);
      case be::TextureType::TEXTURE_CUBE:
        return new RecordingTextureCube(descriptor);
    }
    return nullptr;
  }
  be::DepthStencilState* createDepthStencilState(const be::DepthStencilDescriptor& descriptor) override {
    // Autoreleased in a real backend; the test keeps them until it ends.
    depthStencilStates.push_back(std::make_unique<RecordingDepthStencilState>(descriptor));
    return depthStencilStates.back().get();
  }
  be::RenderPipeline* newRenderPipeline() override {
    lastPipeline = new RecordingRenderPipeline(log);
    return lastPipeline;
  }
  void setFrameBufferOnly(bool frameBufferOnly) override {
    log.add("setFrameBufferOnly", static_cast<int>(frameBufferOnly));
  }
  be::Program* newProgram(const std::string& vertexShader, const std::string& fragmentShader) override {
    programsMade++;
    return new RecordingProgram(vertexShader, fragmentShader);
  }

  CallLog log;
  RecordingCommandBuffer* lastCommandBuffer = nullptr;
  RecordingRenderPipeline* lastPipeline = nullptr;
  std::map<std::string, RecordingBuffer*> buffers;  // Not owned.
  std::vector<std::unique_ptr<RecordingDepthStencilState>> depthStencilStates;
  int programsMade = 0;
  int modulesMade = 0;
  int buffersMade = 0;
  int failBuffersFrom = -1;  // Buffer creations from this one on fail.

 protected:
  be::ShaderModule* newShaderModule(be::ShaderStage stage, const std::string& source) override {
    modulesMade++;
    return new RecordingShaderModule(stage, source);
  }

 private:
  int vertexBuffers = 0;
  int indexBuffers = 0;
};

// Installs a fresh recording device for one test and removes it afterwards.
class ScopedRecordingDevice {
 public:
  ScopedRecordingDevice() : device(new RecordingDevice()) { be::Device::setInstance(device); }
  ~ScopedRecordingDevice() { be::Device::destroyInstance(); }
  ScopedRecordingDevice(const ScopedRecordingDevice&) = delete;
  ScopedRecordingDevice& operator=(const ScopedRecordingDevice&) = delete;

  RecordingDevice* operator->() const { return device; }
  RecordingDevice* device;
};

}  // namespace halcytest
