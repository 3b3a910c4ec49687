// Backend objects that keep what they are given and draw nothing.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "engine/renderer/backend/Buffer.h"
#include "engine/renderer/backend/DepthStencilState.h"
#include "engine/renderer/backend/RenderPipeline.h"
#include "engine/renderer/backend/ShaderModule.h"
#include "engine/renderer/backend/Texture2DBackend.h"
#include "engine/renderer/backend/TextureCubemapBackend.h"
#include "support/CallLog.h"

namespace halcytest {

namespace be = engine::backend;

// Buffers, pipelines, states, shader modules and textures that a test can inspect after the
// renderer has used them. A buffer keeps a byte copy of what was uploaded and, like the pipeline,
// reports to a CallLog held by reference, which must outlive it. States and shader modules hold
// what they were constructed with, while the textures drop the pixel data they are handed.
class RecordingBuffer : public be::Buffer {
 public:
  RecordingBuffer(std::string name, size_t size, be::BufferType type, be::BufferUsage usage, CallLog& log)
      : Buffer(size, type, usage), name(std::move(name)), bytes(size, 0), _log(log) {}

  // Goes through updateSubData, so a full update shows in the log as one with offset 0.
  void updateData(const void* data, size_t size) override { updateSubData(data, 0, size); }
  void updateSubData(const void* data, size_t offset, size_t size) override {
    _log.add("updateSubData", name, offset, size);
    // A write past the end is counted and dropped whole, so bytes keeps its earlier content:
    // offset 12 with 8 bytes overruns a buffer of 16. The call is in the log either way.
    if (offset + size <= bytes.size())
      std::memcpy(bytes.data() + offset, data, size);
    else
      overruns++;
  }
  void usingDefaultStoredData(bool) override {}

  std::string name;
  std::vector<unsigned char> bytes;
  int overruns = 0;

 private:
  CallLog& _log;
};

class RecordingRenderPipeline : public be::RenderPipeline {
 public:
  explicit RecordingRenderPipeline(CallLog& log) : _log(log) {}
  // Keeps the whole descriptor for tests but logs just the blend switch and the two RGB factors;
  // the render pass is ignored.
  void update(const be::PipelineDescriptor& pipeline, const be::RenderPassDescriptor&) override {
    lastPipeline = pipeline;
    _log.add("pipelineUpdate", static_cast<int>(pipeline.blendDescriptor.blendEnabled),
             static_cast<int>(pipeline.blendDescriptor.sourceRGBBlendFactor),
             static_cast<int>(pipeline.blendDescriptor.destinationRGBBlendFactor));
  }
  be::PipelineDescriptor lastPipeline;

 private:
  CallLog& _log;
};

class RecordingDepthStencilState : public be::DepthStencilState {
 public:
  explicit RecordingDepthStencilState(const be::DepthStencilDescriptor& descriptor)
      : DepthStencilState(descriptor) {}
};

class RecordingShaderModule : public be::ShaderModule {
 public:
  RecordingShaderModule(be::ShaderStage stage, std::string source)
      : ShaderModule(stage), source(std::move(source)) {}
  std::string source;
};

class RecordingTexture2D : public be::Texture2DBackend {
 public:
  explicit RecordingTexture2D(const be::TextureDescriptor& descriptor) : Texture2DBackend(descriptor) {}
  void updateSamplerDescriptor(const be::SamplerDescriptor&) override {}
  // The callback is never called, so code that waits for pixels gets no answer.
  void getBytes(size_t, size_t, size_t, size_t, bool, ReadPixelsCallback) override {}
  // Sets the flag alone; no mipmap level is made.
  void generateMipmaps() override { _hasMipmaps = true; }
  void updateData(uint8_t*, size_t, size_t, size_t) override {}
  void updateCompressedData(uint8_t*, size_t, size_t, size_t, size_t) override {}
  void updateSubData(size_t, size_t, size_t, size_t, size_t, uint8_t*) override {}
  void updateCompressedSubData(size_t, size_t, size_t, size_t, size_t, size_t, uint8_t*) override {}
};

class RecordingTextureCube : public be::TextureCubemapBackend {
 public:
  explicit RecordingTextureCube(const be::TextureDescriptor& descriptor)
      : TextureCubemapBackend(descriptor) {}
  void updateSamplerDescriptor(const be::SamplerDescriptor&) override {}
  void getBytes(size_t, size_t, size_t, size_t, bool, ReadPixelsCallback) override {}
  void generateMipmaps() override {}
  void updateFaceData(be::TextureCubeFace, void*) override {}
};

}  // namespace halcytest
