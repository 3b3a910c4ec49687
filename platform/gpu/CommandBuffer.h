// A frame's worth of GPU work, as Metal's command buffer.
//
// Encoders made from it issue their GL calls at once. commit flushes GL, presents the
// drawables asked for, and then runs the completion handlers in the order they were
// added, on the calling thread, before it returns: when commit returns, the work is
// complete and read-backs hold their bytes. A buffer and its render encoder are
// reused by their queue once nobody else holds them, so steady frames allocate nothing.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/gpu/Types.h"

namespace mtl {

class BlitCommandEncoder;
class Drawable;
class GlResources;
class RenderCommandEncoder;
struct RenderPassDescriptor;

class CommandBuffer {
 public:
  using CompletedHandler = std::function<void(CommandBuffer&)>;

  explicit CommandBuffer(std::shared_ptr<GlResources> resources) : resources_(std::move(resources)) {}

  void enqueue();
  // Ends an encoder still open on this buffer, as each pass needs its own.
  std::shared_ptr<RenderCommandEncoder> renderCommandEncoderWithDescriptor(const RenderPassDescriptor& pass);
  std::shared_ptr<BlitCommandEncoder> blitCommandEncoder();
  void presentDrawable(std::shared_ptr<Drawable> drawable);
  // A handler added after completion runs at once.
  void addCompletedHandler(CompletedHandler handler);
  void commit();
  // Work is complete when commit returns, so there is nothing to wait for.
  void waitUntilCompleted() {}
  CommandBufferStatus status() const { return status_; }

 private:
  friend class CommandQueue;
  // Back to a new buffer's state, keeping the storage of its lists.
  void reset();
  void endOpenEncoder();

  std::shared_ptr<GlResources> resources_;
  // The last render encoder made; begun again for the next pass when only
  // this buffer holds it.
  std::shared_ptr<RenderCommandEncoder> spareEncoder_;
  std::vector<CompletedHandler> running_;
  CommandBufferStatus status_ = CommandBufferStatus::NotEnqueued;
  std::weak_ptr<RenderCommandEncoder> openEncoder_;
  std::vector<std::shared_ptr<Drawable>> drawables_;
  std::vector<CompletedHandler> handlers_;
};

}  // namespace mtl
