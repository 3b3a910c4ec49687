// Where a frame differs from the last one drawn: its record and the last
// one's are walked command by command. Bytes between the commands (how many
// renders and commands, viewports, the clears) must be the same; each command
// whose own bytes differ adds where it lay and where it lies now, to a few
// rectangles that hold all those places (mtl::ScissorRegion). Triangles
// are the only commands whose place is known: their transform and vertices
// are in the record, and the projection and viewport of their render with
// it. Anything else that differs changes the whole screen.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/ContentGeneration.h"
#include "platform/gpu/ScissorRegion.h"

namespace engine {
namespace {

// A box in window pixels, half open; empty while low > high.
struct PixelBox {
  float left = 1;
  float bottom = 1;
  float right = 0;
  float top = 0;
  bool bounded = true;

  bool empty() const { return left > right || bottom > top; }
  void add(float x, float y) {
    if (empty()) {
      left = right = x;
      bottom = top = y;
      return;
    }
    left = std::min(left, x);
    right = std::max(right, x);
    bottom = std::min(bottom, y);
    top = std::max(top, y);
  }
};

template <class Value>
Value readAt(const std::vector<unsigned char>& bytes, std::size_t offset) {
  Value value;
  std::memcpy(&value, bytes.data() + offset, sizeof(value));
  return value;
}

// What the triangles written at `geometry` cover in the window: their
// vertices through their transform, the projection and the viewport, one
// pixel wider on each side for the rasteriser's rounding. Unbounded when a
// vertex lies at or behind the eye.
PixelBox trianglesBox(const std::vector<unsigned char>& bytes, std::size_t geometry, const Mat4& projection,
                      const Renderer::ViewPort& viewport) {
  PixelBox box;
  const Mat4 modelView = readAt<Mat4>(bytes, geometry);
  std::size_t at = geometry + sizeof(modelView.m);
  const int vertexCount = readAt<int>(bytes, at);
  at += sizeof(int);
  const int indexCount = readAt<int>(bytes, at);
  at += sizeof(int);
  // Nothing is drawn of a command without indices.
  if (indexCount <= 0) return box;
  const Mat4 transform = projection * modelView;
  for (int i = 0; i < vertexCount; ++i) {
    const auto vertex = readAt<V3F_C4B_T2F>(bytes, at + static_cast<std::size_t>(i) * sizeof(V3F_C4B_T2F));
    Vec4 clip;
    transform.transformVector(Vec4(vertex.vertices.x, vertex.vertices.y, vertex.vertices.z, 1.0f), &clip);
    if (!(clip.w > 1e-6f)) {
      box.bounded = false;
      return box;
    }
    const float x =
        static_cast<float>(viewport.x) + (clip.x / clip.w + 1.0f) * 0.5f * static_cast<float>(viewport.width);
    const float y = static_cast<float>(viewport.y) +
                    (clip.y / clip.w + 1.0f) * 0.5f * static_cast<float>(viewport.height);
    if (!std::isfinite(x) || !std::isfinite(y)) {
      box.bounded = false;
      return box;
    }
    box.add(x, y);
  }
  if (box.empty()) return box;
  // Nothing is drawn outside the viewport.
  box.left = std::max(std::floor(box.left) - 1, static_cast<float>(viewport.x));
  box.bottom = std::max(std::floor(box.bottom) - 1, static_cast<float>(viewport.y));
  box.right = std::min(std::ceil(box.right) + 1, static_cast<float>(viewport.x + viewport.width));
  box.top = std::min(std::ceil(box.top) + 1, static_cast<float>(viewport.y + viewport.height));
  if (box.left >= box.right || box.bottom >= box.top) return PixelBox{};
  return box;
}

bool sameBytes(const std::vector<unsigned char>& a, std::size_t aBegin, std::size_t aEnd,
               const std::vector<unsigned char>& b, std::size_t bBegin, std::size_t bEnd) {
  return aEnd - aBegin == bEnd - bBegin &&
         (aEnd == aBegin || std::memcmp(a.data() + aBegin, b.data() + bBegin, aEnd - aBegin) == 0);
}

}  // namespace

Renderer::ScreenDamage Renderer::findDamage() const {
  const ScreenDamage whole;
  if (!_partialFrames || !_drawnRecorded || _recordSkipped || _redrawRequested || _recordingHasOutsideWork ||
      _recordingHasCapture || _drawnIntoTexture || backend::contentGeneration() != _drawnContentGeneration) {
    return whole;
  }
  if (_recordedSpans.size() != _drawnSpans.size() || _recordedSpaces.size() != _drawnSpaces.size())
    return whole;
  for (std::size_t r = 0; r < _recordedSpaces.size(); ++r) {
    const RenderSpace& now = _recordedSpaces[r];
    const RenderSpace& then = _drawnSpaces[r];
    if (now.viewport.x != then.viewport.x || now.viewport.y != then.viewport.y ||
        now.viewport.width != then.viewport.width || now.viewport.height != then.viewport.height ||
        std::memcmp(now.projection.m, then.projection.m, sizeof(now.projection.m)) != 0) {
      return whole;
    }
  }
  mtl::ScissorRegion damage;
  const auto add = [&damage](const PixelBox& box) {
    if (box.empty()) return;
    const auto at = [](float value) { return static_cast<std::size_t>(std::max(value, 0.0f)); };
    const std::size_t left = at(box.left), bottom = at(box.bottom);
    const std::size_t right = at(box.right), top = at(box.top);
    if (right > left && top > bottom) damage.add({left, bottom, right - left, top - bottom});
  };
  std::size_t newFrom = 0;
  std::size_t oldFrom = 0;
  for (std::size_t i = 0; i < _recordedSpans.size(); ++i) {
    const CommandSpan& now = _recordedSpans[i];
    const CommandSpan& then = _drawnSpans[i];
    if (!sameBytes(_recordedBytes, newFrom, now.begin, _drawnBytes, oldFrom, then.begin)) return whole;
    if (!sameBytes(_recordedBytes, now.begin, now.end, _drawnBytes, then.begin, then.end)) {
      if (!now.triangles || !then.triangles) return whole;
      const RenderSpace& space = _recordedSpaces[now.render];
      const PixelBox before = trianglesBox(_drawnBytes, then.geometry, space.projection, space.viewport);
      const PixelBox after = trianglesBox(_recordedBytes, now.geometry, space.projection, space.viewport);
      if (!before.bounded || !after.bounded) return whole;
      add(before);
      add(after);
    }
    newFrom = now.end;
    oldFrom = then.end;
  }
  if (!sameBytes(_recordedBytes, newFrom, _recordedSize, _drawnBytes, oldFrom, _drawnSize)) return whole;
  // The region's rectangles take the origin as given: here the bottom left.
  ScreenDamage area;
  area.whole = false;
  for (const mtl::ScissorRect& rect : damage.rects()) {
    area.rects.push_back({static_cast<int32_t>(rect.x), static_cast<int32_t>(rect.y),
                          static_cast<int32_t>(rect.width), static_cast<int32_t>(rect.height)});
  }
  return area;
}

void Renderer::findOutsideArea(const backend::CommandBuffer::ScreenRects& area) {
  // A command queued twice is left out only when both lie outside.
  _outsideArea.clear();
  _insideArea.clear();
  for (const CommandSpan& span : _recordedSpans) {
    if (!span.triangles) continue;
    const RenderSpace& space = _recordedSpaces[span.render];
    const PixelBox box = trianglesBox(_recordedBytes, span.geometry, space.projection, space.viewport);
    const bool meets = !box.bounded || std::any_of(area.begin(), area.end(), [&box](const auto& rect) {
      return !box.empty() && box.left < static_cast<float>(rect.x + rect.width) &&
             box.right > static_cast<float>(rect.x) && box.bottom < static_cast<float>(rect.y + rect.height) &&
             box.top > static_cast<float>(rect.y);
    });
    (meets ? _insideArea : _outsideArea).push_back(span.command);
  }
  std::sort(_insideArea.begin(), _insideArea.end());
  std::sort(_outsideArea.begin(), _outsideArea.end());
  _outsideArea.erase(std::unique(_outsideArea.begin(), _outsideArea.end()), _outsideArea.end());
  std::erase_if(_outsideArea, [this](const RenderCommand* command) {
    return std::binary_search(_insideArea.begin(), _insideArea.end(), command);
  });
}

}  // namespace engine
