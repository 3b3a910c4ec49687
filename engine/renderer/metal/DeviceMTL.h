// The process's GPU device on the Metal layer, made on the first Device::getInstance
// once the window has handed over its layer. It also keeps the window's layer and
// the drawable of the frame being drawn.
#pragma once

#include <memory>
#include <string>

#include "engine/renderer/backend/Device.h"

namespace mtl {
class CommandQueue;
class Device;
class Drawable;
class Layer;
}  // namespace mtl

namespace engine::backend {

class DeviceMTL : public Device {
 public:
  // The window calls this with its layer before anything asks for the device;
  // from then on Device::getInstance makes a DeviceMTL on that layer. The layer
  // is not owned: the window keeps it alive. Null forgets it.
  static void setMetalLayer(mtl::Layer* layer);
  static mtl::Layer* getMetalLayer();

  // The drawable of the frame, fetched from the layer on first use in a frame;
  // null without a layer or while the layer has no size.
  static const std::shared_ptr<mtl::Drawable>& currentDrawable();
  // The drawable of the frame if the frame fetched one, without fetching it.
  static const std::shared_ptr<mtl::Drawable>& fetchedDrawable();
  // Called at the end of every frame, so the next frame draws into a new drawable.
  static void clearCurrentDrawable();

  // Takes the Metal device from the layer set before; without one, the device
  // and its queue stay null and nothing can be drawn.
  DeviceMTL();
  ~DeviceMTL() override;

  CommandBuffer* newCommandBuffer() override;
  Buffer* newBuffer(std::size_t size, BufferType type, BufferUsage usage) override;
  TextureBackend* newTexture(const TextureDescriptor& descriptor) override;
  DepthStencilState* createDepthStencilState(const DepthStencilDescriptor& descriptor) override;
  RenderPipeline* newRenderPipeline() override;
  void setFrameBufferOnly(bool frameBufferOnly) override;
  Program* newProgram(const std::string& vertexShader, const std::string& fragmentShader) override;
  void releaseFreedMemory() override;

  const std::shared_ptr<mtl::Device>& getMTLDevice() const { return _mtlDevice; }
  // Shared by every command buffer, mipmap pass and read-back of the process.
  const std::shared_ptr<mtl::CommandQueue>& getMTLCommandQueue() const { return _mtlCommandQueue; }

 protected:
  ShaderModule* newShaderModule(ShaderStage stage, const std::string& source) override;

 private:
  std::shared_ptr<mtl::Device> _mtlDevice;
  std::shared_ptr<mtl::CommandQueue> _mtlCommandQueue;
};

}  // namespace engine::backend
