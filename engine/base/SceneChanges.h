// A process-wide count of changes to what the scene graph would draw. Nodes
// raise it when their transform, colour, opacity, visibility, order, children,
// texture, text or drawing change; program states when a uniform's bytes or a
// bound texture change; cameras, the director and the window when the
// projection, viewport, clear colour or running scene change. The director
// visits the scene only in a frame that follows a change (or that the renderer
// has another reason to draw): an unchanged count means the visit would queue
// the same commands as the last one.
//
// Raising it when nothing visible changed costs one visit; missing a change
// leaves a stale screen, so whatever changes drawing state raises it, and
// setters that get their stored value again do not.
#pragma once

#include <atomic>
#include <cstdint>

namespace engine {

inline std::atomic<uint64_t>& sceneChangeCounter() {
  static std::atomic<uint64_t> counter{0};
  return counter;
}

// Something the next visit would draw differently has changed. Any thread:
// nodes are built off the main thread too.
inline void noteSceneChanged() { sceneChangeCounter().fetch_add(1, std::memory_order_relaxed); }

inline uint64_t sceneChanges() { return sceneChangeCounter().load(std::memory_order_relaxed); }

}  // namespace engine
