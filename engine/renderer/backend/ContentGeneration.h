// A process-wide count of changes to what GPU memory holds: every upload into
// a buffer or a texture raises it. The renderer compares it across frames to
// tell whether a frame that queues the same commands as the last one would
// still look different.
#pragma once

#include <atomic>
#include <cstdint>

namespace engine::backend {

inline std::atomic<uint64_t>& contentGenerationCounter() {
  static std::atomic<uint64_t> counter{0};
  return counter;
}

// Called by the backends after they changed a buffer's or a texture's bytes.
inline void noteContentChanged() { contentGenerationCounter().fetch_add(1, std::memory_order_relaxed); }

inline uint64_t contentGeneration() { return contentGenerationCounter().load(std::memory_order_relaxed); }

}  // namespace engine::backend
