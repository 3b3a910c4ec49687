/*
 * Maps a knob's x position along a stretched bar to a value, as x / width * maxValue. Code moves
 * the knob through setValue, which runs no callback; a finger moves it through the touch listener,
 * which reports through onValueChanged. draggedNode_ is set by an accepted press and cleared when
 * the touch ends or is cancelled, and the handlers in between do nothing without it.
 */
#include "ui/PESeekBar.h"

#include <algorithm>

#include "engine/2d/Sprite.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerTouchOneByOne.h"
#include "engine/base/Touch.h"
#include "utils/PESpriteUtils.h"

namespace {

constexpr uint8_t kDisabledOpacity = 60;

}  // namespace

PESeekBar* PESeekBar::create(const engine::Size& size, const std::string& barImageName) {
  auto* bar = new PESeekBar();
  if (!bar->init(size, barImageName)) {
    // init may have registered the touch listener before it failed; the destructor removes it.
    delete bar;
    return nullptr;
  }
  bar->autorelease();
  return bar;
}

PESeekBar::~PESeekBar() {
  // The listener's lambdas hold a bare this, so the listener must not outlive the bar.
  if (touchListener_ != nullptr && _eventDispatcher != nullptr) _eventDispatcher->removeEventListener(touchListener_);
}

bool PESeekBar::init(const engine::Size& size, const std::string& barImageName) {
  if (!Node::init()) return false;
  setContentSize(size);
  touchListener_ = engine::EventListenerTouchOneByOne::create();
  touchListener_->setSwallowTouches(true);
  touchListener_->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
    return onTouchBegan_(touch, event);
  };
  touchListener_->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved_(touch, event); };
  touchListener_->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded_(touch, event); };
  touchListener_->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) {
    onTouchCancelled_(touch, event);
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touchListener_, this);

  // The bar sprite is sized f times too large and scaled back by 1 / f. With f = 2, a 200 by 20
  // slider gets a 400 by 20 sprite drawn at 200 by 10, half the slider's height.
  const float f = getResourceScaleFactor();
  bar_ = createScale9Sprite(barImageName.empty() ? "program_seek_bar.png" : barImageName);
  if (bar_ != nullptr) {
    bar_->setContentSize(engine::Size(size.width * f, size.height / 2 * f));
    bar_->setScale(1.0f / f);
    bar_->setPosition(size.width / 2, size.height / 2);
    addChild(bar_);
  }
  knob_ = createSprite("program_seek_circle.png");
  // A missing knob image fails init but a missing bar image does not, so the other methods test
  // bar_ and use knob_ unchecked.
  if (knob_ == nullptr) return false;
  const float knobHeight = knob_->getContentSize().height;
  if (knobHeight > 0) knob_->setScale(size.height / knobHeight);
  knob_->setPosition(size.width / 2, size.height / 2);
  addChild(knob_);
  return true;
}

void PESeekBar::setValue(float value) {
  if (value < 0 || value > maxValue) return;
  const float width = getContentSize().width;
  knob_->setPositionX(std::clamp(value * width / maxValue, 0.0f, width));
  value_ = value;
}

void PESeekBar::setEnabled(bool enabled) {
  enabled_ = enabled;
  const uint8_t opacity = enabled ? 255 : kDisabledOpacity;
  if (bar_ != nullptr) bar_->setOpacity(opacity);
  knob_->setOpacity(opacity);
}

void PESeekBar::setBarColor(const engine::Color3B& color) {
  if (bar_ != nullptr) bar_->setColor(color);
}

void PESeekBar::setKnobColor(const engine::Color3B& color) { knob_->setColor(color); }

bool PESeekBar::onTouchBegan_(engine::Touch* touch, engine::Event* /*event*/) {
  const engine::Vec2 point = convertTouchToNodeSpace(touch);
  // Returning false leaves the touch to other listeners; only a press on the visible knob of an
  // enabled bar is swallowed.
  if (!enabled_ || !knob_->isVisible() || !knob_->getBoundingBox().containsPoint(point)) return false;
  draggedNode_ = knob_;
  return true;
}

void PESeekBar::onTouchMoved_(engine::Touch* touch, engine::Event* /*event*/) {
  if (draggedNode_ == nullptr) return;
  const float width = getContentSize().width;
  const float x = std::clamp(convertTouchToNodeSpace(touch).x, 0.0f, width);
  knob_->setPositionX(x);
  // Reports the new value but leaves value_ as it was before the drag, because onTouchCancelled_
  // restores the knob from it.
  if (onValueChanged) onValueChanged(maxValue * x / width);
}

void PESeekBar::onTouchEnded_(engine::Touch* /*touch*/, engine::Event* /*event*/) {
  if (draggedNode_ == nullptr) return;
  if (onValueChanged) {
    value_ = knob_->getPositionX() / getContentSize().width * maxValue;
    onValueChanged(value_);
  }
  draggedNode_ = nullptr;
}

void PESeekBar::onTouchCancelled_(engine::Touch* /*touch*/, engine::Event* /*event*/) {
  if (draggedNode_ == nullptr) return;
  // With value_ 0.25, maxValue 1 and width 200 the knob returns to x = 50, wherever it was
  // dragged.
  knob_->setPositionX(value_ / maxValue * getContentSize().width);
  draggedNode_ = nullptr;
}
