/*
 * Ties a node's position and size to its parent's box. The data flows both ways: setters write to
 * the owner and then rework the stored margins and percentages from the result, while
 * refreshLayout derives the owner's box from those stored values, one axis at a time through
 * applyAxis. Edge, percent and stretch switches select which stored values count; setting one does
 * not move the owner, and the new rule shows at the next refreshLayout. Apart from creation and
 * the switches, the calls need a component already attached to a node. Without a parent there is
 * nothing to measure against, so stored values stay as they are or are merely recorded.
 */
#include "engine/ui/LayoutComponent.h"

#include <algorithm>
#include <new>

#include "engine/2d/Node.h"
#include "engine/ui/Helper.h"

namespace engine::ui {

namespace {

// One axis of the layout component's rules; edge 1 is the near edge (left or
// bottom), 2 the far edge (right or top), 3 the centre, 0 none.
struct AxisRule {
  int edge;
  bool stretch;
  bool percentSize;
  bool percentPosition;
  // Percentages are fractions of the parent's length: 0.5 is half, not 50.
  float sizePercent;
  float positionPercent;
  // Near is left or bottom, far is right or top, measured from the parent's edge to the owner's
  // edge.
  float nearMargin;
  float farMargin;
};

// length and position come in with the owner's present values and keep them where no rule applies.
// Where both are set along an edge or by stretching, length is worked out first, as position
// depends on it through the anchor. percentOnly leaves just the percent rules of edge 0 in force.
void applyAxis(const AxisRule& rule, float parentLength, float anchor, bool percentOnly, float& length,
               float& position) {
  switch (rule.edge) {
    case 0:
      // Stretching without an edge takes its length from the percentage and holds the near margin.
      if (rule.stretch && !percentOnly) {
        length = parentLength * rule.sizePercent;
        position = rule.nearMargin + anchor * length;
      } else {
        if (rule.percentPosition) position = parentLength * rule.positionPercent;
        if (rule.percentSize) length = parentLength * rule.sizePercent;
      }
      break;
    case 1:
    case 2:
      if (percentOnly) break;
      if (rule.percentSize || rule.stretch) length = parentLength * rule.sizePercent;
      // With a parent of 400, a length of 200, an anchor of 0.5 and a margin of 20, the near edge
      // gives 20 + 100 = 120 and the far edge 400 - (20 + 100) = 280. Without percent or stretch
      // sizing the length is kept and just the position follows the parent.
      position = rule.edge == 1 ? rule.nearMargin + anchor * length
                                : parentLength - (rule.farMargin + (1.0f - anchor) * length);
      break;
    case 3:
      if (percentOnly) break;
      if (rule.stretch) {
        // Here both margins are held and the length gives way: a parent of 400 with margins 30 and
        // 50 leaves 320, and an anchor of 0.5 puts the position at 30 + 160 = 190. A parent
        // smaller than its margins gives 0, not a negative length.
        length = std::max(0.0f, parentLength - rule.nearMargin - rule.farMargin);
        position = rule.nearMargin + anchor * length;
      } else {
        if (rule.percentSize) length = parentLength * rule.sizePercent;
        // The centre rule keeps the stored fraction, so the owner's anchor sits in the middle when
        // that fraction is 0.5 and off it otherwise.
        position = parentLength * rule.positionPercent;
      }
      break;
    default:
      break;
  }
}

}  // namespace

LayoutComponent* LayoutComponent::create() {
  auto* made = new (std::nothrow) LayoutComponent();
  if (made != nullptr && made->init()) {
    made->autorelease();
    return made;
  }
  // Covers both failures, since deleting null does nothing.
  delete made;
  return nullptr;
}

// Repeated calls for one node give back the component it already has. The node must not be null.
LayoutComponent* LayoutComponent::bindLayoutComponent(Node* node) {
  if (auto* found = dynamic_cast<LayoutComponent*>(node->getComponent(kComponentName))) return found;
  LayoutComponent* made = create();
  if (made != nullptr) node->addComponent(made);
  return made;
}

bool LayoutComponent::init() {
  if (!Component::init()) return false;
  // bindLayoutComponent looks the component up by this name, so it must be set before the
  // component is added to a node.
  _name = kComponentName;
  return true;
}

Node* LayoutComponent::getOwnerParent() const { return _owner->getParent(); }

// ---- Margins follow the owner's box ----

void LayoutComponent::refreshHorizontalMargin() {
  Node* parent = getOwnerParent();
  if (parent == nullptr) return;
  const Vec2& position = _owner->getPosition();
  const Vec2& anchor = _owner->getAnchorPoint();
  const Size& size = _owner->getContentSize();
  // In a parent 400 wide, an owner 100 wide at x = 150 with anchor 0.5 spans 100 to 200, so the
  // left margin is 100 and the right one 200. The content size is used as it is, without the
  // owner's scale.
  _leftMargin = position.x - anchor.x * size.width;
  _rightMargin = parent->getContentSize().width - (position.x + (1.0f - anchor.x) * size.width);
}

void LayoutComponent::refreshVerticalMargin() {
  Node* parent = getOwnerParent();
  if (parent == nullptr) return;
  const Vec2& position = _owner->getPosition();
  const Vec2& anchor = _owner->getAnchorPoint();
  const Size& size = _owner->getContentSize();
  _bottomMargin = position.y - anchor.y * size.height;
  _topMargin = parent->getContentSize().height - (position.y + (1.0f - anchor.y) * size.height);
}

// ---- Switches that exclude each other ----

void LayoutComponent::setHorizontalEdge(HorizontalEdge edge) {
  _horizontalEdge = edge;
  // An edge and a percent position would both claim the same coordinate, so choosing either drops
  // the other. Setting None leaves the percent switch alone.
  if (edge != HorizontalEdge::None) _usingPositionPercentX = false;
}

void LayoutComponent::setVerticalEdge(VerticalEdge edge) {
  _verticalEdge = edge;
  if (edge != VerticalEdge::None) _usingPositionPercentY = false;
}

void LayoutComponent::setPositionPercentXEnabled(bool enabled) {
  _usingPositionPercentX = enabled;
  if (enabled) _horizontalEdge = HorizontalEdge::None;
}

void LayoutComponent::setPositionPercentYEnabled(bool enabled) {
  _usingPositionPercentY = enabled;
  if (enabled) _verticalEdge = VerticalEdge::None;
}

// Percent and stretch sizing exclude each other per axis: turning one on turns the other off, but
// turning one off does not bring the other back.
void LayoutComponent::setPercentWidthEnabled(bool enabled) {
  _usingPercentWidth = enabled;
  if (enabled) _usingStretchWidth = false;
}

void LayoutComponent::setPercentHeightEnabled(bool enabled) {
  _usingPercentHeight = enabled;
  if (enabled) _usingStretchHeight = false;
}

void LayoutComponent::setStretchWidthEnabled(bool enabled) {
  _usingStretchWidth = enabled;
  if (enabled) _usingPercentWidth = false;
}

void LayoutComponent::setStretchHeightEnabled(bool enabled) {
  _usingStretchHeight = enabled;
  if (enabled) _usingPercentHeight = false;
}

void LayoutComponent::setUsingPercentContentSize(bool enabled) {
  _usingPercentWidth = enabled;
  _usingPercentHeight = enabled;
}

// ---- Values applied at once ----

void LayoutComponent::setPositionPercentX(float percent) {
  _positionPercentX = percent;
  // The fraction is stored even when no rule uses it yet; the owner moves at once just under
  // percent positioning or the centre edge.
  if (!_usingPositionPercentX && _horizontalEdge != HorizontalEdge::Center) return;
  Node* parent = getOwnerParent();
  if (parent == nullptr) return;
  _owner->setPositionX(parent->getContentSize().width * percent);
  // Margins are taken after the move, so that a later switch to an edge starts from where the
  // owner now stands.
  refreshHorizontalMargin();
}

void LayoutComponent::setPositionPercentY(float percent) {
  _positionPercentY = percent;
  if (!_usingPositionPercentY && _verticalEdge != VerticalEdge::Center) return;
  Node* parent = getOwnerParent();
  if (parent == nullptr) return;
  _owner->setPositionY(parent->getContentSize().height * percent);
  refreshVerticalMargin();
}

void LayoutComponent::setPercentWidth(float percent) {
  _percentWidth = percent;
  Node* parent = getOwnerParent();
  if (!_usingPercentWidth || parent == nullptr) return;
  // Works on a copy of the size so that the height passes through unchanged.
  Size size = _owner->getContentSize();
  size.width = parent->getContentSize().width * percent;
  _owner->setContentSize(size);
  refreshHorizontalMargin();
}

void LayoutComponent::setPercentHeight(float percent) {
  _percentHeight = percent;
  Node* parent = getOwnerParent();
  if (!_usingPercentHeight || parent == nullptr) return;
  Size size = _owner->getContentSize();
  size.height = parent->getContentSize().height * percent;
  _owner->setContentSize(size);
  refreshVerticalMargin();
}

void LayoutComponent::setPercentContentSize(const Vec2& percent) {
  setPercentWidth(percent.x);
  setPercentHeight(percent.y);
}

const Vec2& LayoutComponent::getAnchorPosition() const { return _owner->getAnchorPoint(); }

// Moves the anchor without moving the box on screen. For an unscaled owner 100 wide at x = 50,
// going from anchor 0 to 0.5 shifts the box's left side from 50 to 0; the offset of 50 is added
// back, giving x = 100. Going through setPosition brings the percentages and margins along.
void LayoutComponent::setAnchorPosition(const Vec2& point) {
  const Rect oldRect = _owner->getBoundingBox();
  _owner->setAnchorPoint(point);
  const Rect newRect = _owner->getBoundingBox();
  const float offsetX = oldRect.origin.x - newRect.origin.x;
  const float offsetY = oldRect.origin.y - newRect.origin.y;
  const Vec2 position = _owner->getPosition();
  setPosition(Vec2(position.x + offsetX, position.y + offsetY));
}

const Vec2& LayoutComponent::getPosition() const { return _owner->getPosition(); }

void LayoutComponent::setPosition(const Vec2& position) {
  Node* parent = getOwnerParent();
  if (parent == nullptr) {
    _owner->setPosition(position);
    return;
  }
  Vec2 target = position;
  const Size& parentSize = parent->getContentSize();
  // The fraction is the coordinate over the parent's length, 100 in 400 giving 0.25. A parent of
  // zero length cannot be divided by, so the fraction becomes 0, and an owner whose position
  // follows it goes to 0 as well, as refreshLayout would place it.
  if (parentSize.width != 0.0f) {
    _positionPercentX = target.x / parentSize.width;
  } else {
    _positionPercentX = 0.0f;
    if (_usingPositionPercentX || _horizontalEdge == HorizontalEdge::Center) target.x = 0.0f;
  }
  if (parentSize.height != 0.0f) {
    _positionPercentY = target.y / parentSize.height;
  } else {
    _positionPercentY = 0.0f;
    if (_usingPositionPercentY || _verticalEdge == VerticalEdge::Center) target.y = 0.0f;
  }
  _owner->setPosition(target);
  refreshHorizontalMargin();
  refreshVerticalMargin();
}

const Size& LayoutComponent::getSize() const { return _owner->getContentSize(); }

void LayoutComponent::setSize(const Size& size) {
  Node* parent = getOwnerParent();
  if (parent == nullptr) {
    _owner->setContentSize(size);
    return;
  }
  Size target = size;
  const Size& parentSize = parent->getContentSize();
  if (parentSize.width != 0.0f) {
    _percentWidth = target.width / parentSize.width;
  } else {
    _percentWidth = 0.0f;
    // Centre stretching is left out because applyAxis takes that length from the margins, not from
    // the percentage.
    if (_usingPercentWidth || (_horizontalEdge != HorizontalEdge::Center && _usingStretchWidth)) target.width = 0.0f;
  }
  if (parentSize.height != 0.0f) {
    _percentHeight = target.height / parentSize.height;
  } else {
    _percentHeight = 0.0f;
    if (_usingPercentHeight || (_verticalEdge != VerticalEdge::Center && _usingStretchHeight)) target.height = 0.0f;
  }
  _owner->setContentSize(target);
  refreshHorizontalMargin();
  refreshVerticalMargin();
}

float LayoutComponent::getSizeWidth() const { return _owner->getContentSize().width; }

// Changes one axis: the width's fraction and the horizontal margins are renewed, while those of
// the height stay as they were.
void LayoutComponent::setSizeWidth(float width) {
  Size size = _owner->getContentSize();
  size.width = width;
  Node* parent = getOwnerParent();
  if (parent == nullptr) {
    _owner->setContentSize(size);
    return;
  }
  const float parentWidth = parent->getContentSize().width;
  if (parentWidth != 0.0f) {
    _percentWidth = width / parentWidth;
  } else {
    _percentWidth = 0.0f;
    if (_usingPercentWidth) size.width = 0.0f;
  }
  _owner->setContentSize(size);
  refreshHorizontalMargin();
}

float LayoutComponent::getSizeHeight() const { return _owner->getContentSize().height; }

void LayoutComponent::setSizeHeight(float height) {
  Size size = _owner->getContentSize();
  size.height = height;
  Node* parent = getOwnerParent();
  if (parent == nullptr) {
    _owner->setContentSize(size);
    return;
  }
  const float parentHeight = parent->getContentSize().height;
  if (parentHeight != 0.0f) {
    _percentHeight = height / parentHeight;
  } else {
    _percentHeight = 0.0f;
    if (_usingPercentHeight) size.height = 0.0f;
  }
  // Follows the resize, since the margins are measured from the owner's new edges.
  _owner->setContentSize(size);
  refreshVerticalMargin();
}

// ---- The pass ----

void LayoutComponent::refreshLayout() {
  if (!_actived) return;
  Node* parent = getOwnerParent();
  if (parent == nullptr) return;
  const Size& parentSize = parent->getContentSize();
  const Vec2& anchor = _owner->getAnchorPoint();
  Size size = _owner->getContentSize();
  Vec2 position = _owner->getPosition();

  // Filled by position, so the values must keep the order of AxisRule's fields, and the edge
  // enumerators must keep the numbers applyAxis switches on.
  const AxisRule horizontal{static_cast<int>(_horizontalEdge), _usingStretchWidth, _usingPercentWidth,
                            _usingPositionPercentX, _percentWidth, _positionPercentX, _leftMargin, _rightMargin};
  // Bottom is the near margin here because y grows upwards.
  const AxisRule vertical{static_cast<int>(_verticalEdge), _usingStretchHeight, _usingPercentHeight,
                          _usingPositionPercentY, _percentHeight, _positionPercentY, _bottomMargin, _topMargin};
  applyAxis(horizontal, parentSize.width, anchor.x, _isPercentOnly, size.width, position.x);
  applyAxis(vertical, parentSize.height, anchor.y, _isPercentOnly, size.height, position.y);

  // Both axes are worked out on local copies first, so the owner is written to just once for
  // position and once for size.
  _owner->setPosition(position);
  _owner->setContentSize(size);
  // Comes last so that it sees the owner's final box.
  Helper::doLayout(_owner);
}

}  // namespace engine::ui
