// A graphics backend that draws nothing and writes down every call made to
// it, so renderer behaviour can be checked without a GPU. Header-only: the
// renderer tests and benchmarks both use it.
#pragma once

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/renderer/backend/Buffer.h"
#include "engine/renderer/backend/CommandBuffer.h"
#include "engine/renderer/backend/DepthStencilState.h"
#include "engine/renderer/backend/Device.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/RenderPipeline.h"
#include "engine/renderer/backend/ShaderCache.h"
#include "engine/renderer/backend/ShaderModule.h"
#include "engine/renderer/backend/Texture2DBackend.h"
#include "engine/renderer/backend/TextureCubemapBackend.h"

namespace halcytest {

namespace be = engine::backend;

// Calls in order, as short texts such as "drawElements 3 0 6 0". With recording
// off only the counters move, which keeps benchmarks about the renderer.
struct CallLog {
  bool recording = true;
  std::vector<std::string> calls;
  size_t drawCalls = 0;
  size_t renderPasses = 0;

  template <typename... Args>
  void add(const char* name, const Args&... args) {
    if (!recording) return;
    std::ostringstream text;
    text << name;
    ((text << ' ' << args), ...);
    calls.push_back(text.str());
  }

  // The calls whose text starts with prefix.
  std::vector<std::string> matching(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const auto& call : calls) {
      if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call);
    }
    return found;
  }

  void clear() {
    calls.clear();
    drawCalls = 0;
    renderPasses = 0;
  }
};

class RecordingBuffer : public be::Buffer {
 public:
  RecordingBuffer(std::string name, size_t size, be::BufferType type, be::BufferUsage usage, CallLog& log)
      : Buffer(size, type, usage), name(std::move(name)), bytes(size, 0), _log(log) {}

  void updateData(const void* data, size_t size) override { updateSubData(data, 0, size); }
  void updateSubData(const void* data, size_t offset, size_t size) override {
    _log.add("updateSubData", name, offset, size);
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
  void getBytes(size_t, size_t, size_t, size_t, bool, ReadPixelsCallback) override {}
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

// Reflection read from the uniform and attribute declarations of the GLSL
// texts, laid out like a backend that keeps vec3 and mat3 in 16-byte rows.
class RecordingProgram : public be::Program {
 public:
  RecordingProgram(const std::string& vertex, const std::string& fragment) : Program(vertex, fragment) {
    _vertexModule = be::ShaderCache::newVertexShaderModule(vertex);
    _fragmentModule = be::ShaderCache::newFragmentShaderModule(fragment);
    if (_vertexModule) _vertexModule->retain();
    if (_fragmentModule) _fragmentModule->retain();
    parseUniforms(vertex, _stages[0]);
    parseUniforms(fragment, _stages[1]);
    parseAttributes(vertex);
  }
  ~RecordingProgram() override {
    if (_vertexModule) _vertexModule->release();
    if (_fragmentModule) _fragmentModule->release();
  }

  // Adds a uniform by hand, for reflection a test needs exactly.
  void addUniform(be::ShaderStage stage, const std::string& name, const be::UniformInfo& info) {
    auto& s = _stages[stage == be::ShaderStage::VERTEX ? 0 : 1];
    s.byName[name] = info;
    s.byLocation[info.location] = info;
    s.size = std::max<size_t>(s.size, static_cast<size_t>(info.location) + info.size);
  }

  be::UniformLocation getUniformLocation(const std::string& uniform) const override {
    be::UniformLocation location;
    const auto v = _stages[0].byName.find(uniform);
    const auto f = _stages[1].byName.find(uniform);
    if (v != _stages[0].byName.end()) location.vertexLocation = v->second.location;
    if (f != _stages[1].byName.end()) location.fragmentLocation = f->second.location;
    if (location.vertexLocation >= 0 && location.fragmentLocation >= 0)
      location.shaderStage = be::ShaderStage::VERTEX_AND_FRAGMENT;
    else if (location.vertexLocation >= 0)
      location.shaderStage = be::ShaderStage::VERTEX;
    else
      location.shaderStage = be::ShaderStage::FRAGMENT;
    return location;
  }
  be::UniformLocation getUniformLocation(be::Uniform name) const override {
    const char* text = be::getUniformName(name);
    return text ? getUniformLocation(std::string(text))
                : be::UniformLocation{-1, -1, be::ShaderStage::FRAGMENT};
  }
  int getAttributeLocation(const std::string& name) const override {
    const auto found = _attributes.find(name);
    return found == _attributes.end() ? -1 : found->second.location;
  }
  int getAttributeLocation(be::Attribute name) const override {
    const char* text = be::getAttributeName(name);
    return text ? getAttributeLocation(std::string(text)) : -1;
  }
  int getMaxVertexLocation() const override { return static_cast<int>(_stages[0].byName.size()) - 1; }
  int getMaxFragmentLocation() const override { return static_cast<int>(_stages[1].byName.size()) - 1; }
  const std::unordered_map<std::string, be::AttributeBindInfo> getActiveAttributes() const override {
    return _attributes;
  }
  size_t getUniformBufferSize(be::ShaderStage stage) const override {
    if (stage == be::ShaderStage::VERTEX) return _stages[0].size;
    if (stage == be::ShaderStage::FRAGMENT) return _stages[1].size;
    return 0;
  }
  const be::UniformInfo& getActiveUniformInfo(be::ShaderStage stage, int location) const override {
    static const be::UniformInfo none;
    const auto& byLocation = _stages[stage == be::ShaderStage::VERTEX ? 0 : 1].byLocation;
    const auto found = byLocation.find(location);
    return found == byLocation.end() ? none : found->second;
  }
  const std::unordered_map<std::string, be::UniformInfo>& getAllActiveUniformInfo(
      be::ShaderStage stage) const override {
    return _stages[stage == be::ShaderStage::VERTEX ? 0 : 1].byName;
  }

 private:
  struct Stage {
    std::unordered_map<std::string, be::UniformInfo> byName;
    std::unordered_map<int, be::UniformInfo> byLocation;
    size_t size = 0;
  };

  struct TypeLayout {
    uint32_t basicType;
    uint32_t size;
    bool matrix;
    bool convert;
  };

  static bool layoutOf(const std::string& type, TypeLayout& layout) {
    static const std::map<std::string, TypeLayout> table = {
        {"float", {0, 4, false, false}}, {"vec2", {0, 8, false, false}},  {"vec3", {0, 16, false, true}},
        {"vec4", {0, 16, false, false}}, {"mat3", {0, 48, true, true}},   {"mat4", {0, 64, true, false}},
        {"int", {1, 4, false, false}},   {"ivec3", {1, 16, false, true}}, {"bool", {2, 4, false, false}},
        {"bvec3", {2, 4, false, true}},
    };
    const auto found = table.find(type);
    if (found == table.end()) return false;
    layout = found->second;
    return true;
  }

  static void parseUniforms(const std::string& source, Stage& stage) {
    std::istringstream lines(source);
    std::string line;
    int textureBinding = 0;
    while (std::getline(lines, line)) {
      std::istringstream words(line);
      std::string keyword, type, name;
      if (!(words >> keyword >> type >> name) || keyword != "uniform") continue;
      name = name.substr(0, name.find_first_of(";["));
      if (stage.byName.count(name)) continue;
      int count = 1;
      if (const auto bracket = line.find('['); bracket != std::string::npos) {
        count = std::max(1, std::atoi(line.c_str() + bracket + 1));
      }
      be::UniformInfo info;
      info.count = count;
      info.isArray = count > 1;
      TypeLayout layout{};
      if (layoutOf(type, layout)) {
        info.type = layout.basicType;
        info.isMatrix = layout.matrix;
        info.needConvert = layout.convert;
        info.size = layout.size * static_cast<uint32_t>(count);
        info.location = static_cast<int>(stage.size);
        stage.size += info.size;
      } else {
        info.type = 3;  // A sampler: its location is the texture binding.
        info.location = textureBinding++;
      }
      info.bufferOffset = static_cast<uint32_t>(std::max(info.location, 0));
      stage.byName[name] = info;
      stage.byLocation[info.location] = info;
    }
  }

  void parseAttributes(const std::string& source) {
    std::istringstream lines(source);
    std::string line;
    while (std::getline(lines, line)) {
      std::istringstream words(line);
      std::string keyword, type, name;
      if (!(words >> keyword >> type >> name) || keyword != "attribute") continue;
      name = name.substr(0, name.find(';'));
      be::AttributeBindInfo info;
      info.attributeName = name;
      info.location = static_cast<int>(_attributes.size());
      _attributes.emplace(name, info);
    }
  }

  Stage _stages[2];
  std::unordered_map<std::string, be::AttributeBindInfo> _attributes;
  be::ShaderModule* _vertexModule = nullptr;
  be::ShaderModule* _fragmentModule = nullptr;
};

class RecordingCommandBuffer : public be::CommandBuffer {
 public:
  explicit RecordingCommandBuffer(CallLog& log) : _log(log) {}

  void beginFrame() override { _log.add("beginFrame"); }
  void beginRenderPass(const be::RenderPassDescriptor& descriptor) override {
    lastRenderPass = descriptor;
    _log.renderPasses++;
    _log.add("beginRenderPass", static_cast<int>(descriptor.needClearColor),
             static_cast<int>(descriptor.needClearDepth), static_cast<int>(descriptor.needClearStencil),
             static_cast<int>(descriptor.depthTestEnabled), static_cast<int>(descriptor.stencilTestEnabled));
  }
  void setRenderPipeline(be::RenderPipeline*) override { _log.add("setRenderPipeline"); }
  void setViewport(int32_t x, int32_t y, int32_t w, int32_t h) override {
    _log.add("setViewport", x, y, w, h);
  }
  void setCullMode(be::CullMode mode) override { _log.add("setCullMode", static_cast<int>(mode)); }
  void setWinding(be::Winding winding) override { _log.add("setWinding", static_cast<int>(winding)); }
  void setVertexBuffer(be::Buffer* buffer) override { _log.add("setVertexBuffer", nameOf(buffer)); }
  void setProgramState(be::ProgramState* state) override {
    lastProgramState = state;
    _log.add("setProgramState");
  }
  void setIndexBuffer(be::Buffer* buffer) override { _log.add("setIndexBuffer", nameOf(buffer)); }
  void drawArrays(be::PrimitiveType type, size_t start, size_t count) override {
    _log.drawCalls++;
    _log.add("drawArrays", static_cast<int>(type), start, count);
  }
  void drawElements(be::PrimitiveType type, be::IndexFormat format, size_t count, size_t offset) override {
    _log.drawCalls++;
    _log.add("drawElements", static_cast<int>(type), static_cast<int>(format), count, offset);
  }
  void endRenderPass() override { _log.add("endRenderPass"); }
  void endFrame() override { _log.add("endFrame"); }
  void setLineWidth(float width) override { _log.add("setLineWidth", width); }
  void setScissorRect(bool enabled, float x, float y, float w, float h) override {
    _log.add("setScissorRect", static_cast<int>(enabled), x, y, w, h);
  }
  void setDepthStencilState(be::DepthStencilState* state) override {
    lastDepthStencil =
        state ? std::make_unique<be::DepthStencilDescriptor>(state->getDepthStencilInfo()) : nullptr;
    if (!state) {
      _log.add("setDepthStencilState none");
      return;
    }
    const auto& info = state->getDepthStencilInfo();
    _log.add("setDepthStencilState", static_cast<int>(info.depthTestEnabled),
             static_cast<int>(info.depthWriteEnabled), static_cast<int>(info.stencilTestEnabled));
  }
  void captureScreen(CaptureScreenCallback callback) override {
    _log.add("captureScreen");
    captures.push_back(std::move(callback));
  }

  be::RenderPassDescriptor lastRenderPass;
  be::ProgramState* lastProgramState = nullptr;
  std::unique_ptr<be::DepthStencilDescriptor> lastDepthStencil;
  std::vector<CaptureScreenCallback> captures;

 private:
  static std::string nameOf(be::Buffer* buffer) {
    auto* recording = dynamic_cast<RecordingBuffer*>(buffer);
    return recording ? recording->name : std::string("null");
  }
  CallLog& _log;
};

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
