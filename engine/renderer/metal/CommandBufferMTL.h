// Encodes the renderer's frames for the Metal layer.
//
// At most three frames are in flight: a frame waits at its start until the GPU
// has completed the frame three before it. Viewports and scissor rectangles
// arrive with the origin at the bottom left and leave with Metal's top-left
// origin; each draw sends the current program state's uniforms and textures.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/renderer/backend/CommandBuffer.h"
#include "engine/renderer/metal/FrameSemaphore.h"
#include "platform/gpu/ScissorRegion.h"

namespace mtl {
class Buffer;
class CommandBuffer;
class CommandQueue;
class DepthStencilState;
class RenderCommandEncoder;
class Texture;
}  // namespace mtl

namespace engine::backend {

class DeviceMTL;
class RenderPipelineMTL;

class CommandBufferMTL : public CommandBuffer {
 public:
  static constexpr int kMaxFramesInFlight = 3;

  explicit CommandBufferMTL(DeviceMTL* device);
  ~CommandBufferMTL() override;
  CommandBufferMTL(const CommandBufferMTL&) = delete;
  CommandBufferMTL& operator=(const CommandBufferMTL&) = delete;

  void beginFrame() override;
  void beginRenderPass(const RenderPassDescriptor& descriptor) override;
  void setRenderPipeline(RenderPipeline* renderPipeline) override;
  void setViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void setCullMode(CullMode mode) override;
  void setWinding(Winding winding) override;
  void setVertexBuffer(Buffer* buffer) override;
  void setProgramState(ProgramState* programState) override;
  void setIndexBuffer(Buffer* buffer) override;
  void drawArrays(PrimitiveType primitiveType, std::size_t start, std::size_t count) override;
  void drawElements(PrimitiveType primitiveType, IndexFormat indexType, std::size_t count,
                    std::size_t offset) override;
  void setDrawableOrderTextures(bool enabled) override { _drawableOrderTextures = enabled; }
  void endRenderPass() override;
  void endFrame() override;
  void setLineWidth(float) override {}
  void setScissorRect(bool isEnabled, float x, float y, float width, float height) override;
  void setDepthStencilState(DepthStencilState* depthStencilState) override;
  void captureScreen(CaptureScreenCallback callback) override;
  std::optional<ScreenRects> setScreenDamage(const ScreenRects& rects) override;

  // The encoder of the pass in progress; null outside a pass.
  const std::shared_ptr<mtl::RenderCommandEncoder>& getRenderCommandEncoder() const { return _renderEncoder; }
  const FrameSemaphore& getFrameSemaphore() const { return _frameSemaphore; }

 protected:
  // Runs when the GPU has completed a committed frame; frees its slot.
  virtual void frameCompleted();

 private:
  std::shared_ptr<mtl::RenderCommandEncoder> encoderFor(const RenderPassDescriptor& descriptor);
  void endEncoder();
  // The area of the screen's drawable this frame draws in; needs a damage.
  mtl::ScissorRegion screenArea();
  void applyDrawState();
  void bindUniforms();
  void bindTextures();

  std::shared_ptr<mtl::CommandBuffer> _frameCommandBuffer;
  std::shared_ptr<mtl::CommandQueue> _commandQueue;
  std::shared_ptr<mtl::RenderCommandEncoder> _renderEncoder;
  std::shared_ptr<mtl::Buffer> _indexBuffer;
  std::shared_ptr<mtl::Texture> _presentedTexture;
  RenderPipelineMTL* _renderPipeline = nullptr;
  ProgramState* _programState = nullptr;
  std::shared_ptr<mtl::DepthStencilState> _depthStencilState;
  uint32_t _renderTargetWidth = 0;
  uint32_t _renderTargetHeight = 0;
  FrameSemaphore _frameSemaphore{kMaxFramesInFlight};
  RenderPassDescriptor _previousPass;
  // Clears of the screen's depth-stencil texture not yet done: a pass that
  // only clears it leaves the values here for the next pass that tests
  // against it, so frames that never test (every 2D one) neither make nor
  // clear it.
  std::optional<float> _heldBackDepthClear;
  std::optional<uint32_t> _heldBackStencilClear;
  // This frame's damage as given, bottom-left origin, and the area of the
  // screen's drawable its passes draw in (top-left origin), once known.
  std::optional<ScreenRects> _screenDamage;
  std::optional<mtl::ScissorRegion> _screenArea;
  bool _drawableOrderTextures = false;
  DeviceMTL* _device;
};

}  // namespace engine::backend
