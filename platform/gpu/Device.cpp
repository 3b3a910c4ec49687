#include "platform/gpu/Device.h"

#include <epoxy/gl.h>
#include <malloc.h>

#include "platform/gpu/Buffer.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/DepthStencilState.h"
#include "platform/gpu/Error.h"
#include "platform/gpu/Function.h"
#include "platform/gpu/GlFormat.h"
#include "platform/gpu/GlResources.h"
#include "platform/gpu/Library.h"
#include "platform/gpu/ProgramBinaryCache.h"
#include "platform/gpu/RenderPipelineState.h"
#include "platform/gpu/SamplerState.h"
#include "platform/gpu/ShaderReflection.h"
#include "platform/gpu/Texture.h"

namespace mtl {
namespace {

void setError(std::shared_ptr<Error>* error, Error::Code code, std::string text) {
  if (error != nullptr) *error = Error::make(code, std::move(text));
}

}  // namespace

namespace {

// The software rasteriser takes megabytes of working memory from the heap for
// every frame and gives them back at its end. With the C library's default
// policy those bytes go back to the kernel each time (trimmed or unmapped) and
// come back as fresh zeroed pages, so a frame spent a fifth of its time in page
// faults. Keeping up to these sizes inside the heap lets frames reuse them.
constexpr int kKeptHeapBytes = 64 << 20;
constexpr int kLargestHeapBlock = 32 << 20;

void keepFrameMemoryInHeap() {
  static const bool done = [] {
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, kKeptHeapBytes);
    mallopt(M_TOP_PAD, 1 << 20);
    return true;
  }();
  (void)done;
}

}  // namespace

void Device::releaseFreedMemory() { malloc_trim(0); }

std::shared_ptr<Device> Device::createSystemDefaultDevice() {
  if (epoxy_gl_version() < 33 || !epoxy_is_desktop_gl()) return nullptr;
  keepFrameMemoryInHeap();
  // Metal's point primitives take their size from the vertex shader, and its cube
  // maps filter across faces.
  glEnable(GL_PROGRAM_POINT_SIZE);
  glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return std::make_shared<Device>(renderer != nullptr ? renderer : "", std::make_shared<GlResources>());
}

Device::Device(std::string name, std::shared_ptr<GlResources> resources)
    : name_(std::move(name)), resources_(std::move(resources)) {}

Device::~Device() = default;

bool Device::supportsFeatureSet(uint32_t featureSet) const {
  return featureSet >= static_cast<uint32_t>(FeatureSet::macOS_GPUFamily1_v1) &&
         featureSet <= static_cast<uint32_t>(FeatureSet::macOS_GPUFamily2_v1);
}

std::shared_ptr<CommandQueue> Device::newCommandQueue() { return std::make_shared<CommandQueue>(resources_); }

std::shared_ptr<Buffer> Device::newBuffer(size_t length, uint32_t /*options*/) {
  return std::make_shared<Buffer>(resources_, length);
}

std::shared_ptr<Texture> Device::newTexture(const TextureDescriptor& descriptor) {
  if (glFormatOf(descriptor.pixelFormat) == nullptr || descriptor.width == 0 || descriptor.height == 0 ||
      descriptor.mipmapLevelCount == 0) {
    return nullptr;
  }
  return std::make_shared<Texture>(resources_, descriptor);
}

std::shared_ptr<SamplerState> Device::newSamplerState(const SamplerDescriptor& descriptor) {
  return std::make_shared<SamplerState>(descriptor);
}

std::shared_ptr<DepthStencilState> Device::newDepthStencilState(const DepthStencilDescriptor& descriptor) {
  return std::make_shared<DepthStencilState>(descriptor);
}

std::shared_ptr<RenderPipelineState> Device::newRenderPipelineState(
    const RenderPipelineDescriptor& descriptor, std::shared_ptr<Error>* error) {
  const auto& vertex = descriptor.vertexFunction;
  const auto& fragment = descriptor.fragmentFunction;
  if (!vertex || vertex->stage() != ShaderStage::Vertex || !fragment ||
      fragment->stage() != ShaderStage::Fragment) {
    setError(error, Error::InvalidArgument, "a vertex and a fragment function are required");
    return nullptr;
  }
  std::string log;
  auto program = resources_->program(*vertex, *fragment, log);
  if (!program) {
    setError(error, Error::PipelineFailure, log);
    return nullptr;
  }
  return std::make_shared<RenderPipelineState>(descriptor, std::move(program));
}

std::shared_ptr<Library> Device::newLibraryWithSource(const std::string& source,
                                                      std::shared_ptr<Error>* error) {
  auto reflection = ShaderReflection::fromHeader(source);
  if (!reflection) {
    setError(error, Error::LibraryCompileFailure, "the source names no entry point");
    return nullptr;
  }
  std::string name = reflection->entryPointName();
  // Source this driver compiled before compiles when a program first needs it,
  // which a program found as a binary never does.
  if (ProgramBinaryCache::shared().knowsCompiled(reflection->stage, source)) {
    return std::make_shared<Library>(
        std::make_shared<Function>(std::move(name), source, std::move(*reflection)));
  }
  std::string log;
  GLuint shader = compileShader(reflection->stage, source, log);
  if (shader == 0) {
    setError(error, Error::LibraryCompileFailure, log);
    return nullptr;
  }
  ProgramBinaryCache::shared().rememberCompiled(reflection->stage, source);
  return std::make_shared<Library>(
      std::make_shared<Function>(std::move(name), source, shader, std::move(*reflection)));
}

}  // namespace mtl
