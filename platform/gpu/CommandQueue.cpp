#include "platform/gpu/CommandQueue.h"

#include "platform/gpu/CommandBuffer.h"

namespace mtl {

std::shared_ptr<CommandBuffer> CommandQueue::commandBuffer() {
  return std::make_shared<CommandBuffer>(resources_);
}

}  // namespace mtl
