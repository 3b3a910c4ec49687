// Drawing of layouts: the arrangement before each draw and the clipping of
// the contents by a stencil shape or a scissor rectangle.
#include <algorithm>

#include "engine/2d/DrawNode.h"
#include "engine/base/Director.h"
#include "engine/base/SceneChanges.h"
#include "engine/base/StencilStateManager.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Renderer.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

// A hidden layout returns before the arrangement, so pending work waits until it is shown. For a
// visible one, doLayout has to come before any drawing, because the children are drawn where it
// puts them.
void Layout::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  if (!_visible) return;
  adaptRenderers();
  doLayout();
  if (!_clippingEnabled) {
    Widget::visit(renderer, parentTransform, parentFlags);
    return;
  }
  switch (_clippingType) {
    case ClippingType::STENCIL:
      stencilClippingVisit(renderer, parentTransform, parentFlags);
      break;
    case ClippingType::SCISSOR:
      scissorClippingVisit(renderer, parentTransform, parentFlags);
      break;
  }
}

// The group command goes into the current queue before pushGroup redirects later commands into the
// group's own queue. The clipped contents therefore take one place, at _globalZOrder, among the
// commands around them.
void Layout::beginClippedVisit(Renderer* renderer) {
  Director* director = Director::getInstance();
  director->pushMatrix(MATRIX_STACK_TYPE::MODELVIEW);
  director->loadMatrix(MATRIX_STACK_TYPE::MODELVIEW, _modelViewTransform);
  _groupCommand.init(_globalZOrder);
  renderer->addCommand(&_groupCommand);
  renderer->pushGroup(_groupCommand.getRenderQueueID());
}

// Pops in the reverse order of the pushes in beginClippedVisit.
void Layout::endClippedVisit(Renderer* renderer) {
  renderer->popGroup();
  Director::getInstance()->popMatrix(MATRIX_STACK_TYPE::MODELVIEW);
}

void Layout::queueCallback(Renderer* renderer, CallbackCommand& command, std::function<void()> callback) {
  command.init(_globalZOrder);
  command.func = std::move(callback);
  renderer->addCommand(&command);
}

// The order is the mechanism: prepare the stencil, draw the shape into it, switch to testing
// against it, draw the contents, then restore the state. The steps queued here share the layout's
// global z order, so they depend on being queued in this sequence.
void Layout::stencilClippingVisit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  const uint32_t flags = processParentFlags(parentTransform, parentFlags);
  beginClippedVisit(renderer);
  _stencilStateManager->onBeforeVisit(_globalZOrder);
  // The stencil shape is not a child, so visitBothLists would not reach it; it is visited here
  // with the layout's own transform.
  if (_clippingStencil != nullptr) _clippingStencil->visit(renderer, _modelViewTransform, flags);
  queueCallback(renderer, _afterDrawStencilCmd, [manager = _stencilStateManager] { manager->onAfterDrawStencil(); });
  visitBothLists(renderer, flags);
  queueCallback(renderer, _afterVisitCmdStencil, [manager = _stencilStateManager] { manager->onAfterVisit(); });
  endClippedVisit(renderer);
}

void Layout::scissorClippingVisit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  // The layout's own move or resize counts as well as its parent's, so the
  // rectangle never lags behind the layout.
  const uint32_t flags = processParentFlags(parentTransform, parentFlags);
  if ((flags & FLAGS_DIRTY_MASK) != 0) _clippingRectDirty = true;
  // The rectangle is worked out when the frame is drawn, out of sight of
  // the comparison of frames: a frame with a rectangle to work out is drawn.
  if (_clippingRectDirty) renderer->requestRedraw();
  beginClippedVisit(renderer);
  // Queued rather than called, since the scissor must change between draw commands when the frame
  // is drawn, not while the tree is being walked.
  queueCallback(renderer, _beforeVisitCmdScissor, [this] { onBeforeVisitScissor(); });
  visitBothLists(renderer, flags);
  queueCallback(renderer, _afterVisitCmdScissor, [this] { onAfterVisitScissor(); });
  endClippedVisit(renderer);
}

// Runs when the frame is drawn. It saves the scissor state it finds, so layouts can nest: an inner
// one inside an outer cut of 200 by 200 saves that rectangle, sets its own and gives the outer one
// back afterwards.
void Layout::onBeforeVisitScissor() {
  GLView* view = Director::getInstance()->getOpenGLView();
  Renderer* renderer = Director::getInstance()->getRenderer();
  _scissorOldState = renderer->getScissorTest();
  if (!_scissorOldState) renderer->setScissorTest(true);
  const Rect clippingRect = getClippingRect();
  _clippingOldRect = view != nullptr ? view->getScissorRect() : Rect::ZERO;
  if (view != nullptr && !_clippingOldRect.equals(clippingRect)) {
    view->setScissorInPoints(clippingRect.origin.x, clippingRect.origin.y, clippingRect.size.width,
                             clippingRect.size.height);
  }
}

void Layout::onAfterVisitScissor() {
  GLView* view = Director::getInstance()->getOpenGLView();
  // If the test was off before, turning it off is enough, as the rectangle has no effect then. If
  // it was on, an outer cut is still in force and its rectangle has to return.
  if (!_scissorOldState) {
    Director::getInstance()->getRenderer()->setScissorTest(false);
  } else if (view != nullptr && !_clippingOldRect.equals(_clippingRect)) {
    view->setScissorInPoints(_clippingOldRect.origin.x, _clippingOldRect.origin.y, _clippingOldRect.size.width,
                             _clippingOldRect.size.height);
  }
}

const Rect& Layout::getClippingRect() {
  if (!_clippingRectDirty) return _clippingRect;
  const Vec2 worldPos = convertToWorldSpace(Vec2::ZERO);
  const AffineTransform t = getNodeToWorldAffineTransform();
  // The a and d entries of the world transform serve as the x and y scale: a width of 100 with a =
  // 2 gives 200.
  const float scissorWidth = _contentSize.width * t.a;
  const float scissorHeight = _contentSize.height * t.d;

  // Climbs through an unbroken chain of layouts. The cast gives null at the first parent of
  // another kind, which ends the search.
  Layout* parent = this;
  while (parent != nullptr) {
    parent = dynamic_cast<Layout*>(parent->getParent());
    if (parent == nullptr) break;
    if (parent->isClippingEnabled()) {
      _clippingParent = parent;
      break;
    }
  }

  if (_clippingParent == nullptr) {
    _clippingRect = Rect(worldPos.x, worldPos.y, scissorWidth, scissorHeight);
  } else {
    // The parent's rectangle has already been cut to its own clipping parent by the same method,
    // so one intersection here covers the chain.
    const Rect parentClippingRect = _clippingParent->getClippingRect();
    float finalX = worldPos.x;
    float finalY = worldPos.y;
    float finalWidth = scissorWidth;
    float finalHeight = scissorHeight;
    // A layout from x = 10 to 110 in a parent rectangle from 30 to 80 has a left offset of -20, so
    // x becomes 30 and the width 80. The right offset of 110 - 80 = 30 then leaves a width of 50,
    // which ends at 80.
    const float leftOffset = worldPos.x - parentClippingRect.origin.x;
    if (leftOffset < 0.0f) {
      finalX = parentClippingRect.origin.x;
      finalWidth += leftOffset;
    }
    const float rightOffset =
        (worldPos.x + scissorWidth) - (parentClippingRect.origin.x + parentClippingRect.size.width);
    if (rightOffset > 0.0f) finalWidth -= rightOffset;
    const float topOffset =
        (worldPos.y + scissorHeight) - (parentClippingRect.origin.y + parentClippingRect.size.height);
    if (topOffset > 0.0f) finalHeight -= topOffset;
    const float bottomOffset = worldPos.y - parentClippingRect.origin.y;
    if (bottomOffset < 0.0f) {
      finalY = parentClippingRect.origin.y;
      finalHeight += bottomOffset;
    }
    // A layout wholly outside its parent would come out negative: width 50 at x = 100 against a
    // right edge of 80 gives 50 - 70 = -20, which is raised to 0 so that nothing shows.
    _clippingRect = Rect(finalX, finalY, std::max(0.0f, finalWidth), std::max(0.0f, finalHeight));
  }
  _clippingRectDirty = false;
  return _clippingRect;
}

void Layout::setClippingEnabled(bool enabled) {
  if (enabled == _clippingEnabled) return;
  _clippingEnabled = enabled;
  noteSceneChanged();
  // Scissor clipping needs no node, so the flag alone is enough for it.
  if (_clippingType != ClippingType::STENCIL) return;
  if (enabled) {
    _clippingStencil = DrawNode::create(2.0f);
    _clippingStencil->setGlobalZOrder(_globalZOrder);
    // As the stencil shape has no parent to pass on enter and exit, the layout does it by hand,
    // and only while it is running itself.
    if (_running) _clippingStencil->onEnter();
    // create returns an autoreleased node and no parent holds it, so without this the pointer
    // would soon dangle. The release below balances it.
    _clippingStencil->retain();
    // Comes last because it returns early unless the flag, the type and the node are all in place.
    setStencilClippingSize();
  } else {
    if (_running && _clippingStencil != nullptr) _clippingStencil->onExit();
    if (_clippingStencil != nullptr) _clippingStencil->release();
    _clippingStencil = nullptr;
  }
}

// Clipping is switched off under the old type and on again under the new one, because
// setClippingEnabled looks at _clippingType to decide whether a stencil node must be made or
// released.
void Layout::setClippingType(ClippingType type) {
  if (type == _clippingType) return;
  const bool clippingEnabled = isClippingEnabled();
  setClippingEnabled(false);
  _clippingType = type;
  setClippingEnabled(clippingEnabled);
}

// Draws the rectangle in the layout's own coordinates, from (0, 0) to the content size; the
// transform passed at the visit places it on screen. The old polygon is cleared first, or a
// shrunken layout would still show contents in its former area.
void Layout::setStencilClippingSize() {
  if (!_clippingEnabled || _clippingType != ClippingType::STENCIL || _clippingStencil == nullptr) return;
  _clippingStencil->clear();
  const Vec2 corners[] = {Vec2::ZERO, Vec2(_contentSize.width, 0.0f), Vec2(_contentSize.width, _contentSize.height),
                          Vec2(0.0f, _contentSize.height)};
  _clippingStencil->drawPolygon(corners, 4, Color4F(0.0f, 1.0f, 0.0f, 1.0f), 0.0f, Color4F(0.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace engine::ui
