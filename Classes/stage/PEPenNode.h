// The draw node of an instance's pen. On one of the stage's pen layers the
// layer draws it into the layer's texture, a part at a time (see PEPenLayer);
// anywhere else (among the sprites, or in a capture) it draws itself whole, as
// a plain draw node.
#pragma once

#include <cstdint>

#include "engine/2d/DrawNode.h"
#include "engine/math/Mat4.h"

class PEPenNode : public engine::DrawNode {
 public:
  static PEPenNode* create(float lineWidth = 2.0f);

  void clear() override;
  void removeChild(engine::Node* child, bool cleanup = true) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;
  void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;

  // Which node this is, never given to another: addresses are given again.
  uint64_t getSerial() const { return _serial; }
  // Raised whenever shapes or children go, so what was kept of it is stale.
  uint64_t getErasures() const { return _erasures; }

  // Computes this frame's transform under the parent's; answers the flags
  // for the children.
  uint32_t place(const engine::Mat4& parentTransform, uint32_t parentFlags) {
    return processParentFlags(parentTransform, parentFlags);
  }
  // Queues the shapes of one array (0 triangles, 1 points, 2 lines) from
  // the given vertex on, under mvp; or the children from the given one on.
  void drawArrayFrom(engine::Renderer* renderer, int index, int from, const engine::Mat4& mvp);
  void drawChildrenFrom(engine::Renderer* renderer, size_t from, uint32_t flags);
  VertexArray& arrayAt(int index) { return index == 0 ? _triangles : index == 1 ? _points : _lines; }
  const VertexArray& arrayAt(int index) const {
    return index == 0 ? _triangles : index == 1 ? _points : _lines;
  }
  uint8_t getShownOpacity() const { return _displayedOpacity; }

 private:
  explicit PEPenNode(float lineWidth);

  uint64_t _serial;
  uint64_t _erasures = 0;
};
