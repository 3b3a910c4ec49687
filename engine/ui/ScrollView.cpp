/*
 * Moves an inner container layout inside a clipping view and reports that movement as events.
 * Touches arrive through the view's own touch callbacks or, when they began on a child, through
 * interceptTouchEvent(); both feed handlePress(), handleMove() and handleRelease(). Release may
 * start an animated scroll, whose state startAutoScroll() stores and update() advances frame by
 * frame. Drags and animation steps pass through moveInnerContainer() to
 * setInnerContainerPosition(), which marks the cached out-of-boundary amount stale and sends
 * events. That amount is a correction vector: adding it to the position brings the content back to
 * its edges.
 */
#include "engine/ui/ScrollView.h"

#include <cfloat>
#include <cmath>
#include <new>

#include "engine/2d/TweenFunction.h"
#include "engine/base/Director.h"
#include "engine/base/ObjectFactory.h"
#include "engine/base/Touch.h"
#include "engine/base/Utils.h"
#include "engine/platform/Device.h"
#include "engine/platform/GLView.h"
#include "engine/ui/ScrollViewBar.h"

namespace engine::ui {

namespace {

constexpr int kInnerContainerZOrder = 1;
constexpr int kInnerContainerTag = 1;
constexpr int kScrollBarZOrder = 2;
// The release velocity is taken from at most this many recent steps, so an early slow part of a
// long drag does not dilute a final flick.
constexpr size_t kMaxRecordedSteps = 5;
// Serves twice while braking: distance past the braking start is multiplied by it and elapsed time
// is divided by it, so the content goes a twentieth as far and finishes twenty times sooner.
constexpr float kOutOfBoundaryBreakingFactor = 0.05f;
constexpr float kBounceBackDuration = 1.0f;
constexpr float kNearZero = 0.0001f;
// A screen that reports no density is taken as one of the common density,
// for which the take-over distance of 7/160 inch is 7 points.
constexpr int kFallbackDpi = 160;

// A function-local static is built on first use, so the clock does not depend on the
// initialisation order of statics in other source files. The one clock is shared by all scroll
// views.
std::function<int64_t()>& millisecondClock() {
  static std::function<int64_t()> clock = [] { return utils::getTimeInMilliseconds(); };
  return clock;
}

std::function<int()>& dpiSource() {
  static std::function<int()> dpi = [] { return Device::getDPI(); };
  return dpi;
}

Ref* createScrollViewByName() { return ScrollView::create(); }
const ObjectFactory::TInfo kScrollViewType("ScrollView", &createScrollViewByName);

}  // namespace

void ScrollView::setMillisecondClock(std::function<int64_t()> clock) {
  millisecondClock() = clock ? std::move(clock) : [] { return utils::getTimeInMilliseconds(); };
}

void ScrollView::setDpiSource(std::function<int()> dpi) {
  dpiSource() = dpi ? std::move(dpi) : [] { return Device::getDPI(); };
}

ScrollView* ScrollView::create() {
  // The nothrow form yields null instead of throwing, and deleting null is harmless, so both
  // failures share one exit. The result is autoreleased: a caller that keeps it must retain it or
  // add it to a parent.
  auto* view = new (std::nothrow) ScrollView();
  if (view != nullptr && view->init()) {
    view->autorelease();
    return view;
  }
  delete view;
  return nullptr;
}

ScrollView::ScrollView() {
  setTouchEnabled(true);
  setPropagateTouchEvents(false);
}

ScrollView::~ScrollView() {
  _verticalScrollBar = nullptr;
  _horizontalScrollBar = nullptr;
}

bool ScrollView::init() {
  // The base initialisation must come first: the inner container used below exists only after
  // initRenderer() has run.
  if (!Layout::init()) return false;
  setClippingEnabled(true);
  _innerContainer->setTouchEnabled(false);
  if (_scrollBarEnabled) initScrollBar();
  return true;
}

void ScrollView::initRenderer() {
  Layout::initRenderer();
  _innerContainer = Layout::create();
  _innerContainer->setColor(Color3B(255, 255, 255));
  _innerContainer->setOpacity(255);
  _innerContainer->setCascadeColorEnabled(true);
  _innerContainer->setCascadeOpacityEnabled(true);
  // Added as a protected child because this class redirects addChild() to the inner container;
  // calling that here would add the container to itself.
  addProtectedChild(_innerContainer, kInnerContainerZOrder, kInnerContainerTag);
}

void ScrollView::onEnter() {
  Layout::onEnter();
  // update() drives animated scrolling. Without the schedule a started scroll would stay marked as
  // running and never move.
  scheduleUpdate();
}

void ScrollView::onExit() {
  Layout::onExit();
  stopOverallScroll();
}

void ScrollView::update(float deltaTime) {
  if (_autoScrolling) processAutoScrolling(deltaTime);
}

// ---- Events ----

void ScrollView::dispatchEvent(EventType eventType) {
  // A callback may remove the view from its parent. The extra reference keeps the view alive until
  // both callbacks have run.
  retain();
  if (_eventCallback) _eventCallback(this, eventType);
  if (_ccEventCallback) _ccEventCallback(this, static_cast<int>(eventType));
  release();
}

void ScrollView::updateScrollBars(const Vec2& outOfBoundary) {
  forEachBar([&outOfBoundary](ScrollViewBar* bar) { bar->onScrolled(outOfBoundary); });
}

// ---- Children live in the inner container ----

void ScrollView::addChild(Node* child) { addChild(child, child->getLocalZOrder(), child->getTag()); }

void ScrollView::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child->getTag()); }

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
  // The child takes over the view's global order at the moment it is added. The child must not be
  // null.
  child->setGlobalZOrder(_globalZOrder);
  _innerContainer->addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
  child->setGlobalZOrder(_globalZOrder);
  _innerContainer->addChild(child, localZOrder, name);
}

Node* ScrollView::getChildByTag(int tag) const { return _innerContainer->getChildByTag(tag); }

Node* ScrollView::getChildByName(const std::string& name) const { return _innerContainer->getChildByName(name); }

std::vector<Node*>& ScrollView::getChildren() { return _innerContainer->getChildren(); }

const std::vector<Node*>& ScrollView::getChildren() const {
  // The pointer member points to a non-const layout even inside a const method; the cast selects
  // the const overload.
  return static_cast<const Layout*>(_innerContainer)->getChildren();
}

size_t ScrollView::getChildrenCount() const { return _innerContainer->getChildrenCount(); }

void ScrollView::removeChild(Node* child, bool cleanup) { _innerContainer->removeChild(child, cleanup); }

void ScrollView::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { _innerContainer->removeAllChildrenWithCleanup(cleanup); }

void ScrollView::setLayoutType(Type type) { _innerContainer->setLayoutType(type); }

Layout::Type ScrollView::getLayoutType() const { return _innerContainer->getLayoutType(); }

// The view has no content of its own to arrange, since children and layout type belong to the
// inner container. Clearing the flag is all that is left to do.
void ScrollView::doLayout() { _doLayoutDirty = false; }

Widget* ScrollView::findNextFocusedWidget(FocusDirection direction, Widget* current) {
  if (getLayoutType() == Type::VERTICAL || getLayoutType() == Type::HORIZONTAL)
    return _innerContainer->findNextFocusedWidget(direction, current);
  return Widget::findNextFocusedWidget(direction, current);
}

// ---- Sizes and the inner container ----

void ScrollView::onSizeChanged() {
  Layout::onSizeChanged();
  // The left and bottom limits stay at 0, so these two values complete the rectangle the content
  // is measured against.
  _topBoundary = _contentSize.height;
  _rightBoundary = _contentSize.width;
  const Size innerSize = _innerContainer->getContentSize();
  _innerContainer->setContentSize(
      Size(std::max(innerSize.width, _contentSize.width), std::max(innerSize.height, _contentSize.height)));
  // Aligns the content's top with the view's top. With a bottom-left anchor, a view 200 high and
  // content 500 high give y = -300, so the content spans -300 to 200.
  setInnerContainerPosition(Vec2(0.0f, _contentSize.height - _innerContainer->getContentSize().height));
  updateScrollBars(getOutOfBoundaryAmount(Vec2::ZERO));
}

void ScrollView::setInnerContainerSize(const Size& size) {
  // The container is never made smaller than the view on either axis. Content that covers the view
  // can therefore be out of boundary on only one side per axis.
  const float width = size.width >= _contentSize.width ? size.width : _contentSize.width;
  const float height = size.height >= _contentSize.height ? size.height : _contentSize.height;
  _innerContainer->setContentSize(Size(width, height));
  // A new size puts the content's top-left corner at the view's top-left corner.
  Vec2 position = _innerContainer->getPosition();
  const Vec2& anchor = _innerContainer->getAnchorPoint();
  if (_innerContainer->getLeftBoundary() != 0.0f) position.x = anchor.x * width;
  // With anchor.y 0.5, a view 200 high and content 500 high, y becomes 200 - 0.5 * 500 = -50, and
  // the top edge lies at -50 + 250 = 200. An axis already aligned keeps its position.
  if (_innerContainer->getTopBoundary() != _contentSize.height)
    position.y = _contentSize.height - (1.0f - anchor.y) * height;
  setInnerContainerPosition(position);
  updateScrollBars(Vec2::ZERO);
}

const Size& ScrollView::getInnerContainerSize() const { return _innerContainer->getContentSize(); }

void ScrollView::setInnerContainerPosition(const Vec2& position) {
  // An unchanged position sends no events at all, not even CONTAINER_MOVED.
  if (position.x == _innerContainer->getPosition().x && position.y == _innerContainer->getPosition().y) return;
  _innerContainer->setPosition(position);
  // Must precede the query below, which would otherwise answer with the amount cached for the old
  // position.
  _outOfBoundaryAmountDirty = true;
  if (_bounceEnabled) {
    const Vec2 amount = getOutOfBoundaryAmount(Vec2::ZERO);
    // A positive y means the content's top has sunk below the view's top; a negative x means its
    // left edge lies right of the view's left. The bounce events repeat on every move made while
    // outside, the way back included.
    if (amount.y > 0.0f) dispatchEvent(EventType::BOUNCE_TOP);
    if (amount.y < 0.0f) dispatchEvent(EventType::BOUNCE_BOTTOM);
    if (amount.x < 0.0f) dispatchEvent(EventType::BOUNCE_LEFT);
    if (amount.x > 0.0f) dispatchEvent(EventType::BOUNCE_RIGHT);
  }
  dispatchEvent(EventType::CONTAINER_MOVED);
}

const Vec2& ScrollView::getInnerContainerPosition() const { return _innerContainer->getPosition(); }

Vec2 ScrollView::outOfBoundaryAmountWithin(const Vec2& addition, float leftLimit, float rightLimit, float topLimit,
                                           float bottomLimit) const {
  Vec2 amount;
  const float left = _innerContainer->getLeftBoundary() + addition.x;
  const float right = _innerContainer->getRightBoundary() + addition.x;
  // With a left limit of 0 and the container's left edge at 30, the correction is -30. Likewise a
  // top edge at 170 under a limit of 200 gives +30 in y.
  if (left > leftLimit) {
    amount.x = leftLimit - left;
  } else if (right < rightLimit) {
    amount.x = rightLimit - right;
  }
  const float top = _innerContainer->getTopBoundary() + addition.y;
  const float bottom = _innerContainer->getBottomBoundary() + addition.y;
  if (top < topLimit) {
    amount.y = topLimit - top;
  } else if (bottom > bottomLimit) {
    amount.y = bottomLimit - bottom;
  }
  return amount;
}

Vec2 ScrollView::getOutOfBoundaryAmount(const Vec2& addition) {
  // Only the amount for the current position is cached. A query with a real addition asks about a
  // hypothetical position, so it neither reads nor overwrites the cache.
  const bool zeroAddition = addition.x == 0.0f && addition.y == 0.0f;
  if (zeroAddition && !_outOfBoundaryAmountDirty) return _outOfBoundaryAmount;
  const Vec2 amount =
      outOfBoundaryAmountWithin(addition, _leftBoundary, _rightBoundary, _topBoundary, _bottomBoundary);
  if (zeroAddition) {
    _outOfBoundaryAmount = amount;
    _outOfBoundaryAmountDirty = false;
  }
  return amount;
}

// The tolerance keeps rounding residue from counting as out of boundary, which would start
// needless bounce-backs.
bool ScrollView::fltEqualZero(const Vec2& point) {
  return std::abs(point.x) <= kNearZero && std::abs(point.y) <= kNearZero;
}

// Only the two single-axis directions drop a component; BOTH and also NONE let the vector through
// unchanged.
Vec2 ScrollView::flattenVectorByDirection(const Vec2& vector) const {
  Vec2 result = vector;
  if (_direction == Direction::VERTICAL) result.x = 0.0f;
  if (_direction == Direction::HORIZONTAL) result.y = 0.0f;
  return result;
}

void ScrollView::moveInnerContainer(const Vec2& deltaMove, bool canStartBounceBack) {
  setInnerContainerPosition(getInnerContainerPosition() + flattenVectorByDirection(deltaMove));
  updateScrollBars(getOutOfBoundaryAmount(Vec2::ZERO));
  // Drags pass false, because the content must stay under the finger; an animated scroll passes
  // true on its last step.
  if (canStartBounceBack && _bounceEnabled) startBounceBackIfNeeded();
}

// ---- Animated movement ----

void ScrollView::startAutoScroll(const Vec2& deltaMove, float timeInSec, bool attenuated) {
  const Vec2 adjusted = flattenVectorByDirection(deltaMove);
  _autoScrolling = true;
  _autoScrollTargetDelta = adjusted;
  _autoScrollAttenuate = attenuated;
  // Each frame computes its position from this fixed start rather than from the previous frame, so
  // rounding errors do not add up.
  _autoScrollStartPosition = getInnerContainerPosition();
  _autoScrollTotalTime = timeInSec;
  _autoScrollAccumulatedTime = 0.0f;
  _autoScrollBraking = false;
  _autoScrollBrakingStartPosition = Vec2::ZERO;
  const Vec2 current = getOutOfBoundaryAmount(Vec2::ZERO);
  if (!fltEqualZero(current)) {
    _autoScrollCurrentlyOutOfBoundary = true;
    const Vec2 after = getOutOfBoundaryAmount(adjusted);
    // A positive product means the target still lies beyond the same edge, so the whole scroll is
    // braked. A bounce-back targets the edge itself, where the remaining amount is zero, and runs
    // at normal speed.
    if (current.x * after.x > 0.0f || current.y * after.y > 0.0f) _autoScrollBraking = true;
  }
}

void ScrollView::startAutoScrollToDestination(const Vec2& destination, float timeInSec, bool attenuated) {
  startAutoScroll(destination - getInnerContainerPosition(), timeInSec, attenuated);
}

void ScrollView::startAttenuatedAutoScroll(const Vec2& deltaMove, const Vec2& initialVelocity) {
  // The duration grows with the fourth root of the speed: 80 points per second gives 80 / 5 = 16
  // and then 2 seconds, while sixteen times that speed only doubles the time.
  const float time = std::sqrt(std::sqrt(initialVelocity.length() / 5.0f));
  startAutoScroll(deltaMove, time, true);
}

// Answers true only when a bounce-back was started, which handleRelease() uses to leave out the
// inertia glide.
bool ScrollView::startBounceBackIfNeeded() {
  if (!_bounceEnabled) return false;
  const Vec2 amount = getOutOfBoundaryAmount(Vec2::ZERO);
  if (fltEqualZero(amount)) return false;
  startAutoScroll(amount, kBounceBackDuration, true);
  return true;
}

float ScrollView::getAutoScrollStopEpsilon() const { return FLT_EPSILON; }

void ScrollView::processAutoScrolling(float deltaTime) {
  float brakingFactor = 1.0f;
  if (_autoScrollBraking) {
    brakingFactor = kOutOfBoundaryBreakingFactor;
  } else {
    const Vec2 amount = getOutOfBoundaryAmount(Vec2::ZERO);
    if (fltEqualZero(amount)) {
      _autoScrollCurrentlyOutOfBoundary = false;
    } else if (!_autoScrollCurrentlyOutOfBoundary) {
      // The glide has just crossed an edge. The crossing point is recorded so that only the
      // distance beyond it is shortened, and braking then stays on until another scroll starts.
      _autoScrollCurrentlyOutOfBoundary = true;
      _autoScrollBraking = true;
      _autoScrollBrakingStartPosition = getInnerContainerPosition();
      brakingFactor = kOutOfBoundaryBreakingFactor;
    }
  }

  // While braking, a frame of 0.02 seconds counts as 0.4 seconds.
  _autoScrollAccumulatedTime += deltaTime * (1.0f / brakingFactor);
  // A total time of zero or less completes on the first update and avoids the division.
  float progress =
      _autoScrollTotalTime > 0.0f ? std::min(_autoScrollAccumulatedTime / _autoScrollTotalTime, 1.0f) : 1.0f;
  if (_autoScrollAttenuate) progress = tween::quintOut(progress);

  bool reachedEnd = std::abs(progress - 1.0f) <= getAutoScrollStopEpsilon();
  Vec2 newPosition = reachedEnd ? _autoScrollStartPosition + _autoScrollTargetDelta
                                : _autoScrollStartPosition + _autoScrollTargetDelta * progress;
  if (_bounceEnabled) {
    // With a factor of 1 this returns newPosition unchanged. When braking from x = 10, an unbraked
    // position of 210 becomes 10 + 200 * 0.05 = 20.
    newPosition = _autoScrollBrakingStartPosition + (newPosition - _autoScrollBrakingStartPosition) * brakingFactor;
  } else {
    const Vec2 extra = getOutOfBoundaryAmount(newPosition - getInnerContainerPosition());
    if (!fltEqualZero(extra)) {
      // Without bouncing the step is cut back to the edge and the scroll ends there, even if time
      // remains.
      newPosition += extra;
      reachedEnd = true;
    }
  }
  if (reachedEnd) {
    // Cleared before the move below, because that move may start a bounce-back, which sets the
    // flag again. Clearing it afterwards would cancel the bounce-back.
    _autoScrolling = false;
    dispatchEvent(EventType::AUTOSCROLL_ENDED);
  }
  moveInnerContainer(newPosition - getInnerContainerPosition(), reachedEnd);
}

// ---- Drags ----

void ScrollView::scrollChildren(const Vec2& deltaMove) {
  Vec2 realMove = deltaMove;
  if (_bounceEnabled) {
    const Vec2 amount = getOutOfBoundaryAmount(Vec2::ZERO);
    if (amount.x != 0.0f) realMove.x *= 0.5f;
    if (amount.y != 0.0f) realMove.y *= 0.5f;
  } else {
    // Clamps the step at the edge: with the bottom edge at -10, a drag of +25 would reach 15, the
    // correction is -15, and 10 remains.
    realMove += getOutOfBoundaryAmount(realMove);
  }
  // The edge tests run before the move because they add the step to the old boundaries; after the
  // move the step would be counted twice. The events themselves are sent afterwards, when the
  // content is in place.
  const bool toBottom =
      realMove.y > 0.0f && _innerContainer->getBottomBoundary() + realMove.y >= _bottomBoundary;
  const bool toTop = realMove.y < 0.0f && _topBoundary >= _innerContainer->getTopBoundary() + realMove.y;
  const bool toRight = realMove.x < 0.0f && _rightBoundary >= _innerContainer->getRightBoundary() + realMove.x;
  const bool toLeft = realMove.x > 0.0f && _innerContainer->getLeftBoundary() + realMove.x >= _leftBoundary;

  moveInnerContainer(realMove, false);

  if (realMove.x != 0.0f || realMove.y != 0.0f) {
    if (!_scrolling) {
      _scrolling = true;
      dispatchEvent(EventType::SCROLLING_BEGAN);
    }
    dispatchEvent(EventType::SCROLLING);
  }
  if (toBottom) dispatchEvent(EventType::SCROLL_TO_BOTTOM);
  if (toTop) dispatchEvent(EventType::SCROLL_TO_TOP);
  if (toLeft) dispatchEvent(EventType::SCROLL_TO_LEFT);
  if (toRight) dispatchEvent(EventType::SCROLL_TO_RIGHT);
}

// Fails when no camera was recorded or hitTest() rejects either point. handleMove() then drops the
// step, and since the timestamp is not advanced, the next recorded step covers that time too.
bool ScrollView::calculateCurrAndPrevTouchPoints(Touch* touch, Vec3* currPt, Vec3* prevPt) {
  if (_hittedByCamera == nullptr) return false;
  return hitTest(touch->getLocation(), _hittedByCamera, currPt) &&
         hitTest(touch->getPreviousLocation(), _hittedByCamera, prevPt);
}

void ScrollView::gatherTouchMove(const Vec2& delta) {
  // The two lists run in parallel, one time for each displacement, so they must be trimmed, filled
  // and cleared together.
  while (_touchMoveDisplacements.size() >= kMaxRecordedSteps) {
    _touchMoveDisplacements.pop_front();
    _touchMoveTimeDeltas.pop_front();
  }
  _touchMoveDisplacements.push_back(delta);
  const int64_t now = millisecondClock()();
  _touchMoveTimeDeltas.push_back(static_cast<float>(now - _touchMovePreviousTimestamp) / 1000.0f);
  _touchMovePreviousTimestamp = now;
}

Vec2 ScrollView::calculateTouchMoveVelocity() const {
  float totalTime = 0.0f;
  for (float delta : _touchMoveTimeDeltas) totalTime += delta;
  // A zero total would divide by zero, and a total at or above the threshold means the finger was
  // too slow to flick. Five steps of 10 points in 16 ms each give 50 / 0.08 = 625 points per
  // second.
  if (totalTime == 0.0f || totalTime >= _touchTotalTimeThreshold) return Vec2::ZERO;
  Vec2 totalMovement;
  for (const Vec2& displacement : _touchMoveDisplacements) totalMovement += displacement;
  return totalMovement / totalTime;
}

void ScrollView::handlePress(Touch* /*touch*/) {
  _bePressed = true;
  // A press halts a running glide directly, without sending AUTOSCROLL_ENDED as stopAutoScroll()
  // does.
  _autoScrolling = false;
  // The first step's duration is measured from this moment.
  _touchMovePreviousTimestamp = millisecondClock()();
  _touchMoveDisplacements.clear();
  _touchMoveTimeDeltas.clear();
  forEachBar([](ScrollViewBar* bar) { bar->onTouchBegan(); });
}

void ScrollView::handleMove(Touch* touch) {
  if (!_bePressed) return;
  Vec3 current;
  Vec3 previous;
  if (!calculateCurrAndPrevTouchPoints(touch, &current, &previous)) return;
  const Vec2 delta(current.x - previous.x, current.y - previous.y);
  scrollChildren(delta);
  gatherTouchMove(delta);
}

void ScrollView::handleRelease(Touch* touch) {
  if (!_bePressed) return;
  Vec3 current;
  Vec3 previous;
  // Recording the release as a last step counts the time the finger rested. Holding still for half
  // a second, at the default threshold, therefore leaves no velocity and no glide.
  if (calculateCurrAndPrevTouchPoints(touch, &current, &previous))
    gatherTouchMove(Vec2(current.x - previous.x, current.y - previous.y));
  _bePressed = false;
  // Content outside its edges springs back first; inertia applies only when no bounce-back was
  // needed.
  const bool bounceBackStarted = startBounceBackIfNeeded();
  if (!bounceBackStarted && _inertiaScrollEnabled) {
    const Vec2 velocity = calculateTouchMoveVelocity();
    if (velocity.x != 0.0f || velocity.y != 0.0f) startAttenuatedAutoScroll(velocity * 0.7f, velocity);
  }
  forEachBar([](ScrollViewBar* bar) { bar->onTouchEnded(); });
  if (_scrolling) {
    // Cleared before the event so that a callback asking isScrolling() already gets false.
    _scrolling = false;
    dispatchEvent(EventType::SCROLLING_ENDED);
  }
}

bool ScrollView::onTouchBegan(Touch* touch, Event* unusedEvent) {
  const bool pass = Layout::onTouchBegan(touch, unusedEvent);
  // While a child's touch is being intercepted, interceptTouchEvent() does this work, and handling
  // it here as well would process the same touch twice.
  if (!_isInterceptTouch && _hitted) handlePress(touch);
  return pass;
}

void ScrollView::onTouchMoved(Touch* touch, Event* unusedEvent) {
  Layout::onTouchMoved(touch, unusedEvent);
  if (!_isInterceptTouch) handleMove(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* unusedEvent) {
  Layout::onTouchEnded(touch, unusedEvent);
  if (!_isInterceptTouch) handleRelease(touch);
  // Cleared only after the test above, so an intercepted touch is not released twice and the next
  // touch starts afresh.
  _isInterceptTouch = false;
}

void ScrollView::onTouchCancelled(Touch* touch, Event* unusedEvent) {
  Layout::onTouchCancelled(touch, unusedEvent);
  if (!_isInterceptTouch) handleRelease(touch);
  _isInterceptTouch = false;
}

float ScrollView::calculateInches(const Vec2& distance) const {
  GLView* view = Director::getInstance()->getOpenGLView();
  const float scaleX = view != nullptr ? view->getScaleX() : 1.0f;
  const float scaleY = view != nullptr ? view->getScaleY() : 1.0f;
  int dpi = dpiSource()();
  if (dpi <= 0) dpi = kFallbackDpi;
  // Points are scaled to screen pixels before dividing by the density: 7 points at scale 2 on 320
  // dots per inch make 14 / 320 = 0.04375 inch.
  const Vec2 inches(distance.x * scaleX / static_cast<float>(dpi), distance.y * scaleY / static_cast<float>(dpi));
  return inches.length();
}

void ScrollView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
  if (!_touchEnabled) {
    Layout::interceptTouchEvent(event, sender, touch);
    return;
  }
  if (_direction == Direction::NONE) return;
  const Vec2 location = touch->getLocation();
  switch (event) {
    case TouchEventType::BEGAN:
      _isInterceptTouch = true;
      _touchBeganPosition = location;
      handlePress(touch);
      break;
    case TouchEventType::MOVED: {
      _touchMovePosition = location;
      // Measured from where the touch began, not from the last step, so a slow drag also reaches
      // the take-over distance. Only movement along the scrolling axis counts for single-axis
      // views.
      const Vec2 offset = location - sender->getTouchBeganPosition();
      Vec2 travel = offset;
      if (_direction == Direction::HORIZONTAL) travel = Vec2(std::abs(offset.x), 0.0f);
      if (_direction == Direction::VERTICAL) travel = Vec2(0.0f, std::abs(offset.y));
      if (calculateInches(travel) > _childFocusCancelOffsetInInch) {
        sender->setHighlighted(false);
        // Applies just the latest step, so the content does not jump by the distance travelled
        // before the take-over.
        handleMove(touch);
      }
      break;
    }
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
      _touchEndPosition = location;
      handleRelease(touch);
      // A sender that swallows touches keeps the end of this touch from the view's own callbacks,
      // so the flag is cleared here. Otherwise it stays set until onTouchEnded() or
      // onTouchCancelled() has used it.
      if (sender->isSwallowTouches()) _isInterceptTouch = false;
      break;
  }
}

// ---- Stops ----

void ScrollView::stopScroll() {
  if (!_scrolling) return;
  forEachBar([](ScrollViewBar* bar) { bar->onTouchEnded(); });
  _scrolling = false;
  // Later moves and the release of the same touch are ignored until a new press.
  _bePressed = false;
  startBounceBackIfNeeded();
  dispatchEvent(EventType::SCROLLING_ENDED);
}

void ScrollView::stopAutoScroll() {
  // The event is sent only if a scroll was running, so repeated calls report one end.
  if (!_autoScrolling) return;
  forEachBar([](ScrollViewBar* bar) { bar->onTouchEnded(); });
  _autoScrolling = false;
  _autoScrollAttenuate = true;
  _autoScrollTotalTime = 0.0f;
  _autoScrollAccumulatedTime = 0.0f;
  dispatchEvent(EventType::AUTOSCROLL_ENDED);
}

void ScrollView::stopOverallScroll() {
  // The order matters: stopScroll() may start a bounce-back, which stopAutoScroll() then ends. The
  // other way round it would keep running.
  stopScroll();
  stopAutoScroll();
}

}  // namespace engine::ui
