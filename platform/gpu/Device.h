// The GPU: facts about it and the factories of every other object of the layer.
//
// A device wraps the GL 3.3 core context current on the calling thread when it is
// made; every object it makes uses that context, which must be current whenever
// they are used or destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gpu/Types.h"

namespace mtl {

class Buffer;
class CommandQueue;
class DepthStencilState;
class Error;
class GlResources;
class Library;
class RenderPipelineState;
class SamplerState;
class Texture;
struct DepthStencilDescriptor;
struct RenderPipelineDescriptor;
struct SamplerDescriptor;
struct TextureDescriptor;

class Device {
 public:
  // Null when no GL 3.3 (or later) core context is current.
  static std::shared_ptr<Device> createSystemDefaultDevice();
  // Gives the heap memory freed since back to the system, which the device
  // keeps for the next frames while a screen stays the same: called once what
  // a screen that went held (its textures, its nodes) has been freed.
  static void releaseFreedMemory();
  Device(std::string name, std::shared_ptr<GlResources> resources);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // The GL renderer string.
  const std::string& name() const { return name_; }
  // Every GL 3.3 driver offers what the macOS families 10000-10005 promise the
  // engine (S3TC included); other numbers are unknown here.
  bool supportsFeatureSet(uint32_t featureSet) const;
  bool supportsFeatureSet(FeatureSet featureSet) const {
    return supportsFeatureSet(static_cast<uint32_t>(featureSet));
  }
  bool isDepth24Stencil8PixelFormatSupported() const { return true; }

  std::shared_ptr<CommandQueue> newCommandQueue();
  // options are Metal resource options; every buffer is CPU-writable here.
  std::shared_ptr<Buffer> newBuffer(size_t length, uint32_t options);
  // Null for a format the layer cannot store or an empty size.
  std::shared_ptr<Texture> newTexture(const TextureDescriptor& descriptor);
  std::shared_ptr<SamplerState> newSamplerState(const SamplerDescriptor& descriptor);
  std::shared_ptr<DepthStencilState> newDepthStencilState(const DepthStencilDescriptor& descriptor);
  // Null, with error set, when a function is missing or the pair does not link.
  std::shared_ptr<RenderPipelineState> newRenderPipelineState(const RenderPipelineDescriptor& descriptor,
                                                              std::shared_ptr<Error>* error);
  // Compiles translated source (see ShaderTranslator). Null, with error set, when
  // the text is not translated source or GL refuses it.
  std::shared_ptr<Library> newLibraryWithSource(const std::string& source, std::shared_ptr<Error>* error);

  const std::shared_ptr<GlResources>& glResources() const { return resources_; }

 private:
  std::string name_;
  std::shared_ptr<GlResources> resources_;
};

}  // namespace mtl
