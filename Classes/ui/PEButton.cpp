/*
 * Turns touches on a wrapped content node into taps, and right clicks or held touches into
 * secondary reports. The factory functions build a face and pass it through init to setNode, which
 * records the content's own scale as the base that press animations grow from and return to. A
 * touch runs from onTouchBegan_ through onTouchMoved_ to onTouchEnded_, and touchId_ is -1 outside
 * it. The later steps return early on that value, which is how a long press that has fired keeps
 * the lifted finger from also counting as a tap.
 */
#include "ui/PEButton.h"

#include <algorithm>

#include "engine/2d/ActionInterval.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/ScaleTo.h"
#include "engine/2d/Sequence.h"
#include "engine/2d/Sprite.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerMouse.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/EventMouse.h"
#include "engine/base/Touch.h"
#include "sound/PEAudio.h"
#include "ui/PEClippingLayer.h"
#include "ui/PELabel.h"
#include "ui/PETouchConsumer.h"
#include "utils/PESpriteUtils.h"

namespace {

constexpr float kPressSeconds = 0.1f;
constexpr uint8_t kDisabledOpacity = 60;
const engine::Color3B kSelectedColor(255, 200, 30);
const char* const kTapSound = "se/put.m4a";

// The size the node takes up in its parent, rotation left aside: 200 x 80 at scale 0.5 gives 100 x
// 40.
engine::Size scaledSize(const engine::Node* node) {
  const engine::Size& size = node->getContentSize();
  return {size.width * node->getScaleX(), size.height * node->getScaleY()};
}

}  // namespace

// The result is autoreleased, so the caller has to add it to a parent or retain it.
PEButton* PEButton::createWithNode(engine::Node* content) {
  auto* button = new PEButton();
  if (!button->init(content)) {
    delete button;
    return nullptr;
  }
  button->autorelease();
  return button;
}

PEButton* PEButton::create(engine::Node* content, const engine::Vec2& anchor) {
  // A face whose image is missing (its maker logged the name) leaves an empty
  // button rather than none, so no screen loses its layout or its actions.
  if (content == nullptr) content = engine::Node::create();
  // Placing the content at its anchor's share of the size makes it fill the button's box exactly:
  // with anchor (0.5, 0.5) and size 100 x 40 it goes to (50, 20). This is done here because
  // setNode leaves the position alone while the new button still ignores its anchor point.
  const engine::Size size = scaledSize(content);
  content->setIgnoreAnchorPointForPosition(false);
  content->setAnchorPoint(anchor);
  content->setPosition(anchor.x * size.width, anchor.y * size.height);
  PEButton* button = createWithNode(content);
  if (button == nullptr) return nullptr;
  button->setIgnoreAnchorPointForPosition(false);
  button->setAnchorPoint(anchor);
  return button;
}

PEButton* PEButton::createWithText(const engine::Size& size, const std::string& imageName, int fontSize,
                                   const std::string& text, const engine::Color3B& background,
                                   const engine::Color3B& textColor) {
  const float f = getResourceScaleFactor();
  // Without its frame image the button keeps its size and its caption.
  engine::Node* frame = createScale9Sprite("tolva_button_radius16.png");
  if (frame == nullptr) frame = engine::Node::create();
  // The frame is laid out f times larger and scaled back by 1 / f. With f = 2 a 120 x 40 button
  // gets a 240 x 80 frame at scale 0.5, so anything added to the frame needs sizes and positions
  // multiplied by f as well.
  frame->setContentSize(engine::Size(size.width * f, size.height * f));
  frame->setScale(1.0f / f);
  frame->setColor(background);
  const int height = static_cast<int>(static_cast<float>(fontSize) * f);
  engine::Node* face = PELabel::createImageOrText(imageName, height, text, height);
  if (face != nullptr) {
    face->setPosition(size.width / 2 * f, size.height / 2 * f);
    face->setColor(textColor);
    frame->addChild(face);
  }
  return create(frame, engine::Vec2(0.5f, 0.5f));
}

PEButton* PEButton::createCircle(engine::Node* icon, float diameter) {
  const float f = getResourceScaleFactor();
  auto* container = engine::Node::create();
  container->setContentSize(engine::Size(diameter, diameter));
  if (engine::ui::Scale9Sprite* circle = createScale9Sprite("program_button_white.png")) {
    circle->setContentSize(engine::Size(diameter * f, diameter * f));
    // The scale comes from the size the sprite reports after the call, not from the one asked for,
    // and a reported width of zero must not become a divisor.
    if (circle->getContentSize().width > 0) circle->setScale(diameter / circle->getContentSize().width);
    circle->setPosition(diameter / 2, diameter / 2 - 2);
    container->addChild(circle);
  }
  if (icon != nullptr) {
    icon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    icon->setPosition(diameter / 2, diameter / 2 - 2);
    const engine::Rect box = icon->getBoundingBox();
    // An icon larger than 60% of the diameter is shrunk to fit. The test uses its scaled box, but
    // the new scale replaces the old one and so is worked out from the unscaled size: for diameter
    // 60 the limit is 36, and a 144 x 96 icon at scale 0.5 goes to 36 / 144 = 0.25. Smaller icons
    // keep their scale.
    const float limit = 0.6f * diameter;
    if (box.size.width > limit || box.size.height > limit) {
      const float larger = std::max(icon->getContentSize().width, icon->getContentSize().height);
      if (larger > 0) icon->setScale(limit / larger);
    }
    container->addChild(icon);
  }
  return create(container, engine::Vec2(0.5f, 0.5f));
}

// The listeners' lambdas hold this button's address, so they must not outlive it. Both pointers
// are still null when init failed early.
PEButton::~PEButton() {
  if (_eventDispatcher != nullptr) {
    if (touchListener_ != nullptr) _eventDispatcher->removeEventListener(touchListener_);
    if (mouseListener_ != nullptr) _eventDispatcher->removeEventListener(mouseListener_);
  }
}

bool PEButton::init(engine::Node* content) {
  if (!Layer::init()) return false;
  setNode(content);
  touchListener_ = engine::EventListenerTouchOneByOne::create();
  touchListener_->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
    return onTouchBegan_(touch, event);
  };
  touchListener_->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved_(touch, event); };
  touchListener_->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded_(touch, event); };
  // A cancelled touch ends like a lifted one: it taps when it ends inside.
  touchListener_->onTouchCancelled = touchListener_->onTouchEnded;
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touchListener_, this);
  mouseListener_ = engine::EventListenerMouse::create();
  mouseListener_->onMouseUp = [this](engine::EventMouse* event) { onMouseUp_(event); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(mouseListener_, this);
  return true;
}

// Replaces the content and takes the button's size from it. With null the button has no content,
// and canConsume_ then refuses every touch.
void PEButton::setNode(engine::Node* node) {
  if (content_ != nullptr) content_->removeFromParent();
  content_ = node;
  if (node == nullptr) return;
  // Lets the opacity set by setEnabled reach the content's children too.
  node->setCascadeOpacityEnabled(true);
  baseScale_ = node->getScale();
  setContentSize(scaledSize(node));
  addChild(node);
  // A face swapped in later is lined up with the button's anchor point here, as create does for
  // the first one.
  if (!isIgnoreAnchorPointForPosition()) {
    node->setIgnoreAnchorPointForPosition(false);
    node->setAnchorPoint(getAnchorPoint());
    node->setPosition(getAnchorPoint().x * getContentSize().width, getAnchorPoint().y * getContentSize().height);
  }
}

void PEButton::tap() {
  if (delegate != nullptr) delegate->onButtonTapped(this);
  if (onTap) onTap(this);
}

// The flag is read when a touch begins; a touch already held runs on to its end.
void PEButton::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (content_ != nullptr) content_->setOpacity(enabled ? 255 : kDisabledOpacity);
}

void PEButton::setSelected(bool selected) {
  selected_ = selected;
  // White is the neutral tint, which shows an image in its own colours.
  if (content_ != nullptr) content_->setColor(selected ? kSelectedColor : engine::Color3B(255, 255, 255));
}

bool PEButton::canConsume_(const engine::Touch* touch) const {
  if (content_ == nullptr || touch == nullptr) return false;
  const engine::Vec2 point = convertToNodeSpace(touch->getLocation());
  engine::Rect box = content_->getBoundingBox();
  // The margin is a total, half of it on each side: 20 turns a 100 x 40 box at (0, 0) into 120 x
  // 60 at (-10, -10).
  if (touchMargin != 0) {
    box.origin.x -= touchMargin / 2;
    box.origin.y -= touchMargin / 2;
    box.size.width += touchMargin;
    box.size.height += touchMargin;
  }
  return box.containsPoint(point);
}

bool PEButton::canConsumeRecursively_(const engine::Touch* touch) {
  if (!canConsume_(touch)) return false;
  bool innerTakes = false;
  // The search covers descendants at any depth, and returning true ends it at the first inner
  // button that is hit.
  enumerateChildren("//.*", [touch, &innerTakes](engine::Node* node) {
    auto* inner = dynamic_cast<PEButton*>(node);
    if (inner != nullptr && inner->canConsume_(touch)) {
      innerTakes = true;
      return true;
    }
    return false;
  });
  if (innerTakes) return false;
  return isInsideClippingAncestors(this, touch->getLocation());
}

void PEButton::scaleContent(float scale) {
  if (content_ != nullptr) content_->runAction(engine::ScaleTo::create(kPressSeconds, scale));
}

void PEButton::playTapSound() const {
  if (!muted) PEAudio::playEffect(kTapSound, false, -1.0f);
}

void PEButton::reportSecondary() {
  playTapSound();
  if (delegate != nullptr) delegate->onButtonSecondaryTapped(this);
  if (onSecondary) onSecondary(this);
}

bool PEButton::onTouchBegan_(engine::Touch* touch, engine::Event* /*event*/) {
  // Returning false gives up the whole touch: its moves and its end are then not delivered to this
  // button.
  if (!enabled_ || isTouchConsumedByOther(this) || !canConsumeRecursively_(touch)) return false;
  if (consumesTouch) setTouchConsumer(this);
  scaleContent(baseScale_ * pressScale);
  touchBeganPoint_ = convertToNodeSpace(touch->getLocation());
  touchId_ = touch->getId();
  pressed_ = true;
  if (longPressMillis > 0) {
    // Only one wait may run at a time. A longPressMillis of 800 fires after 0.8 seconds.
    stopActionByTag(kLongPressActionTag);
    auto* wait = engine::Sequence::create(engine::DelayTime::create(static_cast<float>(longPressMillis) / 1000.0f),
                                          engine::CallFunc::create([this] { onLongPress_(); }), nullptr);
    wait->setTag(kLongPressActionTag);
    runAction(wait);
  }
  return true;
}

void PEButton::onTouchMoved_(engine::Touch* touch, engine::Event* /*event*/) {
  if (touchId_ < 0) return;
  // Sliding off shrinks the content and sliding back grows it again. The long-press wait is not
  // restarted by this; onLongPress_ checks pressed_ when the wait ends.
  const bool inside = canConsume_(touch);
  if (inside && !pressed_) {
    scaleContent(baseScale_ * pressScale);
    pressed_ = true;
  } else if (!inside && pressed_) {
    scaleContent(baseScale_);
    pressed_ = false;
  }
}

void PEButton::onTouchEnded_(engine::Touch* touch, engine::Event* /*event*/) {
  if (touchId_ < 0) return;
  // The long press belongs to this touch only: left pending, it would fire
  // early for a press that follows soon after.
  stopActionByTag(kLongPressActionTag);
  scaleContent(baseScale_);
  if (canConsume_(touch)) {
    playTapSound();
    if (delegate != nullptr) delegate->onButtonTapped(this);
    if (onTap) onTap(this);
  }
  touchId_ = -1;
  pressed_ = false;
  if (consumesTouch) setTouchConsumer(nullptr);
}

void PEButton::onLongPress_() {
  // Fires only while the finger is still on the content. The touch is closed before the report, so
  // the end event that follows finds touchId_ at -1 and does nothing.
  if (touchId_ < 0 || !pressed_) return;
  if (consumesTouch) setTouchConsumer(nullptr);
  touchId_ = -1;
  pressed_ = false;
  scaleContent(baseScale_);
  reportSecondary();
}

void PEButton::onMouseUp_(engine::EventMouse* event) {
  if (event->getMouseButton() != engine::EventMouse::MouseButton::BUTTON_RIGHT || content_ == nullptr) return;
  // The cursor position is already in the engine's upward coordinates.
  const engine::Vec2 point = convertToNodeSpace(event->getLocationInView());
  if (content_->getBoundingBox().containsPoint(point)) reportSecondary();
}
