/*
 * Turns a circular drag into a value within a range and shows that value through a radial fill and
 * a rotating thumb. A touch inside the dial stores its location; each move measures the angle from
 * the stored location to the new one, adds the matching share of the range through setValue, and
 * stores the new location for the next move. Every value change after set-up goes through
 * setValue, which clamps, redraws and reports. The range setters keep the maximum above the
 * minimum, which setValue needs for its division.
 */
#include "engine/extension/ControlPotentiometer.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/2d/ProgressTimer.h"
#include "engine/2d/Sprite.h"
#include "engine/extension/RetainedField.h"

namespace engine::extension {
namespace {

constexpr float kPi = 3.14159265358979323846f;
// The thumb darkens while it is dragged.
const Color3B kDraggedTint(166, 166, 166);

}  // namespace

ControlPotentiometer* ControlPotentiometer::create(const std::string& backgroundFile,
                                                   const std::string& progressFile,
                                                   const std::string& thumbFile) {
  auto* made = new (std::nothrow) ControlPotentiometer();
  if (made == nullptr) return nullptr;
  Sprite* track = Sprite::create(backgroundFile);
  Sprite* thumb = Sprite::create(thumbFile);
  Sprite* progressSprite = Sprite::create(progressFile);
  ProgressTimer* progress = progressSprite != nullptr ? ProgressTimer::create(progressSprite) : nullptr;
  // The dial joins the autorelease pool only after a successful init, so the failure path below
  // still owns it and deletes it directly.
  if (track != nullptr && thumb != nullptr && progress != nullptr &&
      made->initWithTrackSprite_ProgressTimer_ThumbSprite(track, progress, thumb)) {
    made->autorelease();
    return made;
  }
  delete made;
  return nullptr;
}

ControlPotentiometer::~ControlPotentiometer() {
  releaseRetained(_thumbSprite);
  releaseRetained(_progressTimer);
}

bool ControlPotentiometer::initWithTrackSprite_ProgressTimer_ThumbSprite(Sprite* track,
                                                                         ProgressTimer* progress,
                                                                         Sprite* thumb) {
  if (!Control::init() || track == nullptr || progress == nullptr || thumb == nullptr) return false;
  setProgressTimer(progress);
  setThumbSprite(thumb);
  thumb->setPosition(progress->getPosition());
  addChild(thumb, 2);
  addChild(progress, 1);
  addChild(track);
  setContentSize(track->getContentSize());
  _value = 0.0f;
  _minimumValue = 0.0f;
  _maximumValue = 1.0f;
  progress->setPercentage(0.0f);
  // Matches what setValue computes for a fraction of 0, so a reversed dial starts at a full turn
  // and unwinds from there.
  thumb->setRotation(progress->isReverseDirection() ? 360.0f : 0.0f);
  sendActionsForControlEvents(EventType::VALUE_CHANGED);
  return true;
}

void ControlPotentiometer::setThumbSprite(Sprite* sprite) { assignRetained(_thumbSprite, sprite); }
void ControlPotentiometer::setProgressTimer(ProgressTimer* timer) { assignRetained(_progressTimer, timer); }

void ControlPotentiometer::setValue(float value) {
  value = std::min(std::max(value, _minimumValue), _maximumValue);
  _value = value;
  // With a range of 0 to 200, a value of 50 gives the fraction 0.25: the fill shows 25 percent and
  // the thumb turns to 90 degrees, or to 270 when the fill runs in reverse.
  const float fraction = (value - _minimumValue) / (_maximumValue - _minimumValue);
  if (_progressTimer != nullptr) {
    _progressTimer->setPercentage(fraction * 100.0f);
    if (_thumbSprite != nullptr) {
      _thumbSprite->setRotation(_progressTimer->isReverseDirection() ? 360.0f * (1.0f - fraction)
                                                                     : 360.0f * fraction);
    }
  }
  sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

void ControlPotentiometer::setMinimumValue(float minimumValue) {
  _minimumValue = minimumValue;
  // With a maximum of 1, a new minimum of 5 moves the maximum to 6, and the value becomes 6.
  // Equality counts too, as an empty range would make setValue divide by zero.
  if (minimumValue >= _maximumValue) _maximumValue = minimumValue + 1.0f;
  setValue(_maximumValue);
}

void ControlPotentiometer::setMaximumValue(float maximumValue) {
  _maximumValue = maximumValue;
  // With a minimum of 0, a new maximum of -2 moves the minimum to -3, and the value becomes -3.
  if (maximumValue <= _minimumValue) _minimumValue = maximumValue - 1.0f;
  setValue(_minimumValue);
}

void ControlPotentiometer::setEnabled(bool enabled) {
  Control::setEnabled(enabled);
  if (_thumbSprite != nullptr) _thumbSprite->setOpacity(enabled ? 255 : 128);
}

Vec2 ControlPotentiometer::dialCentre() const {
  return _progressTimer != nullptr ? _progressTimer->getPosition() : Vec2::ZERO;
}

bool ControlPotentiometer::isTouchInside(Touch* touch) {
  const Vec2 point = getTouchLocation(touch);
  const Size size = getContentSize();
  // A dial of 200 by 100 has a radius of 50, and a touch exactly 50 away from the centre misses.
  const float radius = std::min(size.width, size.height) / 2.0f;
  return distanceBetweenPointAndPoint(dialCentre(), point) < radius;
}

bool ControlPotentiometer::onTouchBegan(Touch* touch, Event* /*event*/) {
  if (!isTouchInside(touch) || !isEnabled() || !isVisible()) return false;
  // Must be stored before the first move, which measures its angle from here; a touch therefore
  // never changes the value until it moves.
  _previousLocation = getTouchLocation(touch);
  potentiometerBegan(_previousLocation);
  return true;
}

void ControlPotentiometer::onTouchMoved(Touch* touch, Event* /*event*/) {
  potentiometerMoved(getTouchLocation(touch));
}

void ControlPotentiometer::onTouchEnded(Touch* touch, Event* /*event*/) {
  potentiometerEnded(getTouchLocation(touch));
}

float ControlPotentiometer::distanceBetweenPointAndPoint(Vec2 a, Vec2 b) { return a.distance(b); }

float ControlPotentiometer::angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(Vec2 beginA,
                                                                                               Vec2 endA,
                                                                                               Vec2 beginB,
                                                                                               Vec2 endB) {
  // x before y: 0 points up and the angle grows clockwise, as the dial turns.
  const float angleA = std::atan2(endA.x - beginA.x, endA.y - beginA.y);
  // Each angle lies between -180 and 180, so the difference can reach almost a full turn either
  // way; the caller has to wrap it.
  const float angleB = std::atan2(endB.x - beginB.x, endB.y - beginB.y);
  return (angleA - angleB) * 180.0f / kPi;
}

void ControlPotentiometer::potentiometerBegan(Vec2 /*location*/) {
  setSelected(true);
  if (_thumbSprite != nullptr) _thumbSprite->setColor(kDraggedTint);
}

void ControlPotentiometer::potentiometerMoved(Vec2 location) {
  const Vec2 centre = dialCentre();
  float angle = angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(centre, location, centre,
                                                                                   _previousLocation);
  // Crossing twelve o'clock must not make the value jump by a whole turn.
  if (angle > 180.0f) angle -= 360.0f;
  // The measured angle breaks straight down, where 180 meets -180. A move from 170 to -170 degrees
  // gives -340, which becomes the 20 degrees really swept.
  if (angle < -180.0f) angle += 360.0f;
  if (_progressTimer != nullptr && _progressTimer->isReverseDirection()) angle = -angle;
  // Steps add to the clamped value, so a sweep beyond the end is dropped. On a range of 0 to 1, a
  // quarter turn forward from 0.9 stops at 1, and a quarter turn back then gives 0.75.
  setValue(_value + angle / 360.0f * (_maximumValue - _minimumValue));
  _previousLocation = location;
}

void ControlPotentiometer::potentiometerEnded(Vec2 /*location*/) {
  if (_thumbSprite != nullptr) _thumbSprite->setColor(Color3B::WHITE);
  setSelected(false);
}

}  // namespace engine::extension
