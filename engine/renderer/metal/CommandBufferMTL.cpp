/*
 * Records a frame into one command buffer. beginFrame waits for a frame slot, beginRenderPass
 * opens an encoder or goes on with the current one, and endFrame presents and commits; the slot
 * comes back once the GPU has finished. Some setters write straight to the open encoder, while
 * program state, index buffer and depth-stencil state are held here and applied by the draw calls.
 * State written to one encoder is not replayed on the next, so it must be set again after a pass
 * opens a new one.
 */
#include "engine/renderer/metal/CommandBufferMTL.h"

#include <algorithm>
#include <optional>

#include "engine/renderer/backend/ProgramState.h"
#include "engine/renderer/metal/BufferMTL.h"
#include "engine/renderer/metal/DepthStencilStateMTL.h"
#include "engine/renderer/metal/DeviceMTL.h"
#include "engine/renderer/metal/RenderPipelineMTL.h"
#include "engine/renderer/metal/TextureCubeMTL.h"
#include "engine/renderer/metal/TextureMTL.h"
#include "engine/renderer/metal/Utils.h"
#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/Drawable.h"
#include "platform/gpu/RenderCommandEncoder.h"
#include "platform/gpu/RenderPassDescriptor.h"
#include "platform/gpu/Texture.h"

namespace engine::backend {

namespace {

// Translated shaders read their uniform block here; index 0 holds the vertices.
constexpr std::size_t kUniformBufferIndex = 1;

// Values 0 to 4 are cast as they stand, so both enums must number these types alike; a 5 would
// become Triangle.
mtl::PrimitiveType toMetal(PrimitiveType type) {
  return static_cast<uint32_t>(type) <= static_cast<uint32_t>(PrimitiveType::TRIANGLE_STRIP)
             ? static_cast<mtl::PrimitiveType>(type)
             : mtl::PrimitiveType::Triangle;
}

// The GPU side of a texture of this backend; null for any other texture.
const TextureStorageMTL* storageOf(const TextureBackend* texture) {
  // A null texture fails both casts too, so callers may pass null and get null back.
  if (const auto* texture2D = dynamic_cast<const TextureMTL*>(texture)) {
    return &texture2D->getStorage();
  }
  if (const auto* cube = dynamic_cast<const TextureCubeMTL*>(texture)) {
    return &cube->getStorage();
  }
  return nullptr;
}

std::shared_ptr<mtl::Texture> metalTextureOf(const TextureBackend* texture) {
  const TextureStorageMTL* storage = storageOf(texture);
  return storage ? storage->getTexture() : nullptr;
}

// What a depth or stencil attachment starts from: the pass's own clear, else
// for the screen's texture the clear held back for it (taken now), else
// nothing, its contents being loaded.
template <typename Value>
std::optional<Value> takeClear(bool clears, Value value, bool screen, std::optional<Value>& heldBack) {
  std::optional<Value> clear;
  if (clears) clear = value;
  if (screen) {
    if (!clear) clear = heldBack;
    // Dropped even when the pass brought its own clear: the held value is older, and a later pass
    // taking it would wipe what this one draws.
    heldBack.reset();
  }
  return clear;
}

// Retains before releasing, so that setting the object already held cannot destroy it in between.
// A null next just lets go of the held one.
template <typename Object>
void replaceRetained(Object*& held, Object* next) {
  if (next) next->retain();
  if (held) held->release();
  held = next;
}

}  // namespace

// Without a device there is no queue, hence no frame command buffer and no encoder, and the draw
// calls return early.
CommandBufferMTL::CommandBufferMTL(DeviceMTL* device)
    : _commandQueue(device ? device->getMTLCommandQueue() : nullptr), _device(device) {}

CommandBufferMTL::~CommandBufferMTL() {
  endEncoder();
  if (_renderPipeline) _renderPipeline->release();
  if (_programState) _programState->release();
  // A frame that began and never ended must not keep a slot.
  _frameSemaphore.signal();
}

void CommandBufferMTL::beginFrame() {
  // Must come before the flags are reset. A dynamic buffer written every frame returns in frame 4
  // to the copy frame 1 used, so that frame has to be finished by then.
  _frameSemaphore.wait();
  if (_commandQueue) {
    _frameCommandBuffer = _commandQueue->commandBuffer();
    _frameCommandBuffer->enqueue();
  }
  BufferMTL::resetAllFrameFlags();
}

void CommandBufferMTL::beginRenderPass(const RenderPassDescriptor& descriptor) {
  // When encoderFor returns a new encoder it has already ended the old one, so this assignment
  // never drops an open encoder.
  _renderEncoder = encoderFor(descriptor);
}

std::shared_ptr<mtl::RenderCommandEncoder> CommandBufferMTL::encoderFor(
    const RenderPassDescriptor& descriptor) {
  // Consecutive equal passes share one encoder and the state set on it, and a clear they both ask
  // for happens once, when the encoder is opened. endFrame drops the encoder, so a new frame's
  // first pass opens its own even if the descriptor is the same.
  if (_renderEncoder && descriptor == _previousPass) {
    return _renderEncoder;
  }
  _previousPass = descriptor;
  // A command buffer takes one open encoder at a time, so the old one ends before the next is
  // made.
  endEncoder();
  if (!_frameCommandBuffer) {
    return nullptr;
  }

  mtl::RenderPassDescriptor pass = mtl::RenderPassDescriptor::renderPassDescriptor();
  auto& color = pass.colorAttachments[0];
  bool screen = false;
  if (descriptor.needColorAttachment) {
    if (descriptor.colorAttachmentsTexture) {
      color.texture = metalTextureOf(descriptor.colorAttachmentsTexture);
    } else if (const auto& drawable = DeviceMTL::currentDrawable()) {
      color.texture = drawable->texture();
      screen = true;
    }
    if (descriptor.needClearColor) {
      color.loadAction = mtl::LoadAction::Clear;
      const auto& c = descriptor.clearColorValue;
      color.clearColor = {c[0], c[1], c[2], c[3]};
    } else {
      color.loadAction = mtl::LoadAction::Load;
    }
    color.storeAction = mtl::StoreAction::Store;
  }
  const bool testsDepthOrStencil = descriptor.depthTestEnabled || descriptor.stencilTestEnabled;
  const bool screenDepth = descriptor.depthAttachmentTexture == nullptr;
  const bool screenStencil = descriptor.stencilAttachmentTexture == nullptr;
  // Passes into the screen, or into its depth and stencil, keep to the area
  // of a frame that changed only part of it.
  if (_screenDamage && (screen || (!color.texture && testsDepthOrStencil && screenDepth && screenStencil))) {
    pass.renderArea = screenArea();
  }
  // A pass that draws nothing attaches neither the screen's depth nor its stencil here, but stores
  // its clear values. If it clears depth to 1.0, the next pass that attaches the screen's depth
  // starts from 1.0 even without a clear of its own.
  if (testsDepthOrStencil && descriptor.drawsNothing && screenDepth && screenStencil) {
    if (descriptor.needClearDepth) _heldBackDepthClear = descriptor.clearDepthValue;
    if (descriptor.needClearStencil) {
      _heldBackStencilClear = static_cast<uint32_t>(descriptor.clearStencilValue);
    }
  } else if (testsDepthOrStencil) {
    // Depth and stencil are both attached even when just one of the tests is enabled.
    auto& depth = pass.depthAttachment;
    depth.texture =
        screenDepth ? Utils::defaultDepthStencilTexture() : metalTextureOf(descriptor.depthAttachmentTexture);
    const std::optional<float> depthClear =
        takeClear(descriptor.needClearDepth, descriptor.clearDepthValue, screenDepth, _heldBackDepthClear);
    depth.loadAction = depthClear ? mtl::LoadAction::Clear : mtl::LoadAction::Load;
    if (depthClear) depth.clearDepth = *depthClear;
    // Stored because a later pass without a clear loads these contents.
    depth.storeAction = mtl::StoreAction::Store;

    auto& stencil = pass.stencilAttachment;
    stencil.texture = screenStencil ? Utils::defaultDepthStencilTexture()
                                    : metalTextureOf(descriptor.stencilAttachmentTexture);
    const std::optional<uint32_t> stencilClear =
        takeClear(descriptor.needClearStencil, static_cast<uint32_t>(descriptor.clearStencilValue),
                  screenStencil, _heldBackStencilClear);
    stencil.loadAction = stencilClear ? mtl::LoadAction::Clear : mtl::LoadAction::Load;
    if (stencilClear) stencil.clearStencil = *stencilClear;
    stencil.storeAction = mtl::StoreAction::Store;
  }
  // setViewport and setScissorRect flip y against this height. Both sizes are 0 for a pass without
  // a colour texture.
  _renderTargetWidth = color.texture ? static_cast<uint32_t>(color.texture->width()) : 0;
  _renderTargetHeight = color.texture ? static_cast<uint32_t>(color.texture->height()) : 0;
  return _frameCommandBuffer->renderCommandEncoderWithDescriptor(pass);
}

// Converts the damage rectangles to the drawable's pixels and clips them to it. The result is
// cached until setScreenDamage or endFrame resets it. Callers must make sure _screenDamage is set,
// since it is read unchecked.
mtl::ScissorRegion CommandBufferMTL::screenArea() {
  if (_screenArea) return *_screenArea;
  const auto& drawable = DeviceMTL::currentDrawable();
  // Without a drawable both limits are 0, so every rectangle clips to nothing and the region comes
  // out empty.
  const std::size_t width = drawable && drawable->texture() ? drawable->texture()->width() : 0;
  const std::size_t height = drawable && drawable->texture() ? drawable->texture()->height() : 0;
  const auto clamped = [](int64_t value, std::size_t limit) {
    return static_cast<std::size_t>(std::clamp<int64_t>(value, 0, static_cast<int64_t>(limit)));
  };
  mtl::ScissorRegion changed;
  for (const ScreenRect& rect : *_screenDamage) {
    // Bottom-left origin to the drawable's top-left one.
    const std::size_t top = clamped(static_cast<int64_t>(height) - rect.y - rect.height, height);
    // In a drawable 1080 high, a rectangle with y 100 and height 50 covers rows 930 to 980. The
    // sums are taken in 64 bits so that they cannot overflow before clamping.
    const std::size_t bottom = clamped(static_cast<int64_t>(height) - rect.y, height);
    const std::size_t left = clamped(rect.x, width);
    const std::size_t right = clamped(static_cast<int64_t>(rect.x) + rect.width, width);
    if (right > left && bottom > top) changed.add({left, top, right - left, bottom - top});
  }
  _screenArea = drawable ? drawable->limitTo(changed) : changed;
  return *_screenArea;
}

// Returns the area that screen passes will be limited to, which can differ from the rectangles
// given because they are clipped and passed through limitTo. Without a drawable the result is
// nullopt, though the damage stays set.
std::optional<CommandBuffer::ScreenRects> CommandBufferMTL::setScreenDamage(const ScreenRects& rects) {
  _screenDamage = rects;
  // Has to precede the screenArea call below, which would otherwise answer for the earlier
  // rectangles.
  _screenArea.reset();
  const auto& drawable = DeviceMTL::currentDrawable();
  if (!drawable || !drawable->texture()) return std::nullopt;
  const auto height = static_cast<int64_t>(drawable->texture()->height());
  const mtl::ScissorRegion drawn = screenArea();
  // Guarantees at compile time that the result has room for each rectangle of the region.
  static_assert(mtl::ScissorRegion::kMostRects <= ScreenRects::kMostRects);
  ScreenRects area;
  for (const mtl::ScissorRect& rect : drawn.rects()) {
    // Back to the bottom-left origin.
    const auto bottom = static_cast<int32_t>(height - static_cast<int64_t>(rect.y + rect.height));
    // Rows 930 to 980 of a drawable 1080 high go back to y 100 with height 50.
    area.push_back({static_cast<int32_t>(rect.x), bottom, static_cast<int32_t>(rect.width),
                    static_cast<int32_t>(rect.height)});
  }
  return area;
}

// Does nothing when no encoder is open, so it can be called at any point. Clearing the pointer
// makes encoderFor open a new encoder for the next pass.
void CommandBufferMTL::endEncoder() {
  if (_renderEncoder) {
    _renderEncoder->endEncoding();
    _renderEncoder.reset();
  }
}

// The pipeline is retained even with no encoder open, but only the encoder open now receives it,
// so call this after beginRenderPass.
void CommandBufferMTL::setRenderPipeline(RenderPipeline* renderPipeline) {
  replaceRetained(_renderPipeline, static_cast<RenderPipelineMTL*>(renderPipeline));
  if (_renderEncoder) {
    _renderEncoder->setRenderPipelineState(_renderPipeline ? _renderPipeline->getMTLRenderPipelineState()
                                                           : nullptr);
  }
}

void CommandBufferMTL::setViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!_renderEncoder) return;
  mtl::Viewport viewport;
  viewport.originX = x;
  // Flips from a bottom-left origin to a top-left one: with a target 720 high, y 20 and height 300
  // give 400.
  viewport.originY = static_cast<double>(_renderTargetHeight) - y - height;
  viewport.width = static_cast<uint32_t>(width);
  viewport.height = static_cast<uint32_t>(height);
  viewport.znear = -1.0;
  viewport.zfar = 1.0;
  _renderEncoder->setViewport(viewport);
}

void CommandBufferMTL::setCullMode(CullMode mode) {
  if (!_renderEncoder) return;
  switch (mode) {
    case CullMode::BACK:
      _renderEncoder->setCullMode(mtl::CullMode::Back);
      break;
    case CullMode::FRONT:
      _renderEncoder->setCullMode(mtl::CullMode::Front);
      break;
    default:
      _renderEncoder->setCullMode(mtl::CullMode::None);
      break;
  }
}

void CommandBufferMTL::setWinding(Winding winding) {
  if (!_renderEncoder) return;
  _renderEncoder->setFrontFacingWinding(winding == Winding::CLOCK_WISE ? mtl::Winding::Clockwise
                                                                       : mtl::Winding::CounterClockwise);
}

void CommandBufferMTL::setVertexBuffer(Buffer* buffer) {
  if (!_renderEncoder || !buffer) return;
  // Binds the GPU buffer that is current now. The first write of a frame moves a dynamic buffer on
  // to another copy, so its data must be written before this call.
  _renderEncoder->setVertexBuffer(static_cast<BufferMTL*>(buffer)->getMTLBuffer(), 0, 0);
}

void CommandBufferMTL::setProgramState(ProgramState* programState) {
  // Only held here. Uniforms and textures are read from it at each draw, so changes made up to the
  // draw still count.
  replaceRetained(_programState, programState);
}

void CommandBufferMTL::setIndexBuffer(Buffer* buffer) {
  if (!buffer) return;
  // Like a vertex buffer, a dynamic one must be written first, as this keeps the copy current now.
  // The encoder gets it as an argument of the indexed draw.
  _indexBuffer = static_cast<BufferMTL*>(buffer)->getMTLBuffer();
}

void CommandBufferMTL::drawArrays(PrimitiveType primitiveType, std::size_t start, std::size_t count) {
  if (!_renderEncoder) return;
  applyDrawState();
  _renderEncoder->drawPrimitives(toMetal(primitiveType), start, count);
}

void CommandBufferMTL::drawElements(PrimitiveType primitiveType, IndexFormat indexType, std::size_t count,
                                    std::size_t offset) {
  // Besides an encoder, the draw needs setIndexBuffer to have been called since the last
  // endRenderPass, which drops the buffer.
  if (!_renderEncoder) return;
  applyDrawState();
  _renderEncoder->drawIndexedPrimitives(
      toMetal(primitiveType), count,
      indexType == IndexFormat::U_SHORT ? mtl::IndexType::UInt16 : mtl::IndexType::UInt32, _indexBuffer,
      offset);
}

// Leaves the encoder open so that a following equal pass can go on in it; encoderFor or endFrame
// ends it. The depth-stencil state is kept as well, until it is set again.
void CommandBufferMTL::endRenderPass() {
  _indexBuffer.reset();
  replaceRetained(_programState, static_cast<ProgramState*>(nullptr));
}

void CommandBufferMTL::endFrame() {
  endEncoder();
  // The drawable keeps what changed for its present.
  _screenDamage.reset();
  _screenArea.reset();
  if (!_frameCommandBuffer) {
    return;
  }
  // Only a frame that drew on the screen shows a drawable: one fetched now
  // would show whatever an earlier frame left in it.
  const auto& drawable = DeviceMTL::fetchedDrawable();
  _frameCommandBuffer->presentDrawable(drawable);
  // Kept for the handler added by captureScreen, which runs after the drawable has been cleared
  // below.
  _presentedTexture = drawable ? drawable->texture() : nullptr;
  // The handler keeps this object alive until the GPU has finished the frame.
  retain();
  // Added before the commit, as Metal requires. The release comes last because it may destroy this
  // object, whose semaphore frameCompleted still uses.
  _frameCommandBuffer->addCompletedHandler([this](mtl::CommandBuffer&) {
    frameCompleted();
    release();
  });
  _frameCommandBuffer->commit();
  // From here until the next beginFrame, encoderFor has no command buffer and opens no encoder.
  _frameCommandBuffer.reset();
  DeviceMTL::clearCurrentDrawable();
}

// Gives back the slot that beginFrame waited for.
void CommandBufferMTL::frameCompleted() { _frameSemaphore.signal(); }

void CommandBufferMTL::setScissorRect(bool isEnabled, float x, float y, float width, float height) {
  if (!_renderEncoder) return;
  const auto targetWidth = static_cast<int>(_renderTargetWidth);
  const auto targetHeight = static_cast<int>(_renderTargetHeight);
  // Disabling the scissor means setting it to the whole target.
  mtl::ScissorRect rect{0, 0, _renderTargetWidth, _renderTargetHeight};
  if (isEnabled) {
    const float flippedY = static_cast<float>(targetHeight) - height - y;
    // Each edge is clamped by itself, so a part outside the target is cut off, not shifted inside.
    // In an 800 by 600 target, x 700, y 500 and a size of 200 by 200 flip to a top of -100 and
    // give a rectangle at 700, 0 of 100 by 100.
    const int minX = std::clamp(static_cast<int>(x), 0, targetWidth);
    const int minY = std::clamp(static_cast<int>(flippedY), 0, targetHeight);
    const int maxX = std::clamp(static_cast<int>(x + width), 0, targetWidth);
    const int maxY = std::clamp(static_cast<int>(flippedY + height), 0, targetHeight);
    int rectWidth = maxX - minX;
    int rectHeight = maxY - minY;
    // A rectangle with one empty side is made empty on both.
    if (rectWidth == 0 || rectHeight == 0) {
      rectWidth = rectHeight = 0;
    }
    rect = {static_cast<std::size_t>(minX), static_cast<std::size_t>(minY),
            static_cast<std::size_t>(rectWidth), static_cast<std::size_t>(rectHeight)};
  }
  _renderEncoder->setScissorRect(rect);
}

void CommandBufferMTL::setDepthStencilState(DepthStencilState* depthStencilState) {
  const auto* state = static_cast<DepthStencilStateMTL*>(depthStencilState);
  // After a null state, applyDrawState leaves the encoder's depth-stencil state and reference
  // values as they are.
  _depthStencilState = state ? state->getMTLDepthStencilState() : nullptr;
}

// Uses the encoder unchecked, so callers test it first. Uniforms go first because their callbacks
// receive the program state, and a texture set there is then still bound for this draw.
void CommandBufferMTL::applyDrawState() {
  bindUniforms();
  bindTextures();
  if (_depthStencilState) {
    _renderEncoder->setDepthStencilState(_depthStencilState);
    _renderEncoder->setStencilFrontReferenceValue(_stencilReferenceValueFront, _stencilReferenceValueBack);
  }
}

void CommandBufferMTL::bindUniforms() {
  if (!_programState) return;
  // The callbacks run before the uniform buffers are fetched, so the values they write reach this
  // same draw.
  for (const auto& [location, callback] : _programState->getCallbackUniforms()) {
    // An empty function is the caller's fault and throws std::bad_function_call.
    callback(_programState, location);
  }
  const char* bytes = nullptr;
  std::size_t size = 0;
  _programState->getVertexUniformBuffer(&bytes, size);
  if (bytes && size > 0) {
    _renderEncoder->setVertexBytes(bytes, size, kUniformBufferIndex);
  }
  // Reset so that the vertex stage's block cannot be bound to the fragment stage if the getter
  // leaves these untouched.
  bytes = nullptr;
  size = 0;
  _programState->getFragmentUniformBuffer(&bytes, size);
  if (bytes && size > 0) {
    _renderEncoder->setFragmentBytes(bytes, size, kUniformBufferIndex);
  }
}

void CommandBufferMTL::bindTextures() {
  if (!_programState) return;
  // The location serves as the texture and sampler index, and just the first texture of each entry
  // is bound. An entry without a usable texture binds null, which replaces what an earlier draw
  // left at that index.
  for (const auto& [location, info] : _programState->getVertexTextureInfos()) {
    const TextureStorageMTL* storage =
        storageOf(info.getTextures().empty() ? nullptr : info.getTextures().front());
    const auto index = static_cast<std::size_t>(location);
    _renderEncoder->setVertexTexture(storage ? storage->getTexture() : nullptr, index);
    _renderEncoder->setVertexSamplerState(storage ? storage->getSamplerState() : nullptr, index);
  }
  for (const auto& [location, info] : _programState->getFragmentTextureInfos()) {
    const TextureBackend* texture = info.getTextures().empty() ? nullptr : info.getTextures().front();
    const TextureStorageMTL* storage = storageOf(texture);
    const auto index = static_cast<std::size_t>(location);
    std::shared_ptr<mtl::Texture> bound = storage ? storage->getTexture() : nullptr;
    // Only the fragment stage may read the copy in drawable order; if there is none, the original
    // stays bound. A storage that is not null implies a texture that is not null, so the call on
    // it is valid.
    if (_drawableOrderTextures && storage && texture->offersDrawableOrderCopy()) {
      if (const auto& copy = storage->getDrawableOrderCopy()) bound = copy;
    }
    _renderEncoder->setFragmentTexture(bound, index);
    _renderEncoder->setFragmentSamplerState(storage ? storage->getSamplerState() : nullptr, index);
  }
}

// Call it between beginFrame and endFrame: without a frame command buffer it returns and the
// callback never runs. The retain keeps this object alive until the handler releases it.
void CommandBufferMTL::captureScreen(CaptureScreenCallback callback) {
  if (!_frameCommandBuffer) return;
  retain();
  _frameCommandBuffer->addCompletedHandler([this, callback = std::move(callback)](mtl::CommandBuffer&) {
    // Read when the handler runs, not when the capture is requested, because endFrame sets it
    // later. If the frame presented nothing, it is null and the size is 0 by 0.
    const std::shared_ptr<mtl::Texture> texture = _presentedTexture;
    const std::size_t width = texture ? texture->width() : 0;
    const std::size_t height = texture ? texture->height() : 0;
    Utils::readTextureBytes(0, 0, width, height, texture,
                            [callback](const unsigned char* bytes, std::size_t w, std::size_t h) {
                              callback(bytes, static_cast<int>(w), static_cast<int>(h));
                            });
    if (_device) _device->setFrameBufferOnly(true);
    release();
  });
}

}  // namespace engine::backend
