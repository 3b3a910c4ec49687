#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace engine {

class RenderCommand;

// The commands of one render-queue id, split by how they are ordered: negative
// and positive global orders are sorted, 3D commands go between them.
class RenderQueue {
 public:
  enum QueueGroup {
    GLOBALZ_NEG = 0,
    OPAQUE_3D = 1,
    TRANSPARENT_3D = 2,
    GLOBALZ_ZERO = 3,  // Also receives a NaN order.
    GLOBALZ_POS = 4,
    QUEUE_COUNT = 5,
  };

  void push_back(RenderCommand* command);
  // Stable: equal keys keep the order in which they were added.
  void sort();
  void clear();
  // Empties every sub-queue and, for a nonzero count, reserves that many.
  void realloc(std::size_t reserveSize);

  std::size_t size() const;
  // Across the five sub-queues in order; null past the end.
  RenderCommand* operator[](std::size_t index) const;

  std::vector<RenderCommand*>& getSubQueue(QueueGroup group) { return _commands[group]; }
  std::size_t getSubQueueSize(QueueGroup group) const { return _commands[group].size(); }

 private:
  std::array<std::vector<RenderCommand*>, QUEUE_COUNT> _commands;
};

}  // namespace engine
