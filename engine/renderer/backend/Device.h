#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/renderer/backend/DeviceInfo.h"
#include "engine/renderer/backend/Types.h"

namespace engine::backend {

class Buffer;
class CommandBuffer;
class DepthStencilState;
struct DepthStencilDescriptor;
class Program;
class RenderPipeline;
class ShaderModule;
class TextureBackend;
struct TextureDescriptor;

// The one GPU of the process; it makes every backend object. Objects come back
// with one reference owned by the caller, except depth-stencil states, which
// are autoreleased so a new one per render pass needs no bookkeeping.
class Device : public Ref {
 public:
  // Makes the process's device when the first caller asks for it.
  using Factory = Device* (*)();

  // The device of the process. Without one installed, the factory a backend
  // registered makes it (a null answer is tried again at the next call); with
  // neither, null.
  static Device* getInstance();
  // Registers the backend's way to make the device; null removes it.
  static void setFactory(Factory factory);
  // Installs the device of the process, taking the caller's reference; the
  // device installed before is destroyed.
  static void setInstance(Device* device);
  static void destroyInstance();

  virtual CommandBuffer* newCommandBuffer() = 0;
  virtual Buffer* newBuffer(std::size_t size, BufferType type, BufferUsage usage) = 0;
  // Null for a texture type other than 2D and cube.
  virtual TextureBackend* newTexture(const TextureDescriptor& descriptor) = 0;
  virtual DepthStencilState* createDepthStencilState(const DepthStencilDescriptor& descriptor) = 0;
  virtual RenderPipeline* newRenderPipeline() = 0;
  // False lets the next drawable be read back.
  virtual void setFrameBufferOnly(bool frameBufferOnly) = 0;
  virtual Program* newProgram(const std::string& vertexShader, const std::string& fragmentShader) = 0;
  // Gives memory freed since back to the system where the backend keeps it
  // for reuse by the next frames; the director calls it after a screen went.
  virtual void releaseFreedMemory() {}

  DeviceInfo* getDeviceInfo() const { return _deviceInfo.get(); }

  // Destroys the program and shader caches first: their objects were made by
  // this device.
  ~Device() override;

 protected:
  Device() = default;

  // Only the shader cache makes modules, so identical sources compile once.
  friend class ShaderCache;
  virtual ShaderModule* newShaderModule(ShaderStage stage, const std::string& source) = 0;

  std::unique_ptr<DeviceInfo> _deviceInfo;
};

}  // namespace engine::backend
