#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/renderer/backend/RenderPassDescriptor.h"
#include "engine/renderer/backend/Types.h"

namespace engine::backend {

class Buffer;
class DepthStencilState;
class ProgramState;
class RenderPipeline;

// Records one frame of GPU work. The renderer calls, per draw: beginRenderPass,
// viewport, cull mode, winding, scissor, depth-stencil state, pipeline, stencil
// reference, buffers, program state, one draw, endRenderPass.
class CommandBuffer : public Ref {
 public:
  using CaptureScreenCallback = std::function<void(const unsigned char* pixels, int width, int height)>;

  virtual void beginFrame() = 0;
  // A descriptor equal to that of the pass in progress continues it.
  virtual void beginRenderPass(const RenderPassDescriptor& descriptor) = 0;
  virtual void setRenderPipeline(RenderPipeline* renderPipeline) = 0;
  virtual void setViewport(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
  virtual void setCullMode(CullMode mode) = 0;
  virtual void setWinding(Winding winding) = 0;
  virtual void setVertexBuffer(Buffer* buffer) = 0;
  // Held until the pass's draw is over.
  virtual void setProgramState(ProgramState* programState) = 0;
  virtual void setIndexBuffer(Buffer* buffer) = 0;
  virtual void drawArrays(PrimitiveType primitiveType, std::size_t start, std::size_t count) = 0;
  virtual void drawElements(PrimitiveType primitiveType, IndexFormat indexType, std::size_t count,
                            std::size_t offset) = 0;
  // Until set false, draws sample each fragment texture that offers one from
  // its copy in the drawables' byte order. For draws whose every quad falls
  // texel on pixel with nearest sampling, where it gives the same pixels.
  virtual void setDrawableOrderTextures(bool /*enabled*/) {}
  virtual void endRenderPass() = 0;
  virtual void endFrame() = 0;
  virtual void setLineWidth(float lineWidth) = 0;
  // When disabled the whole target is drawn.
  virtual void setScissorRect(bool isEnabled, float x, float y, float width, float height) = 0;
  virtual void setDepthStencilState(DepthStencilState* depthStencilState) = 0;
  // The callback runs once the GPU has finished the frame, on the thread that
  // reports it.
  virtual void captureScreen(CaptureScreenCallback callback) = 0;
  // A rectangle of the window in pixels, origin at the bottom left, as
  // viewports and scissors have it.
  struct ScreenRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const ScreenRect&) const = default;
  };
  // The few rectangles of a frame's damage, held in place so that passing
  // them along a frame allocates nothing. Past kMostRects a rectangle added
  // joins the last one: what is held still covers all that was added.
  class ScreenRects {
   public:
    static constexpr std::size_t kMostRects = 4;
    ScreenRects() = default;
    ScreenRects(std::initializer_list<ScreenRect> rects) {
      for (const ScreenRect& rect : rects) push_back(rect);
    }
    void push_back(const ScreenRect& rect) {
      if (_count < kMostRects) {
        _rects[_count++] = rect;
        return;
      }
      ScreenRect& last = _rects[kMostRects - 1];
      const int64_t right = std::max<int64_t>(int64_t{last.x} + last.width, int64_t{rect.x} + rect.width);
      const int64_t top = std::max<int64_t>(int64_t{last.y} + last.height, int64_t{rect.y} + rect.height);
      last.x = std::min(last.x, rect.x);
      last.y = std::min(last.y, rect.y);
      last.width = static_cast<int32_t>(right - last.x);
      last.height = static_cast<int32_t>(top - last.y);
    }
    void clear() { _count = 0; }
    std::size_t size() const { return _count; }
    bool empty() const { return _count == 0; }
    const ScreenRect* begin() const { return _rects.data(); }
    const ScreenRect* end() const { return _rects.data() + _count; }
    const ScreenRect& operator[](std::size_t i) const { return _rects[i]; }
    bool operator==(const ScreenRects& other) const { return std::equal(begin(), end(), other.begin(), other.end()); }

   private:
    std::array<ScreenRect, kMostRects> _rects{};
    std::size_t _count = 0;
  };
  // This frame differs from the last one shown only inside the rectangles: its
  // passes into the screen may draw only there, and only there is the window
  // given new pixels. Until endFrame; a frame without it is new all over.
  // Returns where the screen's passes will draw (the rectangles, and where
  // the screen's picture is behind), so that draws elsewhere may be left out;
  // nothing where they draw everywhere.
  virtual std::optional<ScreenRects> setScreenDamage(const ScreenRects& /*rects*/) {
    return std::nullopt;
  }

  void setStencilReferenceValue(uint32_t value) { setStencilReferenceValue(value, value); }
  void setStencilReferenceValue(uint32_t frontRef, uint32_t backRef) {
    _stencilReferenceValueFront = frontRef;
    _stencilReferenceValueBack = backRef;
  }
  uint32_t getStencilReferenceValueFront() const { return _stencilReferenceValueFront; }
  uint32_t getStencilReferenceValueBack() const { return _stencilReferenceValueBack; }

 protected:
  uint32_t _stencilReferenceValueFront = 0;
  uint32_t _stencilReferenceValueBack = 0;
};

}  // namespace engine::backend
