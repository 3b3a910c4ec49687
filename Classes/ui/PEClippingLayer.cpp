/*
 * Limits the drawing of a layer's subtree to the layer's own rectangle with the renderer's scissor
 * test, and checks points against the clipping layers above a node. visit only queues commands;
 * onBeforeVisit and onAfterVisit run later, when the renderer reaches them, on either side of the
 * subtree's drawing. The first saves the scissor state it finds and the second restores it, which
 * is what lets clipping layers nest.
 */
#include "ui/PEClippingLayer.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/base/SceneChanges.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Renderer.h"

PEClippingLayer* PEClippingLayer::create() {
  auto* layer = new PEClippingLayer();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

void PEClippingLayer::setClippingEnabled(bool enabled) {
  if (enabled == clippingEnabled_) return;
  clippingEnabled_ = enabled;
  engine::noteSceneChanged();
}

void PEClippingLayer::visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, uint32_t parentFlags) {
  if (!clippingEnabled_) {
    Layer::visit(renderer, parentTransform, parentFlags);
    return;
  }
  const engine::Rect box(getPosition(), engine::Size(getContentSize().width * getScaleX(),
                                                     getContentSize().height * getScaleY()));
  // A moved or resized clip changes what is visible, so a new box asks for a redraw.
  if (!box.equals(visitedBox_)) {
    visitedBox_ = box;
    renderer->requestRedraw();
  }
  // The group has its own queue, which keeps the two scissor changes together with the drawing
  // between them. The renderer is given the commands' addresses and runs them later, so they are
  // members, not locals. Each pushGroup needs its popGroup.
  groupCommand_.init(_globalZOrder);
  renderer->addCommand(&groupCommand_);
  renderer->pushGroup(groupCommand_.getRenderQueueID());
  beforeCommand_.init(_globalZOrder);
  beforeCommand_.func = [this] { onBeforeVisit(); };
  renderer->addCommand(&beforeCommand_);
  Layer::visit(renderer, parentTransform, parentFlags);
  afterCommand_.init(_globalZOrder);
  afterCommand_.func = [this] { onAfterVisit(); };
  renderer->addCommand(&afterCommand_);
  renderer->popGroup();
}

void PEClippingLayer::onBeforeVisit() {
  auto* director = engine::Director::getInstance();
  engine::GLView* view = director->getOpenGLView();
  engine::Renderer* renderer = director->getRenderer();
  scissorWasOn_ = renderer->getScissorTest();
  if (!scissorWasOn_) renderer->setScissorTest(true);

  const engine::Size& size = getContentSize();
  engine::Vec2 lower = getPosition();
  engine::Vec2 upper(lower.x + size.width * getScaleX(), lower.y + size.height * getScaleY());
  if (_parent != nullptr) {
    lower = _parent->convertToWorldSpace(lower);
    upper = _parent->convertToWorldSpace(upper);
  }
  // A negative scale can swap the corners, so they are sorted first.
  float x0 = std::min(lower.x, upper.x);
  float y0 = std::min(lower.y, upper.y);
  float x1 = std::max(lower.x, upper.x);
  float y1 = std::max(lower.y, upper.y);
  // Inside another clip only the overlap may show: an outer range of 0 to 100 and an own range of
  // 60 to 160 leave 60 to 100. Ranges that do not meet would give a negative width, which becomes
  // 0.
  if (scissorWasOn_ && view != nullptr) {
    outerRect_ = view->getScissorRect();
    x0 = std::max(x0, outerRect_.getMinX());
    y0 = std::max(y0, outerRect_.getMinY());
    x1 = std::min(x1, outerRect_.getMaxX());
    y1 = std::min(y1, outerRect_.getMaxY());
  }
  clipRect_ = engine::Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
  if (view != nullptr) {
    view->setScissorInPoints(clipRect_.origin.x, clipRect_.origin.y, clipRect_.size.width, clipRect_.size.height);
  }
}

void PEClippingLayer::onAfterVisit() {
  auto* director = engine::Director::getInstance();
  if (!scissorWasOn_) {
    director->getRenderer()->setScissorTest(false);
  } else if (engine::GLView* view = director->getOpenGLView()) {
    // The outer layer may have more children to draw, so its rectangle is put back and the test
    // stays on.
    view->setScissorInPoints(outerRect_.origin.x, outerRect_.origin.y, outerRect_.size.width,
                             outerRect_.size.height);
  }
}

// Starts at the parent, so the node's own clipping is not tested. Each layer is asked in its
// parent's coordinates, and one refusal decides; with no clipping layer above, the answer is true.
bool isInsideClippingAncestors(const engine::Node* node, const engine::Vec2& worldPoint) {
  for (const engine::Node* ancestor = node->getParent(); ancestor != nullptr; ancestor = ancestor->getParent()) {
    const auto* clipping = dynamic_cast<const PEClippingLayer*>(ancestor);
    if (clipping == nullptr) continue;
    const engine::Node* parent = clipping->getParent();
    const engine::Vec2 point = parent != nullptr ? parent->convertToNodeSpace(worldPoint) : worldPoint;
    if (!clipping->containsParentPoint(point)) return false;
  }
  return true;
}
