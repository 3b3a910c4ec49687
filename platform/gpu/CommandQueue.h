// Hands out command buffers, as Metal's command queue.
#pragma once

#include <memory>

namespace mtl {

class CommandBuffer;
class GlResources;

class CommandQueue {
 public:
  explicit CommandQueue(std::shared_ptr<GlResources> resources) : resources_(std::move(resources)) {}
  std::shared_ptr<CommandBuffer> commandBuffer();

 private:
  std::shared_ptr<GlResources> resources_;
  // The last buffer handed out; given again, emptied, once only the queue
  // holds it and its work is complete, so a frame makes no new one.
  std::shared_ptr<CommandBuffer> spare_;
};

}  // namespace mtl
