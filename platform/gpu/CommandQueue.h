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
};

}  // namespace mtl
