/*
 * Maps a point on a round image to saturation and brightness, and back again. Touches and
 * updateDraggerWithHSV both end in updateSliderPosition, which places the dragger and reads the
 * two values from its position; only the touch path sends VALUE_CHANGED afterwards. The hue is not
 * stored here: updateWithHSV merely tints the background with it. The sprites are held without
 * being retained, so the target node has to keep them for as long as this picker is used.
 */
#include "engine/extension/ControlSaturationBrightnessPicker.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/2d/Autoreleased.h"
#include "engine/2d/Sprite.h"

namespace engine::extension {
namespace {

// Where the square's values start inside its background image; the number
// belongs to the images of the sprite sheet.
constexpr int kBoxPos = 35;

}  // namespace

ControlSaturationBrightnessPicker* ControlSaturationBrightnessPicker::create(Node* target, Vec2 pos) {
  return autoreleasedAfter(
      new (std::nothrow) ControlSaturationBrightnessPicker(),
      [&](ControlSaturationBrightnessPicker* picker) { return picker->initWithTargetAndPos(target, pos); });
}

bool ControlSaturationBrightnessPicker::initWithTargetAndPos(Node* target, Vec2 pos) {
  if (!Control::init()) return false;
  _background =
      ControlUtils::addSpriteToTargetWithPosAndAnchor("colourPickerBackground.png", target, pos, Vec2::ZERO);
  _overlay =
      ControlUtils::addSpriteToTargetWithPosAndAnchor("colourPickerOverlay.png", target, pos, Vec2::ZERO);
  _shadow =
      ControlUtils::addSpriteToTargetWithPosAndAnchor("colourPickerShadow.png", target, pos, Vec2::ZERO);
  _slider =
      ControlUtils::addSpriteToTargetWithPosAndAnchor("colourPicker.png", target, pos, Vec2(0.5f, 0.5f));
  // The overlay and the shadow may be null, because nothing here uses them beyond their getters.
  if (_background == nullptr || _slider == nullptr) return false;
  _startPos = pos;
  _boxPos = kBoxPos;
  // The value square is half as wide as the image, cut to whole points: a width of 201 gives 100.
  _boxSize = static_cast<int>(_background->getContentSize().width / 2.0f);
  return true;
}

void ControlSaturationBrightnessPicker::setEnabled(bool enabled) {
  Control::setEnabled(enabled);
  if (_slider != nullptr) _slider->setOpacity(enabled ? 255 : 128);
}

void ControlSaturationBrightnessPicker::updateWithHSV(HSV hsv) {
  if (_background == nullptr) return;
  // Saturation and brightness are replaced by 1, so a hue of 120 always tints pure green. A grey's
  // hue is not a number and comes out as red.
  const RGBA hue = ControlUtils::RGBfromHSV(HSV{hsv.h, 1.0, 1.0});
  _background->setColor(Color3B(static_cast<uint8_t>(hue.r * 255.0), static_cast<uint8_t>(hue.g * 255.0),
                                static_cast<uint8_t>(hue.b * 255.0)));
}

void ControlSaturationBrightnessPicker::updateDraggerWithHSV(HSV hsv) {
  const auto boxSize = static_cast<double>(_boxSize);
  // Saturation runs backwards along x. With the start at (0, 0) and a square of 100, saturation
  // 0.25 and brightness 0.5 give the point (110, 85).
  const Vec2 point(static_cast<float>(_startPos.x + _boxPos + boxSize * (1.0 - hsv.s)),
                   static_cast<float>(_startPos.y + _boxPos + boxSize * hsv.v));
  updateSliderPosition(point);
}

Vec2 ControlSaturationBrightnessPicker::squareCentre() const {
  const Size size = _background != nullptr ? _background->getBoundingBox().size : Size::ZERO;
  return Vec2(_startPos.x + size.width * 0.5f, _startPos.y + size.height * 0.5f);
}

void ControlSaturationBrightnessPicker::updateSliderPosition(Vec2 location) {
  if (_background == nullptr || _slider == nullptr) return;
  const Vec2 centre = squareCentre();
  const float limit = _background->getBoundingBox().size.width * 0.5f;
  // The dragger stays on the round image: a point beyond it moves onto its edge.
  Vec2 offset = location - centre;
  const float distance = offset.length();
  if (distance > limit) {
    // Scaling keeps the direction from the centre: with a limit of 100, an offset of length 200 is
    // halved.
    offset = offset * (limit / distance);
    location = centre + offset;
  }
  _slider->setPosition(location);

  const float x0 = _startPos.x + static_cast<float>(_boxPos);
  const float y0 = _startPos.y + static_cast<float>(_boxPos);
  const auto boxSize = static_cast<float>(_boxSize);
  // The x range is one point shorter than the y range, so saturation never
  // quite reaches 0 at the right edge.
  const float x = std::clamp(location.x, x0, x0 + boxSize - 1.0f);
  const float y = std::clamp(location.y, y0, y0 + boxSize);
  // Only the values are clamped to the square; the dragger itself may sit outside it on the round
  // image. For a square of 100, x stops at 99 points in, so saturation bottoms out at about 0.01.
  _saturation = 1.0f - std::fabs((x0 - x) / boxSize);
  _brightness = std::fabs((y0 - y) / boxSize);
}

bool ControlSaturationBrightnessPicker::checkSliderPosition(Vec2 location) {
  if (_background == nullptr) return false;
  const float radius = _background->getContentSize().width * 0.5f;
  // A point off the round image changes nothing: a new touch there is not claimed, and a drag
  // leaves the dragger at its last place until it returns.
  if (location.distance(squareCentre()) > radius) return false;
  // Comes before the event, since the receiver reads the new saturation and brightness from this
  // picker.
  updateSliderPosition(location);
  sendActionsForControlEvents(EventType::VALUE_CHANGED);
  return true;
}

bool ControlSaturationBrightnessPicker::onTouchBegan(Touch* touch, Event* /*event*/) {
  if (!isEnabled() || !isVisible()) return false;
  return checkSliderPosition(getTouchLocation(touch));
}

void ControlSaturationBrightnessPicker::onTouchMoved(Touch* touch, Event* /*event*/) {
  checkSliderPosition(getTouchLocation(touch));
}

}  // namespace engine::extension
