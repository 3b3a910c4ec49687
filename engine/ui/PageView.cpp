#include "engine/ui/PageView.h"

#include <algorithm>
#include <new>

#include "engine/base/ObjectFactory.h"
#include "engine/ui/PageViewIndicator.h"

namespace engine::ui {

namespace {

constexpr int kIndicatorZOrder = 10000;
const Color3B kIndicatorMarkColor(100, 100, 255);
// Slower releases snap to the nearest page; faster ones turn a page.
constexpr float kFlickSpeed = 500.0f;

Ref* createPageViewByName() { return PageView::create(); }
const ObjectFactory::TInfo kPageViewType("PageView", &createPageViewByName);

}  // namespace

PageView* PageView::create() {
  auto* view = new (std::nothrow) PageView();
  if (view != nullptr && view->init()) {
    view->autorelease();
    return view;
  }
  delete view;
  return nullptr;
}

bool PageView::init() {
  if (!ListView::init()) return false;
  setDirection(Direction::HORIZONTAL);
  setMagneticType(MagneticType::CENTER);
  setScrollBarEnabled(false);
  return true;
}

void PageView::setDirection(Direction direction) {
  ListView::setDirection(direction);
  if (direction == Direction::HORIZONTAL) _indicatorPositionAsAnchorPoint = Vec2(0.5f, 0.1f);
  if (direction == Direction::VERTICAL) _indicatorPositionAsAnchorPoint = Vec2(0.1f, 0.5f);
  if (_indicator != nullptr) {
    _indicator->setDirection(direction);
    refreshIndicatorPosition();
  }
}

void PageView::remedyLayoutParameter(Widget* item) {
  item->setContentSize(_contentSize);
  ListView::remedyLayoutParameter(item);
}

void PageView::updateCurrentPage() {
  _currentPageIndex = getIndex(getCenterItemInCurrentView());
  if (_indicator != nullptr) _indicator->indicate(_currentPageIndex);
}

void PageView::moveInnerContainer(const Vec2& deltaMove, bool canStartBounceBack) {
  ListView::moveInnerContainer(deltaMove, canStartBounceBack);
  updateCurrentPage();
}

void PageView::doLayout() {
  if (!_innerContainerDoLayoutDirty) return;
  ListView::doLayout();
  if (_indicator != nullptr) updateCurrentPage();
  _innerContainerDoLayoutDirty = false;
}

void PageView::onItemListChanged() {
  ListView::onItemListChanged();
  if (_indicator != nullptr) _indicator->reset(static_cast<ssize_t>(_items.size()));
}

void PageView::onSizeChanged() {
  ListView::onSizeChanged();
  refreshIndicatorPosition();
}

ssize_t PageView::getCurrentPageIndex() {
  if (_innerContainerDoLayoutDirty) _currentPageIndex = getIndex(getCenterItemInCurrentView());
  return _currentPageIndex;
}

void PageView::setCurrentPageIndex(ssize_t index) { jumpToItem(index, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f)); }

void PageView::scrollToItem(ssize_t itemIndex) { scrollToItem(itemIndex, _scrollTime); }

void PageView::scrollToItem(ssize_t itemIndex, float time) {
  if (_innerContainerDoLayoutDirty) forceDoLayout();
  ListView::scrollToItem(itemIndex, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), time >= 0.0f ? time : _scrollTime);
}

// ---- Touches ----

void PageView::handlePress(Touch* touch) {
  ListView::handlePress(touch);
  if (_isTouchBegin) return;
  _currentPageIndex = getIndex(getCenterItemInCurrentView());
  _previousPageIndex = _currentPageIndex;
  _isTouchBegin = true;
}

void PageView::handleRelease(Touch* touch) {
  ScrollView::handleRelease(touch);
  if (_items.empty()) return;
  const Vec2 velocity = flattenVectorByDirection(calculateTouchMoveVelocity());
  if (velocity.length() < kFlickSpeed) {
    startMagneticScroll();
    return;
  }
  Widget* current = getItem(_currentPageIndex);
  if (current == nullptr) {
    startMagneticScroll();
    return;
  }
  const Vec2 toCurrent = flattenVectorByDirection(
      calculateItemDestination(Vec2(0.5f, 0.5f), current, Vec2(0.5f, 0.5f)) - getInnerContainerPosition());
  if (velocity.x * toCurrent.x > 0.0f || velocity.y * toCurrent.y > 0.0f) {
    startMagneticScroll();
    return;
  }
  ssize_t index = velocity.x < 0.0f || velocity.y > 0.0f ? _currentPageIndex + 1 : _currentPageIndex - 1;
  index = std::clamp<ssize_t>(index, 0, static_cast<ssize_t>(_items.size()) - 1);
  _currentPageIndex = index;
  if (_innerContainerDoLayoutDirty) forceDoLayout();
  ListView::scrollToItem(index, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
}

// ---- Turn events ----

void PageView::pageTurningEvent() {
  retain();
  if (_pageViewEventCallback) _pageViewEventCallback(this, EventType::TURNING);
  if (_ccEventCallback) _ccEventCallback(this, static_cast<int>(EventType::TURNING));
  _isTouchBegin = false;
  release();
}

void PageView::addEventListener(const ccPageViewCallback& callback) {
  _pageViewEventCallback = callback;
  // Bound to this view, so that a clone that installs it again reports its own turns.
  ScrollView::addEventListener([this](Ref*, ScrollView::EventType type) {
    if (type == ScrollView::EventType::AUTOSCROLL_ENDED && _previousPageIndex != _currentPageIndex)
      pageTurningEvent();
  });
}

// ---- Indicator ----

void PageView::refreshIndicatorPosition() {
  if (_indicator == nullptr) return;
  _indicator->setPosition(Vec2(_contentSize.width * _indicatorPositionAsAnchorPoint.x,
                               _contentSize.height * _indicatorPositionAsAnchorPoint.y));
}

void PageView::setIndicatorEnabled(bool enabled) {
  if (enabled == (_indicator != nullptr)) return;
  if (!enabled) {
    removeProtectedChild(_indicator, true);
    _indicator = nullptr;
    return;
  }
  _indicator = PageViewIndicator::create();
  if (_indicator == nullptr) return;
  _indicator->setDirection(_direction);
  addProtectedChild(_indicator, kIndicatorZOrder);
  _indicator->setSelectedIndexColor(kIndicatorMarkColor);
  refreshIndicatorPosition();
}

void PageView::setIndicatorPositionAsAnchorPoint(const Vec2& positionAsAnchorPoint) {
  _indicatorPositionAsAnchorPoint = positionAsAnchorPoint;
  refreshIndicatorPosition();
}

void PageView::setIndicatorPosition(const Vec2& position) {
  if (_indicator == nullptr) return;
  _indicatorPositionAsAnchorPoint = Vec2(_contentSize.width > 0.0f ? position.x / _contentSize.width : 0.0f,
                                         _contentSize.height > 0.0f ? position.y / _contentSize.height : 0.0f);
  _indicator->setPosition(position);
}

// The indicator getters answer defaults while there is no indicator.
const Vec2& PageView::getIndicatorPosition() const {
  return _indicator != nullptr ? _indicator->getPosition() : Vec2::ZERO;
}

void PageView::setIndicatorSpaceBetweenIndexNodes(float space) {
  if (_indicator != nullptr) _indicator->setSpaceBetweenIndexNodes(space);
}

float PageView::getIndicatorSpaceBetweenIndexNodes() const {
  return _indicator != nullptr ? _indicator->getSpaceBetweenIndexNodes() : 0.0f;
}

void PageView::setIndicatorSelectedIndexColor(const Color3B& color) {
  if (_indicator != nullptr) _indicator->setSelectedIndexColor(color);
}

const Color3B& PageView::getIndicatorSelectedIndexColor() const {
  return _indicator != nullptr ? _indicator->getSelectedIndexColor() : Color3B::WHITE;
}

void PageView::setIndicatorIndexNodesColor(const Color3B& color) {
  if (_indicator != nullptr) _indicator->setIndexNodesColor(color);
}

const Color3B& PageView::getIndicatorIndexNodesColor() const {
  return _indicator != nullptr ? _indicator->getIndexNodesColor() : Color3B::WHITE;
}

void PageView::setIndicatorSelectedIndexOpacity(uint8_t opacity) {
  if (_indicator != nullptr) _indicator->setSelectedIndexOpacity(opacity);
}

uint8_t PageView::getIndicatorSelectedIndexOpacity() const {
  return _indicator != nullptr ? _indicator->getSelectedIndexOpacity() : 0;
}

void PageView::setIndicatorIndexNodesOpacity(uint8_t opacity) {
  if (_indicator != nullptr) _indicator->setIndexNodesOpacity(opacity);
}

uint8_t PageView::getIndicatorIndexNodesOpacity() const {
  return _indicator != nullptr ? _indicator->getIndexNodesOpacity() : 0;
}

void PageView::setIndicatorIndexNodesScale(float scale) {
  if (_indicator == nullptr) return;
  _indicator->setIndexNodesScale(scale);
  _indicator->indicate(_currentPageIndex);
}

float PageView::getIndicatorIndexNodesScale() const {
  return _indicator != nullptr ? _indicator->getIndexNodesScale() : 0.0f;
}

void PageView::setIndicatorIndexNodesTexture(const std::string& texName, TextureResType texType) {
  if (_indicator == nullptr) return;
  _indicator->setIndexNodesTexture(texName, texType);
  _indicator->indicate(_currentPageIndex);
}

// ---- Cloning ----

Widget* PageView::createCloneInstance() { return PageView::create(); }

void PageView::copySpecialProperties(Widget* widget) {
  auto* model = dynamic_cast<PageView*>(widget);
  if (model == nullptr) return;
  ListView::copySpecialProperties(widget);
  // The copied scroll-level callback reports the model's turns; bind it to this view.
  if (model->_pageViewEventCallback) addEventListener(model->_pageViewEventCallback);
  _ccEventCallback = model->_ccEventCallback;
  _currentPageIndex = model->_currentPageIndex;
  _previousPageIndex = model->_previousPageIndex;
  _autoScrollStopEpsilon = model->_autoScrollStopEpsilon;
  _indicatorPositionAsAnchorPoint = model->_indicatorPositionAsAnchorPoint;
  _isTouchBegin = model->_isTouchBegin;
}

}  // namespace engine::ui
