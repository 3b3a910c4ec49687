/*
 * Makes the Metal versions of the backend's objects, and holds the window's layer and the frame's
 * drawable in two file-level variables that the static methods share. The layer has to be set
 * first: that call installs the factory, and the constructor takes the device from the layer and
 * the queue from the device. Within a frame the first currentDrawable call fetches the drawable,
 * later calls return the same one, and clearCurrentDrawable ends that.
 */
#include "engine/renderer/metal/DeviceMTL.h"

#include <new>

#include "engine/renderer/metal/BufferMTL.h"
#include "engine/renderer/metal/CommandBufferMTL.h"
#include "engine/renderer/metal/DepthStencilStateMTL.h"
#include "engine/renderer/metal/DeviceInfoMTL.h"
#include "engine/renderer/metal/ProgramMTL.h"
#include "engine/renderer/metal/RenderPipelineMTL.h"
#include "engine/renderer/metal/ShaderModuleMTL.h"
#include "engine/renderer/metal/TextureCubeMTL.h"
#include "engine/renderer/metal/TextureMTL.h"
#include "engine/renderer/metal/Utils.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Drawable.h"
#include "platform/gpu/Layer.h"

namespace engine::backend {

namespace {

// Main thread only, like everything that draws.
mtl::Layer* gLayer = nullptr;
std::shared_ptr<mtl::Drawable> gCurrentDrawable;

Device* makeDevice() { return new (std::nothrow) DeviceMTL(); }

}  // namespace

// A drawable fetched from the previous layer is dropped with it. A null layer also removes the
// factory, while a device already made keeps its own references to the GPU device and queue.
void DeviceMTL::setMetalLayer(mtl::Layer* layer) {
  gLayer = layer;
  gCurrentDrawable.reset();
  Device::setFactory(layer ? &makeDevice : nullptr);
}

mtl::Layer* DeviceMTL::getMetalLayer() { return gLayer; }

const std::shared_ptr<mtl::Drawable>& DeviceMTL::currentDrawable() {
  // A null result is not remembered: if nextDrawable gave none, the next call asks the layer
  // again.
  if (!gCurrentDrawable && gLayer) {
    gCurrentDrawable = gLayer->nextDrawable();
  }
  return gCurrentDrawable;
}

// Returns a reference to the shared slot, which turns null at clearCurrentDrawable; copy the
// pointer to keep the drawable longer.
const std::shared_ptr<mtl::Drawable>& DeviceMTL::fetchedDrawable() { return gCurrentDrawable; }

void DeviceMTL::clearCurrentDrawable() { gCurrentDrawable.reset(); }

DeviceMTL::DeviceMTL() {
  if (gLayer) {
    _mtlDevice = gLayer->device();
  }
  if (_mtlDevice) {
    _mtlCommandQueue = _mtlDevice->newCommandQueue();
  }
  auto info = std::make_unique<DeviceInfoMTL>(_mtlDevice.get());
  if (info->init()) {
    _deviceInfo = std::move(info);
  }
}

DeviceMTL::~DeviceMTL() {
  // Normal runs keep the device to the end. When it does go (tests), the GPU
  // objects it made for the frame go with it, while the GL context still exists.
  gCurrentDrawable.reset();
  Utils::releaseDefaultDepthStencilTexture();
}

CommandBuffer* DeviceMTL::newCommandBuffer() { return new (std::nothrow) CommandBufferMTL(this); }

Buffer* DeviceMTL::newBuffer(std::size_t size, BufferType type, BufferUsage usage) {
  return new (std::nothrow) BufferMTL(_mtlDevice, size, type, usage);
}

TextureBackend* DeviceMTL::newTexture(const TextureDescriptor& descriptor) {
  switch (descriptor.textureType) {
    case TextureType::TEXTURE_2D:
      return new (std::nothrow) TextureMTL(_mtlDevice, descriptor);
    case TextureType::TEXTURE_CUBE:
      return new (std::nothrow) TextureCubeMTL(_mtlDevice, descriptor);
  }
  return nullptr;
}

// Unlike the results of the new... methods, this one is already autoreleased, so a caller that
// keeps it has to retain it.
DepthStencilState* DeviceMTL::createDepthStencilState(const DepthStencilDescriptor& descriptor) {
  auto* state = new (std::nothrow) DepthStencilStateMTL(_mtlDevice, descriptor);
  if (state) {
    state->autorelease();
  }
  return state;
}

RenderPipeline* DeviceMTL::newRenderPipeline() { return new (std::nothrow) RenderPipelineMTL(_mtlDevice); }

void DeviceMTL::setFrameBufferOnly(bool frameBufferOnly) {
  if (gLayer) {
    gLayer->setFramebufferOnly(frameBufferOnly);
  }
}

void DeviceMTL::releaseFreedMemory() { mtl::Device::releaseFreedMemory(); }

Program* DeviceMTL::newProgram(const std::string& vertexShader, const std::string& fragmentShader) {
  return new (std::nothrow) ProgramMTL(vertexShader, fragmentShader);
}

ShaderModule* DeviceMTL::newShaderModule(ShaderStage stage, const std::string& source) {
  return new (std::nothrow) ShaderModuleMTL(_mtlDevice, stage, source);
}

}  // namespace engine::backend
