/*
 * Hands back the last buffer after a reset, or makes a new one; a buffer dropped uncommitted is
 * replaced, not reused.
 */
#include "platform/gpu/CommandQueue.h"

#include "platform/gpu/CommandBuffer.h"

namespace mtl {

std::shared_ptr<CommandBuffer> CommandQueue::commandBuffer() {
  if (spare_ && spare_.use_count() == 1 && spare_->status() == CommandBufferStatus::Completed) {
    spare_->reset();
    return spare_;
  }
  spare_ = std::make_shared<CommandBuffer>(resources_);
  return spare_;
}

}  // namespace mtl
