// A process-wide count of changes to what buffers hold: every upload into a
// buffer raises it. The renderer compares it across frames to tell whether a
// frame that queues the same commands as the last one would still look
// different. Textures keep a version of their own instead, which the frame's
// record holds beside each texture it draws from, so that a changed texture
// changes only where it is drawn.
#pragma once

#include <atomic>
#include <cstdint>

namespace engine::backend {

inline std::atomic<uint64_t>& contentGenerationCounter() {
  static std::atomic<uint64_t> counter{0};
  return counter;
}

// Called by the backends after they changed a buffer's bytes.
inline void noteContentChanged() { contentGenerationCounter().fetch_add(1, std::memory_order_relaxed); }

inline uint64_t contentGeneration() { return contentGenerationCounter().load(std::memory_order_relaxed); }

// A new version for a texture's contents, never given before in the process,
// so that a texture made where another one was never shows that one's.
inline uint64_t nextTextureVersion() {
  static std::atomic<uint64_t> counter{0};
  return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace engine::backend
