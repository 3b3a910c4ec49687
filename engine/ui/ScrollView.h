// A layout that clips its content to its own rectangle and moves it, held in
// an inner container layout, with drags, flicks and programmatic requests.
// A drag moves the content at once; one that began on a child widget takes
// over only after the finger travelled a small distance in inches, so taps on
// children still work. After release the content glides on with a quintic
// ease; with bouncing it may be pulled past its edges at half speed and
// springs back. Thirteen event types report edges, bounces, movement and the
// start and end of scrolling. Created by name as "ScrollView".
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "engine/ui/Layout.h"

namespace engine::ui {

class ScrollViewBar;

class ScrollView : public Layout {
 public:
  enum class Direction : int32_t { NONE = 0, VERTICAL = 1, HORIZONTAL = 2, BOTH = 3 };
  enum class EventType : int32_t {
    SCROLL_TO_TOP = 0,
    SCROLL_TO_BOTTOM = 1,
    SCROLL_TO_LEFT = 2,
    SCROLL_TO_RIGHT = 3,
    SCROLLING = 4,
    BOUNCE_TOP = 5,
    BOUNCE_BOTTOM = 6,
    BOUNCE_LEFT = 7,
    BOUNCE_RIGHT = 8,
    CONTAINER_MOVED = 9,
    SCROLLING_BEGAN = 10,
    SCROLLING_ENDED = 11,
    AUTOSCROLL_ENDED = 12,
  };
  using ccScrollViewCallback = std::function<void(Ref*, EventType)>;

  // The clock that times drag steps, in milliseconds, and the screen's dots
  // per inch; tests replace them. Null restores the system's.
  static void setMillisecondClock(std::function<int64_t()> clock);
  static void setDpiSource(std::function<int()> dpi);

  static ScrollView* create();

  ~ScrollView() override;

  // ---- Node overrides ----
  std::string getDescription() const override { return "ScrollView"; }
  bool init() override;
  void onEnter() override;
  void onExit() override;
  void update(float deltaTime) override;
  void addChild(Node* child) override;
  void addChild(Node* child, int localZOrder) override;
  void addChild(Node* child, int localZOrder, int tag) override;
  void addChild(Node* child, int localZOrder, const std::string& name) override;
  Node* getChildByTag(int tag) const override;
  Node* getChildByName(const std::string& name) const override;
  std::vector<Node*>& getChildren() override;
  const std::vector<Node*>& getChildren() const override;
  size_t getChildrenCount() const override;
  void removeChild(Node* child, bool cleanup = true) override;
  void removeAllChildren() override;
  void removeAllChildrenWithCleanup(bool cleanup) override;

  // ---- Widget and layout overrides ----
  bool onTouchBegan(Touch* touch, Event* unusedEvent) override;
  void onTouchMoved(Touch* touch, Event* unusedEvent) override;
  void onTouchEnded(Touch* touch, Event* unusedEvent) override;
  void onTouchCancelled(Touch* touch, Event* unusedEvent) override;
  Widget* findNextFocusedWidget(FocusDirection direction, Widget* current) override;
  void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
  void onSizeChanged() override;
  void initRenderer() override;
  Widget* createCloneInstance() override;
  void copySpecialProperties(Widget* model) override;
  void copyClonedWidgetChildren(Widget* model) override;
  void setLayoutType(Type type) override;
  Type getLayoutType() const override;
  void doLayout() override;

  // ---- Operations added by scroll views ----
  virtual void setDirection(Direction direction);
  virtual void stopScroll();
  virtual void stopAutoScroll();
  virtual void stopOverallScroll();
  virtual void scrollToBottom(float timeInSec, bool attenuated);
  virtual void scrollToTop(float timeInSec, bool attenuated);
  virtual void scrollToLeft(float timeInSec, bool attenuated);
  virtual void scrollToRight(float timeInSec, bool attenuated);
  virtual void scrollToTopLeft(float timeInSec, bool attenuated);
  virtual void scrollToTopRight(float timeInSec, bool attenuated);
  virtual void scrollToBottomLeft(float timeInSec, bool attenuated);
  virtual void scrollToBottomRight(float timeInSec, bool attenuated);
  virtual void scrollToPercentVertical(float percent, float timeInSec, bool attenuated);
  virtual void scrollToPercentHorizontal(float percent, float timeInSec, bool attenuated);
  virtual void scrollToPercentBothDirection(const Vec2& percent, float timeInSec, bool attenuated);
  virtual void jumpToBottom();
  virtual void jumpToTop();
  virtual void jumpToLeft();
  virtual void jumpToRight();
  virtual void jumpToTopLeft();
  virtual void jumpToTopRight();
  virtual void jumpToBottomLeft();
  virtual void jumpToBottomRight();
  virtual void jumpToPercentVertical(float percent);
  virtual void jumpToPercentHorizontal(float percent);
  virtual void jumpToPercentBothDirection(const Vec2& percent);
  virtual void addEventListener(const ccScrollViewCallback& callback) { _eventCallback = callback; }
  virtual void initScrollBar();
  virtual void removeScrollBar();
  virtual Vec2 getOutOfBoundaryAmount(const Vec2& addition);
  virtual void moveInnerContainer(const Vec2& deltaMove, bool canStartBounceBack);
  virtual void startAttenuatedAutoScroll(const Vec2& deltaMove, const Vec2& initialVelocity);
  virtual void scrollChildren(const Vec2& deltaMove);
  virtual void handlePress(Touch* touch);
  virtual void handleMove(Touch* touch);
  virtual void handleRelease(Touch* touch);
  virtual float getAutoScrollStopEpsilon() const;

  // ---- Plain operations ----
  Direction getDirection() const { return _direction; }
  Layout* getInnerContainer() const { return _innerContainer; }
  void setInnerContainerSize(const Size& size);
  const Size& getInnerContainerSize() const;
  void setInnerContainerPosition(const Vec2& position);
  const Vec2& getInnerContainerPosition() const;
  void setBounceEnabled(bool enabled) { _bounceEnabled = enabled; }
  bool isBounceEnabled() const { return _bounceEnabled; }
  void setInertiaScrollEnabled(bool enabled) { _inertiaScrollEnabled = enabled; }
  bool isInertiaScrollEnabled() const { return _inertiaScrollEnabled; }
  void setTouchTotalTimeThreshold(float seconds) { _touchTotalTimeThreshold = seconds; }
  float getTouchTotalTimeThreshold() const { return _touchTotalTimeThreshold; }
  bool isScrolling() const { return _scrolling; }
  bool isAutoScrolling() const { return _autoScrolling; }

  float getScrolledPercentVertical() const;
  float getScrolledPercentHorizontal() const;
  Vec2 getScrolledPercentBothDirection() const;

  void setScrollBarEnabled(bool enabled);
  bool isScrollBarEnabled() const { return _scrollBarEnabled; }
  void setScrollBarPositionFromCorner(const Vec2& positionFromCorner);
  void setScrollBarPositionFromCornerForVertical(const Vec2& positionFromCorner);
  Vec2 getScrollBarPositionFromCornerForVertical() const;
  void setScrollBarPositionFromCornerForHorizontal(const Vec2& positionFromCorner);
  Vec2 getScrollBarPositionFromCornerForHorizontal() const;
  void setScrollBarWidth(float width);
  float getScrollBarWidth() const;
  void setScrollBarColor(const Color3B& color);
  Color3B getScrollBarColor() const;
  void setScrollBarOpacity(uint8_t opacity);
  uint8_t getScrollBarOpacity() const;
  void setScrollBarAutoHideEnabled(bool enabled);
  bool isScrollBarAutoHideEnabled() const;
  void setScrollBarAutoHideTime(float seconds);
  float getScrollBarAutoHideTime() const;
  ScrollViewBar* getVerticalScrollBar() const { return _verticalScrollBar; }
  ScrollViewBar* getHorizontalScrollBar() const { return _horizontalScrollBar; }

 protected:
  ScrollView();

  // How far the inner container, moved by the addition, lies beyond the given
  // limits, as the correction that would bring it back.
  Vec2 outOfBoundaryAmountWithin(const Vec2& addition, float left, float right, float top, float bottom) const;
  // The retain-call-release pattern of every scroll view event.
  void dispatchEvent(EventType eventType);
  Vec2 flattenVectorByDirection(const Vec2& vector) const;
  static bool fltEqualZero(const Vec2& point);
  void startAutoScroll(const Vec2& deltaMove, float timeInSec, bool attenuated);
  void startAutoScrollToDestination(const Vec2& destination, float timeInSec, bool attenuated);
  void jumpToDestination(const Vec2& destination);
  bool startBounceBackIfNeeded();
  void processAutoScrolling(float deltaTime);
  bool calculateCurrAndPrevTouchPoints(Touch* touch, Vec3* currPt, Vec3* prevPt);
  void gatherTouchMove(const Vec2& delta);
  Vec2 calculateTouchMoveVelocity() const;
  void processScrollEvents(int side);
  float calculateInches(const Vec2& distance) const;
  void updateScrollBars(const Vec2& outOfBoundary);
  // What the vertical bar, else the horizontal bar, answers; the fallback without bars.
  template <class T, class Read>
  T readFirstBar(const Read& read, T fallback) const {
    if (_verticalScrollBar != nullptr) return read(_verticalScrollBar);
    if (_horizontalScrollBar != nullptr) return read(_horizontalScrollBar);
    return fallback;
  }
  template <class Apply>
  void forEachBar(const Apply& apply) {
    if (_verticalScrollBar != nullptr) apply(_verticalScrollBar);
    if (_horizontalScrollBar != nullptr) apply(_horizontalScrollBar);
  }

  Layout* _innerContainer = nullptr;  // a protected child
  Direction _direction = Direction::VERTICAL;
  float _topBoundary = 0.0f;
  float _bottomBoundary = 0.0f;
  float _leftBoundary = 0.0f;
  float _rightBoundary = 0.0f;
  bool _bePressed = false;
  float _childFocusCancelOffsetInInch = 7.0f / 160.0f;
  std::list<Vec2> _touchMoveDisplacements;
  std::list<float> _touchMoveTimeDeltas;
  int64_t _touchMovePreviousTimestamp = 0;
  float _touchTotalTimeThreshold = 0.5f;
  bool _scrolling = false;
  bool _autoScrolling = false;
  bool _autoScrollAttenuate = true;
  Vec2 _autoScrollStartPosition;
  Vec2 _autoScrollTargetDelta;
  float _autoScrollTotalTime = 0.0f;
  float _autoScrollAccumulatedTime = 0.0f;
  bool _autoScrollCurrentlyOutOfBoundary = false;
  bool _autoScrollBraking = false;
  Vec2 _autoScrollBrakingStartPosition;
  bool _inertiaScrollEnabled = true;
  bool _bounceEnabled = false;
  Vec2 _outOfBoundaryAmount;
  bool _outOfBoundaryAmountDirty = true;
  bool _scrollBarEnabled = true;
  ScrollViewBar* _verticalScrollBar = nullptr;    // a protected child
  ScrollViewBar* _horizontalScrollBar = nullptr;  // a protected child
  ccScrollViewCallback _eventCallback;
};

}  // namespace engine::ui
