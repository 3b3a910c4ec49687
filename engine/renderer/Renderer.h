// The renderer as the frame loop drives it.
//
// A recording stand-in: it queues and draws nothing yet, and names each call
// through its probe. The queue, the sort by global order and the GPU
// work arrive with the rendering subsystem behind the same operations.
#pragma once

#include <cstdint>

#include "engine/base/CallProbe.h"
#include "engine/base/Color.h"

namespace engine {

class Renderer : public CallProbe {
 public:
  // Clear flags: which attachments a clear command resets.
  static constexpr uint32_t CLEAR_COLOR = 1;
  static constexpr uint32_t CLEAR_DEPTH = 2;
  static constexpr uint32_t CLEAR_STENCIL = 4;

  // Binds the renderer to the graphics device once a window exists.
  void init() { noteCall("init"); }
  void beginFrame() { noteCall("beginFrame"); }
  void endFrame() { noteCall("endFrame"); }

  // Queues a clear of the flagged attachments at the given global order.
  void clear(uint32_t flags, const Color4F& color, float depth, uint32_t stencil, float globalOrder) {
    _lastClearFlags = flags;
    _lastClearColor = color;
    _lastClearDepth = depth;
    _lastClearStencil = stencil;
    _lastClearGlobalOrder = globalOrder;
    noteCall("clear");
  }
  void clearDrawStats() {
    _drawnBatches = 0;
    _drawnVertices = 0;
    noteCall("clearDrawStats");
  }
  // Sorts and runs the queued commands.
  void render() { noteCall("render"); }

  uint32_t getDrawnBatches() const { return _drawnBatches; }
  uint32_t getDrawnVertices() const { return _drawnVertices; }

  uint32_t getLastClearFlags() const { return _lastClearFlags; }
  const Color4F& getLastClearColor() const { return _lastClearColor; }
  float getLastClearDepth() const { return _lastClearDepth; }
  uint32_t getLastClearStencil() const { return _lastClearStencil; }
  float getLastClearGlobalOrder() const { return _lastClearGlobalOrder; }

 private:
  uint32_t _drawnBatches = 0;
  uint32_t _drawnVertices = 0;
  uint32_t _lastClearFlags = 0;
  Color4F _lastClearColor;
  float _lastClearDepth = 0.0f;
  uint32_t _lastClearStencil = 0;
  float _lastClearGlobalOrder = 0.0f;
};

}  // namespace engine
