// A dial: a track, a radial fill showing the value as the swept part of a
// circle, and a thumb that turns with the value. Dragging around the centre
// changes the value by the angle swept; one full turn spans the whole range.
#pragma once

#include <string>

#include "engine/extension/Control.h"

namespace engine {
class ProgressTimer;
class Sprite;
}  // namespace engine

namespace engine::extension {

class ControlPotentiometer : public Control {
 public:
  // Null when an image is missing.
  static ControlPotentiometer* create(const std::string& backgroundFile, const std::string& progressFile,
                                      const std::string& thumbFile);

  ControlPotentiometer() = default;
  ~ControlPotentiometer() override;

  bool initWithTrackSprite_ProgressTimer_ThumbSprite(Sprite* track, ProgressTimer* progress, Sprite* thumb);

  // Clamped to the range; always reports VALUE_CHANGED.
  void setValue(float value);
  float getValue() const { return _value; }
  // A minimum at or above the maximum moves the maximum one above it; the
  // dial then jumps to its maximum.
  void setMinimumValue(float minimumValue);
  float getMinimumValue() const { return _minimumValue; }
  // A maximum at or below the minimum moves the minimum one below it; the
  // dial then jumps to its minimum.
  void setMaximumValue(float maximumValue);
  float getMaximumValue() const { return _maximumValue; }

  virtual Sprite* getThumbSprite() const { return _thumbSprite; }
  virtual void setThumbSprite(Sprite* sprite);
  virtual ProgressTimer* getProgressTimer() const { return _progressTimer; }
  virtual void setProgressTimer(ProgressTimer* timer);
  virtual Vec2 getPreviousLocation() const { return _previousLocation; }
  virtual void setPreviousLocation(Vec2 location) { _previousLocation = location; }

  void setEnabled(bool enabled) override;
  // Strictly inside the circle of half the smaller side around the dial's centre.
  bool isTouchInside(Touch* touch) override;
  bool onTouchBegan(Touch* touch, Event* event) override;
  void onTouchMoved(Touch* touch, Event* event) override;
  void onTouchEnded(Touch* touch, Event* event) override;

  static float distanceBetweenPointAndPoint(Vec2 a, Vec2 b);
  // The angle of line A minus that of line B, in degrees; 0 points up and
  // angles grow clockwise.
  static float angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(Vec2 beginA, Vec2 endA,
                                                                                  Vec2 beginB, Vec2 endB);

  void potentiometerBegan(Vec2 location);
  void potentiometerMoved(Vec2 location);
  void potentiometerEnded(Vec2 location);

 private:
  Vec2 dialCentre() const;

  float _value = 0.0f;
  float _minimumValue = 0.0f;
  float _maximumValue = 1.0f;
  Sprite* _thumbSprite = nullptr;           // retained
  ProgressTimer* _progressTimer = nullptr;  // retained
  Vec2 _previousLocation;
};

}  // namespace engine::extension
