// Node: the per-camera visit, the camera mask, and the cascading of opacity
// and colour from parents to children.
//
// A change anywhere above a node reaches it as FLAGS_TRANSFORM_DIRTY during
// the visit, so an unchanged subtree costs no matrix product. Colours cascade
// when a value changes, never per frame.
#include "engine/2d/Camera.h"
#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "engine/base/SceneChanges.h"

namespace engine {
namespace {
// parent × own / 255, in double precision and truncated.
uint8_t cascaded(uint8_t own, uint8_t parent) {
  // 128 under a parent of 128 gives 64.25, stored as 64. A parent value of 255 returns the own
  // value unchanged, which is why 255 and white stand for no parent influence below.
  return static_cast<uint8_t>(static_cast<double>(own) * static_cast<double>(parent) / 255.0);
}
}  // namespace

// ---- Visit ----

void Node::draw(Renderer* /*renderer*/, const Mat4& /*transform*/, uint32_t /*flags*/) {}

// Draws with the model-view transform kept from the last visit that computed it.
void Node::draw() { draw(_director->getRenderer(), _modelViewTransform, FLAGS_TRANSFORM_DIRTY); }

void Node::visit() {
  // Starts from the matrix on top of the director's stack and reports it as changed, so this
  // node's model-view product is computed afresh if the visiting camera can see it.
  visit(_director->getRenderer(), _director->getMatrix(MATRIX_STACK_TYPE::MODELVIEW), FLAGS_TRANSFORM_DIRTY);
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  // A hidden node hides its whole subtree; its flags wait for it to show again.
  if (!_visible) return;

  const uint32_t flags = processParentFlags(parentTransform, parentFlags);

  _director->pushMatrix(MATRIX_STACK_TYPE::MODELVIEW);
  // Replaces the pushed copy, so code that reads the director's stack while drawing finds this
  // node's transform. The pop then restores the parent's for the next sibling.
  _director->loadMatrix(MATRIX_STACK_TYPE::MODELVIEW, _modelViewTransform);

  visitChildrenAndDraw(renderer, flags);

  _director->popMatrix(MATRIX_STACK_TYPE::MODELVIEW);
}

void Node::visitChildrenAndDraw(Renderer* renderer, uint32_t flags) {
  // Decides only about this node's own draw. The children are visited either way, since each has
  // its own camera mask.
  const bool visibleByCamera = isVisitableByVisitingCamera();
  if (_children.empty()) {
    if (visibleByCamera) draw(renderer, _modelViewTransform, flags);
    return;
  }
  // The loops split the list at the first child whose order is not negative, which needs sorted
  // children. With orders −1, 0 and 2, the child at −1 is drawn first, then this node, then the
  // other two.
  sortAllChildren();
  size_t i = 0;
  for (; i < _children.size(); ++i) {
    Node* child = _children[i];
    if (child == nullptr || child->_localZOrder >= 0) break;
    child->visit(renderer, _modelViewTransform, flags);
  }
  if (visibleByCamera) draw(renderer, _modelViewTransform, flags);
  for (; i < _children.size(); ++i) _children[i]->visit(renderer, _modelViewTransform, flags);
}

uint32_t Node::processParentFlags(const Mat4& parentTransform, uint32_t parentFlags) {
  if (_usingNormalizedPosition && _parent != nullptr &&
      ((parentFlags & FLAGS_CONTENT_SIZE_DIRTY) != 0 || _normalizedPositionDirty)) {
    const Size& parentSize = _parent->getContentSize();
    // Written directly, because setPosition would switch the normalized position off. A fraction
    // of (0.5, 0.25) in a 400 × 200 parent gives (200, 50).
    _position.set(_normalizedPosition.x * parentSize.width, _normalizedPosition.y * parentSize.height);
    markTransformDirty();
    _normalizedPositionDirty = false;
  }

  // A node the camera cannot see keeps its old transform and its dirty state
  // for the camera that can.
  if (!isVisitableByVisitingCamera()) return parentFlags;

  uint32_t flags = parentFlags;
  if (_transformUpdated) flags |= FLAGS_TRANSFORM_DIRTY;
  if (_contentSizeDirty) flags |= FLAGS_CONTENT_SIZE_DIRTY;
  // Without a dirty bit the product of an earlier visit is still right. The returned flags go to
  // the children, so a change here makes them recompute as well.
  if ((flags & FLAGS_DIRTY_MASK) != 0) _modelViewTransform = transform(parentTransform);

  // Cleared only after transform(), because getNodeToParentTransform reads this flag to decide
  // whether to apply the additional matrix.
  _transformUpdated = false;
  _contentSizeDirty = false;
  return flags;
}

bool Node::isVisitableByVisitingCamera() const {
  const Camera* camera = Camera::getVisitingCamera();
  // Outside a camera's visit everything counts as visible. Otherwise one shared bit is enough:
  // flag 2 matches mask 3 but not mask 1.
  return camera == nullptr || (static_cast<unsigned int>(camera->getCameraFlag()) & _cameraMask) != 0;
}

Mat4 Node::transform(const Mat4& parentTransform) { return parentTransform * getNodeToParentTransform(); }

void Node::setCameraMask(unsigned short mask, bool applyChildren) {
  if (_cameraMask != mask) noteSceneChanged();
  _cameraMask = mask;
  if (!applyChildren) return;
  // Runs even if this node's mask was already right, since masks further down may differ.
  for (Node* child : _children) child->setCameraMask(mask, true);
}

// ---- Opacity ----

void Node::setOpacity(uint8_t opacity) {
  if (opacity != _realOpacity) noteLookChanged();
  _displayedOpacity = _realOpacity = opacity;
  updateCascadeOpacity();
}

// Entry point for a change at this node: fetches the parent's share, 255 if there is no parent or
// it does not cascade, and then recomputes downwards.
void Node::updateCascadeOpacity() {
  uint8_t parentOpacity = 255;
  if (_parent != nullptr && _parent->isCascadeOpacityEnabled())
    parentOpacity = _parent->getDisplayedOpacity();
  updateDisplayedOpacity(parentOpacity);
}

// Works from _realOpacity, which is never overwritten here, so repeated updates do not fade the
// node further. updateColor runs even if the result is the same.
void Node::applyParentOpacity(uint8_t parentOpacity) {
  const uint8_t displayed = cascaded(_realOpacity, parentOpacity);
  if (displayed != _displayedOpacity) noteLookChanged();
  _displayedOpacity = displayed;
  updateColor();
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
  applyParentOpacity(parentOpacity);
  if (!_cascadeOpacityEnabled) return;
  // Hands on the displayed value, so the factors build up: three nested nodes of 128 show 128, 64
  // and 32.
  for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
}

void Node::setCascadeOpacityEnabled(bool cascadeOpacityEnabled) {
  if (_cascadeOpacityEnabled == cascadeOpacityEnabled) return;
  _cascadeOpacityEnabled = cascadeOpacityEnabled;
  if (cascadeOpacityEnabled) {
    updateCascadeOpacity();
  } else {
    disableCascadeOpacity();
  }
}

void Node::disableCascadeOpacity() {
  _displayedOpacity = _realOpacity;
  // 255 frees each child from this node's opacity; the children go on cascading to their own
  // children as their settings say.
  for (Node* child : _children) child->updateDisplayedOpacity(255);
}

// ---- Colour ----

void Node::setColor(const Color3B& color) {
  if (color != _realColor) noteLookChanged();
  _displayedColor = _realColor = color;
  updateCascadeColor();
}

// Works like updateCascadeOpacity, with white in place of 255.
void Node::updateCascadeColor() {
  Color3B parentColor = Color3B::WHITE;
  if (_parent != nullptr && _parent->isCascadeColorEnabled()) parentColor = _parent->getDisplayedColor();
  updateDisplayedColor(parentColor);
}

void Node::applyParentColor(const Color3B& parentColor) {
  // Each channel is scaled by itself: (255, 128, 0) under a parent of (128, 128, 128) shows as
  // (128, 64, 0).
  const Color3B displayed(cascaded(_realColor.r, parentColor.r), cascaded(_realColor.g, parentColor.g),
                          cascaded(_realColor.b, parentColor.b));
  if (displayed != _displayedColor) noteLookChanged();
  _displayedColor = displayed;
  updateColor();
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
  applyParentColor(parentColor);
  if (!_cascadeColorEnabled) return;
  for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
}

void Node::setCascadeColorEnabled(bool cascadeColorEnabled) {
  if (_cascadeColorEnabled == cascadeColorEnabled) return;
  _cascadeColorEnabled = cascadeColorEnabled;
  if (cascadeColorEnabled) {
    updateCascadeColor();
  } else {
    disableCascadeColor();
  }
}

void Node::disableCascadeColor() {
  // Unlike opacity, this node's own displayed colour keeps its value.
  for (Node* child : _children) child->updateDisplayedColor(Color3B::WHITE);
}

}  // namespace engine
