// Direction, scroll bars and cloning of scroll views.
#include "engine/ui/ScrollView.h"
#include "engine/ui/ScrollViewBar.h"

namespace engine::ui {

// The direction decides which bars exist, so they are torn down and built anew, even if the
// direction stays the same. New bars start with their own defaults; width, colour, margins and the
// like have to be set after this call.
void ScrollView::setDirection(Direction direction) {
  _direction = direction;
  if (_scrollBarEnabled) {
    removeScrollBar();
    initScrollBar();
  }
}

// A direction of BOTH gets two bars. The null checks keep a second call from adding a duplicate,
// and a bar that could not be created stays null, which the users of these pointers have to allow
// for.
void ScrollView::initScrollBar() {
  if (_direction != Direction::HORIZONTAL && _verticalScrollBar == nullptr) {
    _verticalScrollBar = ScrollViewBar::create(this, Direction::VERTICAL);
    if (_verticalScrollBar != nullptr) addProtectedChild(_verticalScrollBar, 2);
  }
  if (_direction != Direction::VERTICAL && _horizontalScrollBar == nullptr) {
    _horizontalScrollBar = ScrollViewBar::create(this, Direction::HORIZONTAL);
    if (_horizontalScrollBar != nullptr) addProtectedChild(_horizontalScrollBar, 2);
  }
}

void ScrollView::removeScrollBar() {
  if (_verticalScrollBar != nullptr) {
    removeProtectedChild(_verticalScrollBar, true);
    // Removal may free the bar, so the pointer is cleared at once; initScrollBar also relies on
    // null to know that it must build a new one.
    _verticalScrollBar = nullptr;
  }
  if (_horizontalScrollBar != nullptr) {
    removeProtectedChild(_horizontalScrollBar, true);
    _horizontalScrollBar = nullptr;
  }
}

void ScrollView::setScrollBarEnabled(bool enabled) {
  // Leaving early on an unchanged value keeps the existing bars and the settings made on them.
  if (_scrollBarEnabled == enabled) return;
  if (_scrollBarEnabled) removeScrollBar();
  _scrollBarEnabled = enabled;
  if (_scrollBarEnabled) initScrollBar();
}

// With both bars present the same offsets mean different things to each. For (10, 30) the vertical
// bar sits 10 from the right edge and keeps 30 free at its ends, while the horizontal one sits 30
// above the bottom and keeps 10 free.
void ScrollView::setScrollBarPositionFromCorner(const Vec2& positionFromCorner) {
  if (_direction != Direction::HORIZONTAL) setScrollBarPositionFromCornerForVertical(positionFromCorner);
  if (_direction != Direction::VERTICAL) setScrollBarPositionFromCornerForHorizontal(positionFromCorner);
}

// The corner offsets of an axis without a bar are ignored and read as zero.
void ScrollView::setScrollBarPositionFromCornerForVertical(const Vec2& positionFromCorner) {
  if (_verticalScrollBar != nullptr) _verticalScrollBar->setPositionFromCorner(positionFromCorner);
}

Vec2 ScrollView::getScrollBarPositionFromCornerForVertical() const {
  return _verticalScrollBar != nullptr ? _verticalScrollBar->getPositionFromCorner() : Vec2::ZERO;
}

void ScrollView::setScrollBarPositionFromCornerForHorizontal(const Vec2& positionFromCorner) {
  if (_horizontalScrollBar != nullptr) _horizontalScrollBar->setPositionFromCorner(positionFromCorner);
}

Vec2 ScrollView::getScrollBarPositionFromCornerForHorizontal() const {
  return _horizontalScrollBar != nullptr ? _horizontalScrollBar->getPositionFromCorner() : Vec2::ZERO;
}

// The width is handed to the bars and not stored in the view, so it has to be set again after the
// bars are rebuilt. The other bar settings below work in the same way.
void ScrollView::setScrollBarWidth(float width) {
  forEachBar([width](ScrollViewBar* bar) { bar->setWidth(width); });
}

float ScrollView::getScrollBarWidth() const {
  return readFirstBar<float>([](const ScrollViewBar* bar) { return bar->getWidth(); }, 0.0f);
}

void ScrollView::setScrollBarColor(const Color3B& color) {
  forEachBar([&color](ScrollViewBar* bar) { bar->setColor(color); });
}

Color3B ScrollView::getScrollBarColor() const {
  return readFirstBar<Color3B>([](const ScrollViewBar* bar) { return bar->getColor(); }, Color3B::WHITE);
}

// The bar only stores this value; a visible bar changes at its next movement or fade step.
void ScrollView::setScrollBarOpacity(uint8_t opacity) {
  forEachBar([opacity](ScrollViewBar* bar) { bar->setOpacity(opacity); });
}

// Reads the stored opacity, so the result does not drop while a bar fades out.
uint8_t ScrollView::getScrollBarOpacity() const {
  return readFirstBar<uint8_t>([](const ScrollViewBar* bar) { return bar->getOpacity(); }, uint8_t{255});
}

// Switching this on hides the bars at once, until the next movement shows them.
void ScrollView::setScrollBarAutoHideEnabled(bool enabled) {
  forEachBar([enabled](ScrollViewBar* bar) { bar->setAutoHideEnabled(enabled); });
}

bool ScrollView::isScrollBarAutoHideEnabled() const {
  return readFirstBar<bool>([](const ScrollViewBar* bar) { return bar->isAutoHideEnabled(); }, false);
}

void ScrollView::setScrollBarAutoHideTime(float seconds) {
  forEachBar([seconds](ScrollViewBar* bar) { bar->setAutoHideTime(seconds); });
}

float ScrollView::getScrollBarAutoHideTime() const {
  return readFirstBar<float>([](const ScrollViewBar* bar) { return bar->getAutoHideTime(); }, 0.0f);
}

// ---- Cloning ----

Widget* ScrollView::createCloneInstance() { return ScrollView::create(); }

void ScrollView::copyClonedWidgetChildren(Widget* model) { Layout::copyClonedWidgetChildren(model); }

void ScrollView::copySpecialProperties(Widget* widget) {
  auto* model = dynamic_cast<ScrollView*>(widget);
  // A model of another type leaves this view wholly unchanged, as even the base class's copy is
  // skipped.
  if (model == nullptr) return;
  Layout::copySpecialProperties(widget);
  // Comes before the bars are enabled below, because initScrollBar picks the bars by direction.
  setDirection(model->getDirection());
  setInnerContainerPosition(model->getInnerContainerPosition());
  setInnerContainerSize(model->getInnerContainerSize());
  _topBoundary = model->_topBoundary;
  _bottomBoundary = model->_bottomBoundary;
  _leftBoundary = model->_leftBoundary;
  _rightBoundary = model->_rightBoundary;
  _bePressed = model->_bePressed;
  _childFocusCancelOffsetInInch = model->_childFocusCancelOffsetInInch;
  _touchMoveDisplacements = model->_touchMoveDisplacements;
  _touchMoveTimeDeltas = model->_touchMoveTimeDeltas;
  _touchMovePreviousTimestamp = model->_touchMovePreviousTimestamp;
  // The auto scroll fields belong together: with its start, target delta and elapsed time copied,
  // the clone carries on a running scroll from the same point as its model.
  _scrolling = model->_scrolling;
  _autoScrolling = model->_autoScrolling;
  _autoScrollAttenuate = model->_autoScrollAttenuate;
  _autoScrollStartPosition = model->_autoScrollStartPosition;
  _autoScrollTargetDelta = model->_autoScrollTargetDelta;
  _autoScrollTotalTime = model->_autoScrollTotalTime;
  _autoScrollAccumulatedTime = model->_autoScrollAccumulatedTime;
  _autoScrollCurrentlyOutOfBoundary = model->_autoScrollCurrentlyOutOfBoundary;
  _autoScrollBraking = model->_autoScrollBraking;
  _autoScrollBrakingStartPosition = model->_autoScrollBrakingStartPosition;
  setInertiaScrollEnabled(model->isInertiaScrollEnabled());
  setBounceEnabled(model->isBounceEnabled());
  // The clone reports its events to the same callbacks as the model.
  _eventCallback = model->_eventCallback;
  _ccEventCallback = model->_ccEventCallback;
  // The bars must exist before the settings that follow, since those setters act on existing bars
  // and would otherwise have no effect.
  setScrollBarEnabled(model->isScrollBarEnabled());
  if (!isScrollBarEnabled()) return;
  // Margins are copied per axis because the two bars may differ in them. Width, colour and
  // auto-hide are read from one bar of the model and given to the clone's bars alike.
  if (_direction != Direction::HORIZONTAL)
    setScrollBarPositionFromCornerForVertical(model->getScrollBarPositionFromCornerForVertical());
  if (_direction != Direction::VERTICAL)
    setScrollBarPositionFromCornerForHorizontal(model->getScrollBarPositionFromCornerForHorizontal());
  setScrollBarWidth(model->getScrollBarWidth());
  setScrollBarColor(model->getScrollBarColor());
  setScrollBarAutoHideEnabled(model->isScrollBarAutoHideEnabled());
  setScrollBarAutoHideTime(model->getScrollBarAutoHideTime());
}

}  // namespace engine::ui
