// Items by place in a list view: the item nearest a point, scrolling an item
// to a place in the view, magnetic alignment after flicks and releases, and
// the selection that follows taps.
#include "engine/ui/ListView.h"

namespace engine::ui {

Vec2 ListView::anchorOf(MagneticType type) {
  switch (type) {
    case MagneticType::CENTER:
      return Vec2(0.5f, 0.5f);
    case MagneticType::BOTH_END:
      return Vec2(0.0f, 1.0f);
    case MagneticType::LEFT:
      return Vec2(0.0f, 0.5f);
    case MagneticType::RIGHT:
      return Vec2(1.0f, 0.5f);
    case MagneticType::TOP:
      return Vec2(0.5f, 1.0f);
    case MagneticType::BOTTOM:
      return Vec2(0.5f, 0.0f);
    default:
      return Vec2::ZERO;
  }
}

Vec2 ListView::itemPosition(const Widget* item, const Vec2& anchor) {
  const Size& size = item->getContentSize();
  return Vec2(item->getLeftBoundary() + size.width * anchor.x, item->getBottomBoundary() + size.height * anchor.y);
}

Vec2 ListView::viewPointUnderRatio(const Vec2& ratio) const {
  return -getInnerContainerPosition() + Vec2(_contentSize.width * ratio.x, _contentSize.height * ratio.y);
}

Widget* ListView::getClosestItemToPosition(const Vec2& targetPosition, const Vec2& itemAnchorPoint) const {
  if (_items.empty()) return nullptr;
  const auto distance = [&](size_t index) {
    return (targetPosition - itemPosition(_items[index], itemAnchorPoint)).length();
  };
  // A halving search: the distances are taken to fall and then rise along the list.
  size_t first = 0;
  size_t last = _items.size() - 1;
  float firstDistance = distance(first);
  float lastDistance = distance(last);
  while (true) {
    if (first == last) return _items[first];
    if (last - first == 1) return firstDistance <= lastDistance ? _items[first] : _items[last];
    const size_t middle = (first + last) / 2;
    const float middleDistance = distance(middle);
    if (firstDistance <= lastDistance) {
      last = middle;
      lastDistance = middleDistance;
    } else {
      first = middle;
      firstDistance = middleDistance;
    }
  }
}

Widget* ListView::getClosestItemToPositionInCurrentView(const Vec2& positionRatioInView,
                                                        const Vec2& itemAnchorPoint) const {
  if (_items.empty()) return nullptr;
  return getClosestItemToPosition(viewPointUnderRatio(positionRatioInView), itemAnchorPoint);
}

Widget* ListView::getCenterItemInCurrentView() const {
  return getClosestItemToPositionInCurrentView(Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
}

Widget* ListView::getLeftmostItemInCurrentView() const {
  if (_direction != Direction::HORIZONTAL) return nullptr;
  return getClosestItemToPositionInCurrentView(Vec2(0.0f, 0.5f), Vec2(0.5f, 0.5f));
}

Widget* ListView::getRightmostItemInCurrentView() const {
  if (_direction != Direction::HORIZONTAL) return nullptr;
  return getClosestItemToPositionInCurrentView(Vec2(1.0f, 0.5f), Vec2(0.5f, 0.5f));
}

Widget* ListView::getTopmostItemInCurrentView() const {
  if (_direction != Direction::VERTICAL) return nullptr;
  return getClosestItemToPositionInCurrentView(Vec2(0.5f, 1.0f), Vec2(0.5f, 0.5f));
}

Widget* ListView::getBottommostItemInCurrentView() const {
  if (_direction != Direction::VERTICAL) return nullptr;
  return getClosestItemToPositionInCurrentView(Vec2(0.5f, 0.0f), Vec2(0.5f, 0.5f));
}

Vec2 ListView::calculateItemDestination(const Vec2& positionRatioInView, Widget* item,
                                        const Vec2& itemAnchorPoint) const {
  return Vec2(_contentSize.width * positionRatioInView.x, _contentSize.height * positionRatioInView.y) -
         itemPosition(item, itemAnchorPoint);
}

void ListView::jumpToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint) {
  Widget* item = getItem(itemIndex);
  if (item == nullptr) return;
  doLayout();
  Vec2 destination = calculateItemDestination(positionRatioInView, item, itemAnchorPoint);
  if (!_bounceEnabled) destination += getOutOfBoundaryAmount(destination - getInnerContainerPosition());
  jumpToDestination(destination);
}

void ListView::scrollToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint) {
  scrollToItem(itemIndex, positionRatioInView, itemAnchorPoint, _scrollTime);
}

void ListView::scrollToItem(ssize_t itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint,
                            float timeInSec) {
  Widget* item = getItem(itemIndex);
  if (item == nullptr) return;
  startAutoScrollToDestination(calculateItemDestination(positionRatioInView, item, itemAnchorPoint), timeInSec,
                               true);
}

// ---- Magnetism ----

void ListView::setMagneticType(MagneticType type) {
  _magneticType = type;
  _outOfBoundaryAmountDirty = true;
  startMagneticScroll();
}

Vec2 ListView::getOutOfBoundaryAmount(const Vec2& addition) {
  if (!_magneticAllowedOutOfBoundary || _items.empty() || _magneticType == MagneticType::NONE ||
      _magneticType == MagneticType::BOTH_END)
    return ScrollView::getOutOfBoundaryAmount(addition);
  const bool zeroAddition = addition.x == 0.0f && addition.y == 0.0f;
  if (zeroAddition && !_outOfBoundaryAmountDirty) return _outOfBoundaryAmount;

  // The first and last items may be brought to the magnetic place although
  // that leaves space beyond them: the limits widen by that space.
  const Size firstSpace = _contentSize - _items.front()->getContentSize();
  const Size lastSpace = _contentSize - _items.back()->getContentSize();
  Vec2 first;
  Vec2 last;
  switch (_magneticType) {
    case MagneticType::CENTER:
      first = Vec2(firstSpace.width / 2.0f, firstSpace.height / 2.0f);
      last = Vec2(lastSpace.width / 2.0f, lastSpace.height / 2.0f);
      break;
    case MagneticType::LEFT:
    case MagneticType::TOP:
      last = Vec2(lastSpace.width, lastSpace.height);
      break;
    case MagneticType::RIGHT:
    case MagneticType::BOTTOM:
      first = Vec2(firstSpace.width, firstSpace.height);
      break;
    default:
      break;
  }
  const Vec2 amount = outOfBoundaryAmountWithin(addition, _leftBoundary + first.x, _rightBoundary - last.x,
                                                _topBoundary - first.y, _bottomBoundary + last.y);
  if (zeroAddition) {
    _outOfBoundaryAmount = amount;
    _outOfBoundaryAmountDirty = false;
  }
  return amount;
}

void ListView::startMagneticScroll() {
  if (_items.empty() || _magneticType == MagneticType::NONE) return;
  const Vec2 anchor = anchorOf(_magneticType);
  Widget* item = getClosestItemToPosition(viewPointUnderRatio(anchor), anchor);
  scrollToItem(getIndex(item), anchor, anchor);
}

void ListView::handleRelease(Touch* touch) {
  ScrollView::handleRelease(touch);
  if (!_autoScrolling) startMagneticScroll();
}

void ListView::startAttenuatedAutoScroll(const Vec2& deltaMove, const Vec2& initialVelocity) {
  Vec2 adjusted = deltaMove;
  if (!_items.empty() && _magneticType != MagneticType::NONE) {
    adjusted = flattenVectorByDirection(adjusted);
    const Vec2 overshoot = getOutOfBoundaryAmount(adjusted);
    // Movements that end beyond the limits are left to the bounce back.
    if (overshoot.x == 0.0f && overshoot.y == 0.0f) {
      MagneticType type = _magneticType;
      if (type == MagneticType::BOTH_END) {
        if (_direction == Direction::HORIZONTAL) type = adjusted.x > 0.0f ? MagneticType::LEFT : MagneticType::RIGHT;
        if (_direction == Direction::VERTICAL) type = adjusted.y > 0.0f ? MagneticType::BOTTOM : MagneticType::TOP;
      }
      const Vec2 anchor = anchorOf(type);
      const Vec2 base = viewPointUnderRatio(anchor);
      Widget* item = getClosestItemToPosition(base - adjusted, anchor);
      adjusted = base - itemPosition(item, anchor);
    }
  }
  ScrollView::startAttenuatedAutoScroll(adjusted, initialVelocity);
}

// ---- Selection ----

void ListView::selectedItemEvent(TouchEventType event) {
  retain();
  const EventType type =
      event == TouchEventType::BEGAN ? EventType::ON_SELECTED_ITEM_START : EventType::ON_SELECTED_ITEM_END;
  if (_listViewEventCallback) _listViewEventCallback(this, type);
  if (_ccEventCallback) _ccEventCallback(this, static_cast<int>(type));
  release();
}

void ListView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
  ScrollView::interceptTouchEvent(event, sender, touch);
  if (!_touchEnabled || event == TouchEventType::MOVED) return;
  for (Widget* parent = sender; parent != nullptr; parent = dynamic_cast<Widget*>(parent->getParent())) {
    if (parent->getParent() != _innerContainer) continue;
    _curSelectedIndex = getIndex(parent);
    break;
  }
  if (sender->isHighlighted()) selectedItemEvent(event);
}

void ListView::setCurSelectedIndex(int itemIndex) {
  if (getItem(itemIndex) == nullptr) return;
  _curSelectedIndex = itemIndex;
  selectedItemEvent(TouchEventType::ENDED);
}

}  // namespace engine::ui
