/*
 * Counts erasures and queues a pen's drawing whole or in part. Clearing and removing children
 * raise the count, so a layer that noted an earlier count can tell its picture is stale. Partial
 * draws narrow an array's command to its newest vertices, and a whole draw widens it again first.
 */
#include "stage/PEPenNode.h"

#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/renderer/Renderer.h"

namespace {

// Starts at 1, so the 0 in a fresh Kept entry matches no node.
uint64_t nextSerial = 1;

}  // namespace

PEPenNode::PEPenNode(float lineWidth) : DrawNode(lineWidth), _serial(nextSerial++) {}

PEPenNode* PEPenNode::create(float lineWidth) {
  return engine::autoreleasedAfter(new (std::nothrow) PEPenNode(lineWidth),
                                   [](PEPenNode* node) { return node->init(); });
}

void PEPenNode::clear() {
  ++_erasures;
  DrawNode::clear();
}

void PEPenNode::removeChild(engine::Node* child, bool cleanup) {
  ++_erasures;
  DrawNode::removeChild(child, cleanup);
}

void PEPenNode::removeAllChildrenWithCleanup(bool cleanup) {
  ++_erasures;
  DrawNode::removeAllChildrenWithCleanup(cleanup);
}

void PEPenNode::draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) {
  // A layer may have left an array drawing only its newest shapes.
  for (int index = 0; index < 3; ++index) {
    VertexArray& array = arrayAt(index);
    array.command.setVertexDrawInfo(0, static_cast<size_t>(array.count));
  }
  DrawNode::draw(renderer, transform, flags);
}

// With 90 vertices and from at 60, the command draws 30 starting at vertex 60. The narrowed range
// stays on the command afterwards.
void PEPenNode::drawArrayFrom(engine::Renderer* renderer, int index, int from, const engine::Mat4& mvp) {
  VertexArray& array = arrayAt(index);
  if (array.count <= from) return;
  array.command.setVertexDrawInfo(static_cast<size_t>(from), static_cast<size_t>(array.count - from));
  if (index == 2) array.command.setLineWidth(_lineWidth);
  drawArray(renderer, array, mvp);
}

void PEPenNode::drawChildrenFrom(engine::Renderer* renderer, size_t from, uint32_t flags) {
  for (size_t i = from; i < _children.size(); ++i) _children[i]->visit(renderer, _modelViewTransform, flags);
}
