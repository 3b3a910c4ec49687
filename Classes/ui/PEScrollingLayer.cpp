/*
 * Moves and zooms the content in innerNode by touch, mouse wheel, keys or direct calls. A touch
 * puts the layer into SCROLLING, RESIZING, DELEGATE_OWNS or PINCHING, moves act according to that
 * state, and the last lift returns it to IDLE. The multi-touch handlers reuse the single-touch
 * ones for the tracked finger and add the pinch. Positions are judged by limits(), which relies on
 * scrollRect_ describing the content. A lift can leave a velocity, which update applies and slows
 * frame by frame, pulling content back from beyond the edges. activeScrollingLayer is shared
 * between layers, so one at a time follows the fingers.
 */
#include "ui/PEScrollingLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/CallFunc.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/MoveTo.h"
#include "engine/2d/Sequence.h"
#include "engine/2d/Sprite.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerMouse.h"
#include "engine/base/EventListenerTouchAllAtOnce.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/EventMouse.h"
#include "engine/base/Touch.h"
#include "ui/PETouchConsumer.h"
#include "utils/PELog.h"
#include "utils/PESpriteUtils.h"
#include "utils/PETimeUtils.h"

namespace {

// Velocities are points per frame; friction takes this much off every frame.
constexpr float kFriction = 0.4f;
// Slower motion than this counts as standing still, so content comes to rest instead of creeping
// on.
constexpr float kRestSpeed = 0.1f;
// Five samples span four intervals, so the speed at the lift reflects the end of a drag and not
// its whole course.
constexpr size_t kMaxSamples = 5;
// Wheel events closer together than this belong to one turn and share a zoom centre.
constexpr int64_t kWheelPauseMillis = 1001;

// Takes a fixed amount off the speed without ever reversing it: 3 becomes 2.6, while 0.45 becomes
// 0.05, falls under the rest speed and ends as 0. Negative speeds mirror this.
float applyFriction(float velocity) {
  if (velocity > 0) {
    velocity -= kFriction;
    return velocity < kRestSpeed ? 0 : velocity;
  }
  if (velocity < 0) {
    velocity += kFriction;
    return velocity > -kRestSpeed ? 0 : velocity;
  }
  return 0;
}

// Drags past an edge move the content ever less the farther it is pulled.
float damp(float delta, float position, float upper, float lower) {
  // At the edge the divisor is 1; 10 points past it the finger's movement is halved, 30 points
  // past it quartered. Both tests can hold at once when the content is smaller than the window,
  // because the lower limit then lies above the upper one.
  double d = delta;
  if (position > upper) d = d / ((static_cast<double>(position) - upper) / 10.0 + 1.0);
  if (position < lower) d = d / ((static_cast<double>(lower) - position) / 10.0 + 1.0);
  return static_cast<float>(d);
}

}  // namespace

// The layer that is following a touch, or null. startTracking sets it and the end of the last
// touch clears it; other layers refuse touches in between.
PEScrollingLayer* PEScrollingLayer::activeScrollingLayer = nullptr;

PEScrollingLayer* PEScrollingLayer::create(int pullTab, float width, float height) {
  auto* layer = new PEScrollingLayer(pullTab == 1);
  if (!layer->Layer::init()) {
    delete layer;
    return nullptr;
  }
  // The size has to be set before initScrolling, which places innerNode and the pull tab by it.
  layer->setContentSize(engine::Size(width, height));
  if (!layer->initScrolling()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool PEScrollingLayer::initScrolling() {
  const engine::Size& size = getContentSize();
  setAnchorPoint(engine::Vec2::ZERO);
  innerNode = engine::Layer::create();
  innerNode->setAnchorPoint(engine::Vec2::ZERO);
  // Puts y = 0 of innerNode at the layer's top edge, so content is laid out downward at negative
  // y.
  innerNode->setPosition(0, size.height);
  addChild(innerNode, 1);

  oneByOne_ = engine::EventListenerTouchOneByOne::create();
  // The layer keeps its own reference to each listener, because setTouchMode takes them out of the
  // dispatcher and may add them again later. The destructor releases these references.
  oneByOne_->retain();
  oneByOne_->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan_(touch, event); };
  oneByOne_->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved_(touch, event); };
  oneByOne_->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded_(touch, event); };
  // A cancelled touch has to run the same ending, or the layer would stay active and block the
  // others.
  oneByOne_->onTouchCancelled = oneByOne_->onTouchEnded;
  allAtOnce_ = engine::EventListenerTouchAllAtOnce::create();
  allAtOnce_->retain();
  allAtOnce_->onTouchesBegan = [this](const std::vector<engine::Touch*>& touches, engine::Event* event) {
    onTouchesBegan_(touches, event);
  };
  allAtOnce_->onTouchesMoved = [this](const std::vector<engine::Touch*>& touches, engine::Event* event) {
    onTouchesMoved_(touches, event);
  };
  allAtOnce_->onTouchesEnded = [this](const std::vector<engine::Touch*>& touches, engine::Event* event) {
    onTouchesEnded_(touches, event);
  };
  allAtOnce_->onTouchesCancelled = allAtOnce_->onTouchesEnded;
  mouse_ = engine::EventListenerMouse::create();
  mouse_->retain();
  mouse_->onMouseScroll = [this](engine::EventMouse* event) { onMouseScroll_(event); };
  registerListeners();

  if (hasPullTab_) {
    pullTab_ = createSprite("program_pull_tab.png");
    if (pullTab_ != nullptr) {
      pullTab_->setFlippedX(true);
      pullTab_->setAnchorPoint(engine::Vec2(1, 1));
      // The anchor is the tab's top right corner, so the tab hangs at the right edge, 10 points
      // below the top; onTouchBegan_ counts on this when it tests for a hit.
      pullTab_->setPosition(size.width, size.height - 10);
      addChild(pullTab_, 2);
    }
  }
  scheduleUpdate();
  return true;
}

PEScrollingLayer::~PEScrollingLayer() {
  // The callbacks hold a plain pointer to this layer, so they have to leave the dispatcher before
  // it goes.
  unregisterListeners();
  for (engine::Ref* listener : {static_cast<engine::Ref*>(oneByOne_), static_cast<engine::Ref*>(allAtOnce_),
                                static_cast<engine::Ref*>(mouse_)}) {
    if (listener != nullptr) listener->release();
  }
  samples_.clear();
  // A layer destroyed in the middle of a touch would otherwise leave the shared pointer dangling.
  if (activeScrollingLayer == this) activeScrollingLayer = nullptr;
}

void PEScrollingLayer::registerListeners() {
  // One of the two touch listeners is active at a time, as both would handle the same finger
  // twice; the mouse listener is used in both modes.
  if (touchMode_ == 0) {
    _eventDispatcher->addEventListenerWithSceneGraphPriority(oneByOne_, this);
  } else {
    _eventDispatcher->addEventListenerWithSceneGraphPriority(allAtOnce_, this);
  }
  _eventDispatcher->addEventListenerWithSceneGraphPriority(mouse_, this);
}

void PEScrollingLayer::unregisterListeners() {
  if (_eventDispatcher == nullptr) return;
  // Both touch listeners are removed whatever the mode, since setTouchMode has already stored the
  // new mode when it calls this.
  if (oneByOne_ != nullptr) _eventDispatcher->removeEventListener(oneByOne_);
  if (allAtOnce_ != nullptr) _eventDispatcher->removeEventListener(allAtOnce_);
  if (mouse_ != nullptr) _eventDispatcher->removeEventListener(mouse_);
}

void PEScrollingLayer::setTouchMode(int mode) {
  touchMode_ = static_cast<uint8_t>(mode);
  unregisterListeners();
  registerListeners();
}

void PEScrollingLayer::setContentSize(const engine::Size& size) {
  PEClippingLayer::setContentSize(size);
  // This also runs from create, before there is a tab or a background, hence the null checks.
  if (pullTab_ != nullptr) pullTab_->setPosition(size.width, size.height - 10);
  if (background_ != nullptr) background_->setContentSize(size);
}

void PEScrollingLayer::resetScroll() {
  innerNode->setPosition(engine::Vec2::ZERO);
  scrollRect_ = engine::Rect::ZERO;
  state_ = IDLE;
  touchCount_ = 0;
  trackedId_ = secondId_ = -1;
  touchStart_ = lastPoint_ = engine::Vec2::ZERO;
  samples_.clear();
  frameCounter_ = 0;
  velocity_ = engine::Vec2::ZERO;
  // With this cleared, update leaves the content where it is put until the next touch.
  touched_ = false;
}

void PEScrollingLayer::resize(const engine::Size& size) {
  // Negative sizes are ignored and the delegate is not told; a size of 0 is accepted.
  if (size.width < 0 || size.height < 0) return;
  setContentSize(size);
  if (delegate != nullptr) delegate->onResized(this);
}

void PEScrollingLayer::setBackgroundColor(const engine::Color4B& color) {
  const engine::Size& size = getContentSize();
  setBackground(engine::LayerColor::create(color, size.width, size.height));
}

void PEScrollingLayer::setBackground(engine::Node* node) {
  // A null node just removes the present background. The new one goes to order -1, below the
  // content at 1 and the pull tab at 2.
  if (background_ != nullptr) background_->removeFromParent();
  background_ = node;
  if (node != nullptr) addChild(node, -1);
}

PEScrollingLayer::Limits PEScrollingLayer::limits() const {
  const float s = innerNode->getScale();
  const engine::Size& size = getContentSize();
  const float x = scrollRect_.origin.x;
  const float y = scrollRect_.origin.y;
  // scrollRect_ has its origin at the content's top left corner and reaches downward from there.
  // The minimum y brings the content's top to the layer's top, the maximum its bottom to the
  // layer's bottom: at scale 1, a layer 400 high with content 1000 high from origin 0 gives 400
  // and 1000. Content smaller than the layer makes the minimum larger than the maximum.
  return {-x * s - scrollRect_.size.width * s + size.width, -x * s, size.height - y * s,
          (scrollRect_.size.height - y) * s};
}

float PEScrollingLayer::getMinScrollY() const { return limits().minY; }
float PEScrollingLayer::getMaxScrollY() const { return limits().maxY; }

void PEScrollingLayer::notifyScrolled() {
  if (delegate != nullptr) delegate->onScrolled(this);
}

void PEScrollingLayer::moveInner(const engine::Vec2& target, float duration) {
  // A move still running would pull toward its old target at the same time, so it is stopped
  // first; the tag is how it is found.
  innerNode->stopActionByTag(kScrollActionTag);
  // The delegate hears of such a move once, after it has ended, not at each step on the way.
  auto* move = engine::Sequence::create(engine::MoveTo::create(duration, target),
                                        engine::CallFunc::create([this] { notifyScrolled(); }), nullptr);
  move->setTag(kScrollActionTag);
  innerNode->runAction(move);
}

void PEScrollingLayer::scrollTo(const engine::Vec2& layerPoint, const engine::Vec2& contentPoint, float duration) {
  // Solves position + contentPoint × scale = layerPoint for the position. To bring content point
  // (0, -300) to layer point (0, 400) at scale 1, innerNode goes to (0, 700). The limits are not
  // applied here.
  moveInner(layerPoint - contentPoint * innerNode->getScale(), duration);
}

void PEScrollingLayer::scrollBy(const engine::Vec2& delta, float duration) {
  const Limits l = limits();
  // Counts from where the content is now, so a call during a running move does not add to that
  // move's target.
  engine::Vec2 target = innerNode->getPosition() + delta;
  // The limits are put in order first, because they are reversed for small content and std::clamp
  // needs its lower bound to be no greater than its upper one. With limits 400 and 1000, a step of
  // 400 from 800 ends at 1000.
  target.x = std::clamp(target.x, std::min(l.minX, l.maxX), std::max(l.minX, l.maxX));
  target.y = std::clamp(target.y, std::min(l.minY, l.maxY), std::max(l.minY, l.maxY));
  moveInner(target, duration);
}

bool PEScrollingLayer::scrollByKey(int keyCode, float pageHeight) {
  switch (keyCode) {
    case 22:  // page up
      // Going up means moving the content down, toward smaller y. The arrow keys below use a fifth
      // of the page: 80 points for a page of 400.
      scrollBy(engine::Vec2(0, -pageHeight), 0.5f);
      return true;
    case 25:  // page down
      scrollBy(engine::Vec2(0, pageHeight), 0.5f);
      return true;
    case 28:   // up arrow
    case 161:  // D-pad up
      scrollBy(engine::Vec2(0, -pageHeight / 5), 0.1f);
      return true;
    case 29:   // down arrow
    case 162:  // D-pad down
      scrollBy(engine::Vec2(0, pageHeight / 5), 0.1f);
      return true;
    default:
      return false;
  }
}

void PEScrollingLayer::setTrackedTouch(engine::Touch* touch) { trackedId_ = touch != nullptr ? touch->getId() : -1; }

float PEScrollingLayer::clampScale(float scale) const {
  // Accepts the two bounds in either order, as std::clamp does not.
  return std::clamp(scale, std::min(minScale, maxScale), std::max(minScale, maxScale));
}

bool PEScrollingLayer::acceptsTouches() const {
  // Refuses touches while the layer or something above it is hidden, another node has claimed the
  // touch, or another layer is following one.
  return isVisibleInHierarchy(this) && !isTouchConsumedByOther(this) &&
         (activeScrollingLayer == nullptr || activeScrollingLayer == this);
}

void PEScrollingLayer::addSample(const engine::Vec2& point) {
  // The frame number lets onTouchEnded_ drop samples that are too old to say anything about the
  // speed at the lift.
  samples_.push_back({point, frameCounter_});
  if (samples_.size() > kMaxSamples) samples_.pop_front();
  lastSampleFrame_ = frameCounter_;
}

void PEScrollingLayer::startTracking(engine::Touch* touch) {
  // From here on update may move the content, by velocity or back toward the edges.
  touched_ = true;
  trackedId_ = touch->getId();
  touchCount_ = 1;
  activeScrollingLayer = this;
  touchStart_ = lastPoint_ = toLayer(touch->getLocation());
}

bool PEScrollingLayer::onTouchBegan_(engine::Touch* touch, engine::Event* /*event*/) {
  // A layer not drawn yet has an empty clip rectangle and takes no touch.
  if (!acceptsTouches() || !getClipRect().containsPoint(touch->getLocation())) return false;
  if (consumesTouch) setTouchConsumer(this);
  startTracking(touch);
  if (pullTab_ != nullptr) {
    // The position is the tab's top right corner, so the area reaches left and down from it, with
    // 16 points added all round for the finger. A tab of 20 × 50 at (300, 390) is hit for x from
    // 264 to 316 and y from 324 to 406.
    const engine::Vec2& tab = pullTab_->getPosition();
    const engine::Size& tabSize = pullTab_->getContentSize();
    if (lastPoint_.x >= tab.x - tabSize.width - 16 && lastPoint_.x <= tab.x + 16 &&
        lastPoint_.y >= tab.y - tabSize.height - 16 && lastPoint_.y <= tab.y + 16) {
      state_ = RESIZING;
      samples_.clear();
      return true;
    }
  }
  // The delegate is asked before scrolling starts; if it takes the touch, no sample is recorded
  // and the content does not follow the finger.
  if (delegate != nullptr && delegate->onTouchBegan(this, touch)) {
    state_ = DELEGATE_OWNS;
    return true;
  }
  addSample(lastPoint_);
  state_ = SCROLLING;
  return true;
}

void PEScrollingLayer::onTouchMoved_(engine::Touch* touch, engine::Event* /*event*/) {
  if (state_ == IDLE || (activeScrollingLayer != nullptr && activeScrollingLayer != this)) return;
  const engine::Vec2 m = toLayer(touch->getLocation());
  bool delegateTookOver = false;
  // Asked again at each move, so the delegate can take over a drag that began as scrolling, though
  // not one that resizes the layer.
  if (state_ != RESIZING && delegate != nullptr && delegate->onTouchMoved(this, touch)) {
    state_ = DELEGATE_OWNS;
    delegateTookOver = true;
  }
  if (!delegateTookOver && state_ == SCROLLING && (horizontalScrollEnabled || verticalScrollEnabled)) {
    const Limits l = limits();
    const engine::Vec2 p = innerNode->getPosition();
    engine::Vec2 target = p;
    if (horizontalScrollEnabled) {
      const float dx = m.x - lastPoint_.x;
      // Movement is measured from the previous event, not from the start of the touch, so the
      // damping follows the current distance past the edge.
      target.x = p.x + (bounceDisabled ? dx : damp(dx, p.x, l.maxX, l.minX));
    }
    if (verticalScrollEnabled) {
      const float dy = m.y - lastPoint_.y;
      target.y = p.y + (bounceDisabled ? dy : damp(dy, p.y, l.maxY, l.minY));
    }
    innerNode->setPosition(target);
    notifyScrolled();
  } else if (!delegateTookOver && state_ == RESIZING) {
    const engine::Size& size = getContentSize();
    // The right edge follows the finger: 15 points to the right turn a width of 300 into 315.
    // Widths of 10 or less are not applied, which keeps the tab within reach.
    const float width = m.x - lastPoint_.x + size.width;
    if (width > 10 && size.height >= 0) {
      setContentSize(engine::Size(width, size.height));
      if (delegate != nullptr) delegate->onResized(this);
    }
  }
  // Several moves can arrive in one frame. One sample per frame keeps the intervals counted at the
  // lift close to frames, the unit of the velocity.
  if (frameCounter_ != lastSampleFrame_) addSample(m);
  lastPoint_ = m;
}

void PEScrollingLayer::onTouchEnded_(engine::Touch* touch, engine::Event* /*event*/) {
  if (state_ == IDLE || (activeScrollingLayer != nullptr && activeScrollingLayer != this)) return;
  if (touch->getId() == trackedId_) {
    trackedId_ = -1;
    --touchCount_;
  }
  if (state_ != RESIZING) {
    bool handled = false;
    if (delegate != nullptr) {
      // The delegate is called while the state still tells what kind of touch is ending; it is
      // reset further down.
      if (state_ == PINCHING) {
        const engine::Size& size = getContentSize();
        PELog("ScrollingLayer(%.0fx%.0f): scale=%.1f", size.width, size.height, innerNode->getScale());
      }
      handled = delegate->onTouchEnded(this, touch);
    }
    // Samples more than 5 frames old are dropped first, so a finger that rests before lifting
    // leaves fewer than two and the content stops dead.
    if (state_ == SCROLLING && !handled) {
      while (samples_.size() >= 2 && samples_.front().frame < frameCounter_ - 5) samples_.pop_front();
      velocity_ = engine::Vec2::ZERO;
      if (samples_.size() >= 2) {
        // Four samples going from y = 100 to y = 130 have three intervals, which gives 10 points
        // per frame; the first update then takes friction off and moves the content by 9.6.
        const float intervals = static_cast<float>(samples_.size() - 1);
        const engine::Vec2 travel = samples_.back().point - samples_.front().point;
        if (horizontalScrollEnabled) velocity_.x = travel.x / intervals;
        if (verticalScrollEnabled) velocity_.y = travel.y / intervals;
      }
    }
  }
  // Other layers can take touches again once the last counted finger is up.
  if (touchCount_ <= 0) {
    touchCount_ = 0;
    state_ = IDLE;
    samples_.clear();
    activeScrollingLayer = nullptr;
  }
}

void PEScrollingLayer::update(float /*dt*/) {
  ++frameCounter_;
  // While a finger drags or pinches, the touch handlers set the position, and a velocity added
  // here would work against them.
  if (!touched_ || state_ == SCROLLING || state_ == PINCHING) return;
  const Limits l = limits();
  const engine::Vec2 p = innerNode->getPosition();
  if (!bounceDisabled) {
    // Past an edge the velocity is replaced by a fifth of the way back, so a fling slows and
    // returns: 10 points outside gives 2, less friction 1.6. Small content meets this test first
    // for x and the minimum first for y, and so settles at the top left.
    if (p.x >= l.maxX) {
      velocity_.x = (l.maxX - p.x) / 5;
    } else if (p.x <= l.minX) {
      velocity_.x = (l.minX - p.x) / 5;
    }
    if (p.y <= l.minY) {
      velocity_.y = (l.minY - p.y) / 5;
    } else if (p.y >= l.maxY) {
      velocity_.y = (l.maxY - p.y) / 5;
    }
  }
  velocity_.x = applyFriction(velocity_.x);
  velocity_.y = applyFriction(velocity_.y);
  // Returning here spares the delegate a call in each frame in which nothing moves.
  if ((velocity_.x == 0 && velocity_.y == 0) || (!horizontalScrollEnabled && !verticalScrollEnabled)) return;
  engine::Vec2 target = p;
  if (horizontalScrollEnabled) target.x += velocity_.x;
  if (verticalScrollEnabled) target.y += velocity_.y;
  innerNode->setPosition(target);
  notifyScrolled();
}

void PEScrollingLayer::onTouchesBegan_(const std::vector<engine::Touch*>& touches, engine::Event* event) {
  if (!acceptsTouches()) return;
  if (state_ == IDLE) {
    for (engine::Touch* touch : touches) {
      // One finger outside the clipped window makes the whole group be refused.
      if (!getClipRect().containsPoint(touch->getLocation())) return;
    }
    if (consumesTouch) setTouchConsumer(this);
    if (touches.size() > 2 || touchCount_ > 1) return;
    touched_ = true;
    // A single first finger takes the same path as in single-touch mode, so the pull tab and the
    // delegate are treated alike in both.
    if (touchCount_ == 0 && touches.size() == 1 && onTouchBegan_(touches.front(), event)) return;
  }
  if (consumesTouch) setTouchConsumer(this);
  for (engine::Touch* touch : touches) {
    // Two fingers landing together pass through here in turn: the first starts tracking, and the
    // second finds a count of 1 and begins the pinch. A third is ignored, as the count is then 2.
    if (touchCount_ == 0) {
      startTracking(touch);
      addSample(lastPoint_);
      state_ = SCROLLING;
    } else if (touchCount_ == 1 && touch->getId() != trackedId_) {
      if (state_ == DELEGATE_OWNS) {
        if (delegate != nullptr && delegate->onSecondTouchBegan(this, touch)) return;
      } else if (state_ == SCROLLING || state_ == PINCH_OVER) {
        beginPinch(touch);
        return;
      }
    }
  }
}

void PEScrollingLayer::beginPinch(engine::Touch* touch) {
  if (touchMode_ == 0) {
    const engine::Size& size = getContentSize();
    PELog("ScrollingLayer(%.0fx%.0f): cannot scale", size.width, size.height);
    return;
  }
  // The first finger's latest position is the start, not the place where it first landed, as it
  // may have scrolled before.
  firstPinchStart_ = lastPoint_;
  secondPinchStart_ = secondCurrent_ = toLayer(touch->getLocation());
  secondId_ = touch->getId();
  touchCount_ = 2;
  pinchStartScale_ = innerNode->getScale();
  const engine::Vec2 middle = (firstPinchStart_ + secondPinchStart_) * 0.5f;
  // The content point midway between the fingers, in innerNode's own coordinates. The moves keep
  // this point under the middle of the fingers.
  focalPoint_ = innerNode->convertToNodeSpace(convertToWorldSpace(middle));
  state_ = PINCHING;
}

void PEScrollingLayer::onTouchesMoved_(const std::vector<engine::Touch*>& touches, engine::Event* event) {
  if (state_ == IDLE || state_ == PINCH_OVER) return;
  if (activeScrollingLayer != nullptr && activeScrollingLayer != this) return;
  engine::Touch* tracked = nullptr;
  engine::Touch* second = nullptr;
  for (engine::Touch* touch : touches) {
    if (touch->getId() == trackedId_) tracked = touch;
    if (touch->getId() == secondId_) second = touch;
  }
  bool pinchMoved = false;
  engine::Vec2 p1, p2;
  if (tracked != nullptr) {
    // Updates lastPoint_ and lets the delegate see the move. The delegate may take over in this
    // call, which is why the state is tested again afterwards.
    onTouchMoved_(tracked, event);
    if (state_ == PINCHING) {
      p1 = toLayer(tracked->getLocation());
      p2 = second != nullptr ? toLayer(second->getLocation()) : secondCurrent_;
      pinchMoved = true;
    }
  } else if (state_ == PINCHING && touchCount_ == 2 && second != nullptr) {
    // An event may report just the finger that moved, so the other one's last known position is
    // used.
    p1 = lastPoint_;
    p2 = toLayer(second->getLocation());
    pinchMoved = true;
  }
  if (pinchMoved) {
    const float startDistance = firstPinchStart_.distance(secondPinchStart_);
    // Fingers that started on the same point give no distance to compare with, and the division
    // would fail.
    if (startDistance > 0) {
      // Scaled from the start of the pinch, not from the previous event, so small errors do not
      // add up: from 100 to 150 points apart turns a scale of 1 into 1.5.
      const float scale = clampScale(p1.distance(p2) * pinchStartScale_ / startDistance);
      innerNode->setScale(scale);
      const engine::Vec2 middle = toLayer(convertToWorldSpace((p1 + p2) * 0.5f));
      // With the middle at 200, a focal point of 80 and scale 1.5, innerNode goes to 80, and 80 +
      // 80 × 1.5 is 200 again.
      moveInner(middle - focalPoint_ * scale, 0);
    }
  }
  if (second != nullptr) secondCurrent_ = toLayer(second->getLocation());
}

void PEScrollingLayer::onTouchesEnded_(const std::vector<engine::Touch*>& touches, engine::Event* event) {
  if (state_ == IDLE || (activeScrollingLayer != nullptr && activeScrollingLayer != this)) return;
  // Compared with the count afterwards to tell a pinch that lost one finger from one where both
  // lifted together.
  const int before = touchCount_;
  engine::Touch* endedTracked = nullptr;
  bool secondEnded = false;
  for (engine::Touch* touch : touches) {
    if (touch->getId() == trackedId_) {
      endedTracked = touch;
      trackedId_ = -1;
      --touchCount_;
    } else if (touch->getId() == secondId_) {
      secondEnded = true;
      secondId_ = -1;
      --touchCount_;
    }
  }
  if (before == 2 && touchCount_ == 1 && state_ == PINCHING) {
    // The remaining finger is ignored until it lifts too.
    state_ = PINCH_OVER;
    if (!secondEnded) {
      // The tracked finger has lifted, so the second takes its place; its later lift then ends the
      // touch in the usual way.
      trackedId_ = secondId_;
      secondId_ = -1;
      touchStart_ = secondPinchStart_;
      lastPoint_ = secondCurrent_;
      return;
    }
  }
  if (endedTracked != nullptr) {
    // Counted already: the single-touch end must not count it again.
    ++touchCount_;
    // The id was cleared in the loop above, and onTouchEnded_ needs it to recognise its finger.
    // When both fingers lift together the count goes from 2 to 0, back to 1 here, and to 0 in that
    // call.
    trackedId_ = endedTracked->getId();
    onTouchEnded_(endedTracked, event);
  }
}

void PEScrollingLayer::onMouseScroll_(engine::EventMouse* event) {
  if (state_ != IDLE) {
    PELog("may conflict mode=%d", state_);
    return;
  }
  // The cursor position is already in the engine's upward coordinates.
  const engine::Vec2 cursor = event->getLocationInView();
  // The bounding box is in the parent's coordinates, so the cursor has to be converted to them
  // before the test.
  const engine::Vec2 inParent = _parent != nullptr ? _parent->convertToNodeSpace(cursor) : cursor;
  if (!getBoundingBox().containsPoint(inParent)) return;
  const int64_t now = getCurrentTimeMillis();
  if (touchMode_ == 1) {
    // A continuous turn of the wheel keeps the point it started on.
    if (now - lastWheelMillis_ >= kWheelPauseMillis) focalPoint_ = innerNode->convertToNodeSpace(cursor);
    // One unit of the wheel changes the scale by 0.25, so 1 becomes 1.25 or 0.75, within the scale
    // bounds.
    const float scale = clampScale(event->getScrollY() * 0.25f + innerNode->getScale());
    innerNode->setScale(scale);
    moveInner(toLayer(cursor) - focalPoint_ * scale, 0);
  } else if (verticalScrollEnabled) {
    // Five points per unit of the wheel at scale 1, and fewer the more the content is enlarged: 2
    // units at scale 2 move it by 5.
    scrollBy(engine::Vec2(0, event->getScrollY() * 5 / innerNode->getScale()), 0);
  }
  // Keeps layers that would get the event afterwards from scrolling with this one.
  event->stopPropagation();
  lastWheelMillis_ = now;
}
