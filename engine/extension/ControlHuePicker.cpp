#include "engine/extension/ControlHuePicker.h"

#include <cmath>
#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/Sprite.h"
#include "engine/extension/ControlUtils.h"
#include "engine/extension/RetainedField.h"

namespace engine::extension {
namespace {

// The band of the ring image that takes touches, measured from a point a
// little left of the node's origin; both bounds are excluded. The numbers
// belong to the ring image of the sprite sheet.
const Vec2 kBandCentre(-10.0f, 0.0f);
constexpr float kBandInner = 59.0f;
constexpr float kBandOuter = 80.0f;
// How far inside the ring image's edge the dragger runs.
constexpr float kSliderInset = 15.0f;

constexpr float kPi = 3.14159265358979323846f;

}  // namespace

ControlHuePicker* ControlHuePicker::create(Node* target, Vec2 pos) {
  return autoreleasedAfter(new (std::nothrow) ControlHuePicker(), [&](ControlHuePicker* picker) {
    return picker->initWithTargetAndPos(target, pos);
  });
}

ControlHuePicker::~ControlHuePicker() {
  releaseRetained(_background);
  releaseRetained(_slider);
}

bool ControlHuePicker::initWithTargetAndPos(Node* target, Vec2 pos) {
  if (!Control::init()) return false;
  setBackground(
      ControlUtils::addSpriteToTargetWithPosAndAnchor("huePickerBackground.png", target, pos, Vec2::ZERO));
  setSlider(
      ControlUtils::addSpriteToTargetWithPosAndAnchor("colourPicker.png", target, pos, Vec2(0.5f, 0.5f)));
  if (_background == nullptr || _slider == nullptr) return false;
  _slider->setPosition(pos.x, pos.y + _background->getBoundingBox().size.height * 0.5f);
  _startPos = pos;
  _hue = 0.0f;
  _huePercentage = 0.0f;
  return true;
}

void ControlHuePicker::setBackground(Sprite* background) { assignRetained(_background, background); }
void ControlHuePicker::setSlider(Sprite* slider) { assignRetained(_slider, slider); }

void ControlHuePicker::setHue(float hue) {
  _hue = hue;
  setHuePercentage(hue / 360.0f);
}

Vec2 ControlHuePicker::ringCentre() const {
  const Size size = _background != nullptr ? _background->getBoundingBox().size : Size::ZERO;
  return Vec2(_startPos.x + size.width * 0.5f, _startPos.y + size.height * 0.5f);
}

void ControlHuePicker::setHuePercentage(float percentage) {
  _huePercentage = percentage;
  _hue = 360.0f * percentage;
  if (_background == nullptr || _slider == nullptr) return;
  const float radius = _background->getBoundingBox().size.width * 0.5f - kSliderInset;
  // Counter-clockwise from the +x axis, turned half a circle so hue 0 sits at the left.
  const float angle = (360.0f * percentage - 180.0f) * kPi / 180.0f;
  const Vec2 centre = ringCentre();
  _slider->setPosition(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
}

void ControlHuePicker::setEnabled(bool enabled) {
  Control::setEnabled(enabled);
  if (_slider != nullptr) _slider->setOpacity(enabled ? 255 : 128);
}

bool ControlHuePicker::isOnTouchBand(Vec2 location) {
  const float distance = location.distance(kBandCentre);
  return distance > kBandInner && distance < kBandOuter;
}

bool ControlHuePicker::checkSliderPosition(Vec2 location) {
  if (!isOnTouchBand(location)) return false;
  const Vec2 centre = ringCentre();
  const float degrees = std::atan2(location.y - centre.y, location.x - centre.x) * 180.0f / kPi + 180.0f;
  setHue(degrees);
  sendActionsForControlEvents(EventType::VALUE_CHANGED);
  return true;
}

bool ControlHuePicker::onTouchBegan(Touch* touch, Event* /*event*/) {
  if (!isEnabled() || !isVisible()) return false;
  return checkSliderPosition(getTouchLocation(touch));
}

void ControlHuePicker::onTouchMoved(Touch* touch, Event* /*event*/) {
  // A move off the band is ignored; the drag goes on.
  checkSliderPosition(getTouchLocation(touch));
}

}  // namespace engine::extension
