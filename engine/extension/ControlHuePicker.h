// The hue ring of the colour picker: a dragger that runs around a ring
// image, hue 0 at the left, 90 at the bottom, 180 at the right.
#pragma once

#include "engine/extension/Control.h"

namespace engine {
class Sprite;
}

namespace engine::extension {

class ControlHuePicker : public Control {
 public:
  // The ring's sprites go onto the target node, at pos.
  static ControlHuePicker* create(Node* target, Vec2 pos);

  ControlHuePicker() = default;
  ~ControlHuePicker() override;

  virtual bool initWithTargetAndPos(Node* target, Vec2 pos);
  virtual float getHue() const { return _hue; }
  virtual void setHue(float hue);
  virtual float getHuePercentage() const { return _huePercentage; }
  // Places the dragger on the ring for that part of a full turn.
  virtual void setHuePercentage(float percentage);
  virtual Sprite* getBackground() const { return _background; }
  virtual void setBackground(Sprite* background);
  virtual Sprite* getSlider() const { return _slider; }
  virtual void setSlider(Sprite* slider);
  virtual Vec2 getStartPos() const { return _startPos; }

  // The point, in this node's space, lies on the ring's band that takes touches.
  static bool isOnTouchBand(Vec2 location);

  void setEnabled(bool enabled) override;
  bool onTouchBegan(Touch* touch, Event* event) override;
  void onTouchMoved(Touch* touch, Event* event) override;

 private:
  Vec2 ringCentre() const;
  // Takes the point as the new hue when it lies on the ring's band.
  bool checkSliderPosition(Vec2 location);

  float _hue = 0.0f;
  float _huePercentage = 0.0f;
  Sprite* _background = nullptr;  // retained
  Sprite* _slider = nullptr;      // retained
  Vec2 _startPos;
};

}  // namespace engine::extension
