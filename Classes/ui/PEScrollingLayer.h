// A clipping layer holding one inner node that the user drags (with inertia
// and rubber-band edges), pinches or turns the mouse wheel on to scale, and
// that code scrolls with animated moves.
//
// Content is built downward from the top of the inner node, in negative y;
// scrollRect gives its left edge, TOP edge, width and height in the inner
// node's coordinates. Velocities, friction and springs are per frame. Of
// several scrolling layers only the active one follows a gesture.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/base/Color.h"
#include "engine/math/Rect.h"
#include "ui/PEClippingLayer.h"
#include "ui/PEScrollingLayerDelegate.h"

namespace engine {
class Event;
class EventListenerMouse;
class EventListenerTouchAllAtOnce;
class EventListenerTouchOneByOne;
class EventMouse;
class Sprite;
class Touch;
}  // namespace engine

class PEScrollingLayer : public PEClippingLayer {
 public:
  // The gesture states.
  enum State : int {
    IDLE = 1001,
    SCROLLING = 1002,
    RESIZING = 1003,
    PINCHING = 1004,
    PINCH_OVER = 1005,
    DELEGATE_OWNS = 1006,
  };
  // The tag of every scroll animation of the inner node.
  static constexpr int kScrollActionTag = 20000;

  // The layer that owns the current gesture; the others ignore touches.
  static PEScrollingLayer* activeScrollingLayer;

  // A pull-tab flag of 1 adds the resize handle. Autoreleased.
  static PEScrollingLayer* create(int pullTab, float width, float height);
  ~PEScrollingLayer() override;

  void setContentSize(const engine::Size& size) override;
  void update(float dt) override;

  // 0: one finger scrolls; 1: two fingers pinch as well.
  void setTouchMode(int mode);
  int getTouchMode() const { return touchMode_; }
  void setScrollRect(const engine::Rect& rect) { scrollRect_ = rect; }
  const engine::Rect& getScrollRect() const { return scrollRect_; }
  void resetScroll();
  // Only sizes whose width and height are both 0 or more.
  void resize(const engine::Size& size);
  void setBackgroundColor(const engine::Color4B& color);
  void setBackground(engine::Node* node);
  engine::Node* getBackground() const { return background_; }
  // Puts the content point at the layer point, unclamped.
  void scrollTo(const engine::Vec2& layerPoint, const engine::Vec2& contentPoint, float duration);
  // Moves by the delta, clamped to the scroll limits.
  void scrollBy(const engine::Vec2& delta, float duration);
  // The reading keys of a long column: Page Up and Page Down move by a page
  // of that height over 0.5 s, the up and down arrows (and the directional
  // pad's) by a fifth of it over 0.1 s. False for any other key.
  bool scrollByKey(int keyCode, float pageHeight);
  float getMinScrollY() const;
  float getMaxScrollY() const;
  void setTrackedTouch(engine::Touch* touch);
  void beginPinch(engine::Touch* touch);
  int getState() const { return state_; }
  const engine::Vec2& getVelocity() const { return velocity_; }
  // The touches the layer follows now, and where the followed one began and
  // last was, in the layer's coordinates.
  int getTouchCount() const { return touchCount_; }
  const engine::Vec2& getTouchStart() const { return touchStart_; }
  const engine::Vec2& getLastPoint() const { return lastPoint_; }
  engine::Sprite* getPullTab() const { return pullTab_; }

  bool onTouchBegan_(engine::Touch* touch, engine::Event* event);
  void onTouchMoved_(engine::Touch* touch, engine::Event* event);
  void onTouchEnded_(engine::Touch* touch, engine::Event* event);
  void onTouchesBegan_(const std::vector<engine::Touch*>& touches, engine::Event* event);
  void onTouchesMoved_(const std::vector<engine::Touch*>& touches, engine::Event* event);
  void onTouchesEnded_(const std::vector<engine::Touch*>& touches, engine::Event* event);
  void onMouseScroll_(engine::EventMouse* event);

  engine::Layer* innerNode = nullptr;
  bool horizontalScrollEnabled = false;
  bool verticalScrollEnabled = true;
  bool bounceDisabled = false;
  float minScale = 0.3f;
  float maxScale = 2.0f;
  bool consumesTouch = true;
  PEScrollingLayerDelegate* delegate = nullptr;

 protected:
  explicit PEScrollingLayer(bool pullTab) : hasPullTab_(pullTab) {}
  bool initScrolling();

 private:
  struct Sample {
    engine::Vec2 point;
    int frame = 0;
  };
  struct Limits {
    float minX, maxX, minY, maxY;
  };

  Limits limits() const;
  bool acceptsTouches() const;
  void registerListeners();
  void unregisterListeners();
  void startTracking(engine::Touch* touch);
  void addSample(const engine::Vec2& point);
  void moveInner(const engine::Vec2& target, float duration);
  void notifyScrolled();
  engine::Vec2 toLayer(const engine::Vec2& world) const { return convertToNodeSpace(world); }
  float clampScale(float scale) const;

  engine::Node* background_ = nullptr;
  engine::Sprite* pullTab_ = nullptr;
  engine::Rect scrollRect_;
  bool hasPullTab_ = false;
  uint8_t touchMode_ = 0;
  float pinchStartScale_ = 1.0f;
  engine::Vec2 focalPoint_;
  int64_t lastWheelMillis_ = 0;
  int touchCount_ = 0;
  int trackedId_ = -1;
  int secondId_ = -1;
  engine::Vec2 touchStart_;
  engine::Vec2 lastPoint_;
  engine::Vec2 firstPinchStart_;
  engine::Vec2 secondPinchStart_;
  engine::Vec2 secondCurrent_;
  std::deque<Sample> samples_;
  int frameCounter_ = 0;
  int lastSampleFrame_ = -1;
  engine::Vec2 velocity_;
  bool touched_ = false;
  int state_ = IDLE;
  engine::EventListenerTouchOneByOne* oneByOne_ = nullptr;
  engine::EventListenerTouchAllAtOnce* allAtOnce_ = nullptr;
  engine::EventListenerMouse* mouse_ = nullptr;
};
